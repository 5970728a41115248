/*
 * Draws the brake-force curve chart of the curve report. A selection becomes a fixed recipe of
 * wheel curves, the sections that set the force axis, and an optional pedal curve.
 * DrawReportCurveChart lays the frame out below the page's current position and drives a
 * CurveChart through it. CurveChart holds references to the page and the frame, and hands the
 * frame to the Set... calls before it reads the frame's origin and scale fields, so the axes must
 * be drawn before any curve. Each curve is stretched so that its largest sample lands on the
 * maximum the lane printed for that wheel.
 */
#include "charts/lGrafik.h"

#include "canvas/reportpage.h"
#include "evaluation/evaluate.h"

#include <algorithm>
#include <optional>

namespace {

// Ties a recorded channel to its pen colour and to the section and side whose printed maximum sets
// its stretch factor; the parking curves reuse the rear curves' colours.
struct WheelCurve {
    int channel;
    TColor colour;
    BrakeSection section;
    bool left; // MaxLeft of the section, else MaxRight
};

constexpr WheelCurve FrontLeftCurve{CurveChannel::FrontLeft, Colours::Red, BrakeSection::Front,
                                    true};
constexpr WheelCurve FrontRightCurve{CurveChannel::FrontRight, Colours::Green, BrakeSection::Front,
                                     false};
constexpr WheelCurve RearLeftCurve{CurveChannel::RearLeft, Colours::Fuchsia, BrakeSection::Rear,
                                   true};
constexpr WheelCurve RearRightCurve{CurveChannel::RearRight, Colours::Blue, BrakeSection::Rear,
                                    false};
constexpr WheelCurve ParkingLeftCurve{CurveChannel::ParkingLeft, Colours::Fuchsia,
                                      BrakeSection::Parking, true};
constexpr WheelCurve ParkingRightCurve{CurveChannel::ParkingRight, Colours::Blue,
                                       BrakeSection::Parking, false};

// What the report chart shows for one CurveSelection.
struct ReportChartContent {
    std::vector<BrakeSection> scaleSections; // the largest MaxLeft/MaxRight of these sets the axis
    std::vector<WheelCurve> curves;
    std::optional<BrakeSection> pedalSection; // none: no pedal curve
    // Read only when pedalSection is set; -1 otherwise.
    int pedalChannel = -1;
};

// Nothing for a value that names no selection.
std::optional<ReportChartContent> ContentOf(CurveSelection selection) {
    // Front and Rear both scale over the front and rear sections, so the single-axle charts share
    // one force axis with the both-axles chart; Parking scales over its own section alone. Only
    // Front and Rear carry a pedal curve.
    switch (selection) {
    case CurveSelection::BothAxles:
        return ReportChartContent{{BrakeSection::Front, BrakeSection::Rear},
                                  {FrontLeftCurve, FrontRightCurve, RearLeftCurve, RearRightCurve},
                                  std::nullopt,
                                  -1};
    case CurveSelection::Parking:
        return ReportChartContent{
            {BrakeSection::Parking}, {ParkingLeftCurve, ParkingRightCurve}, std::nullopt, -1};
    case CurveSelection::Front:
        return ReportChartContent{{BrakeSection::Front, BrakeSection::Rear},
                                  {FrontLeftCurve, FrontRightCurve},
                                  BrakeSection::Front,
                                  CurveChannel::FrontPedal};
    case CurveSelection::Rear:
        return ReportChartContent{{BrakeSection::Front, BrakeSection::Rear},
                                  {RearLeftCurve, RearRightCurve},
                                  BrakeSection::Rear,
                                  CurveChannel::RearPedal};
    }
    // Reached for a value outside the four enumerators, such as a cast 0; the caller then draws
    // nothing and leaves the frame untouched.
    return std::nullopt;
}

} // namespace

CurveChart::CurveChart(ReportPage &page, ChartFrame &frame, ChartCurves curves)
    : m_page(page), m_frame(frame), m_curves(curves) {}

// The FontScale-scaled width 3, used for the axes, for the gap between the zero line and the time
// labels, and for the pedal curve.
int CurveChart::penWidth() const {
    return m_page.Scaled(3);
}

void CurveChart::labelEndingAt(int right, const AxisLabel &label) {
    ReportCanvas &canvas = m_page.Canvas();
    // The width of the text plus one blank is subtracted, so the label ends a blank short of
    // right.
    const int x = right - canvas.textWidth(label.text + QLatin1Char(' '));
    const int height = canvas.textHeight(label.text);
    // Bottom-anchored labels sit with their bottom on y, the others are centred on it: height 20
    // and y 100 give a top of 80 or 90.
    const int y = label.bottomAnchored ? label.y - height : label.y - height / 2;
    canvas.textOut(x, y, label.text);
}

void CurveChart::DrawChartAxes() {
    ReportCanvas &canvas = m_page.Canvas();
    // The axes are set in the frame first, because the origin, axis and grid positions below are
    // read from it.
    SetChartAxes(m_frame);
    const int grid = ChartGridStep(m_frame);
    const int pen = penWidth();
    canvas.setPen(Colours::Black, pen, PenStyle::Solid);

    const int origin = RoundToInt(m_frame.OriginX);
    const int zy = ChartAxisY(m_frame);
    const int ty = ChartTopY(m_frame);
    const int right = ChartAxisRight(m_frame);
    // Draws the bottom, right and left sides; the top edge stays open.
    canvas.moveTo(origin, zy);
    canvas.lineTo(right, zy);
    canvas.lineTo(right, ty);
    canvas.moveTo(origin, ty);
    canvas.lineTo(origin, zy);

    // The time labels sit one pen width below the zero line: 0 starts at the origin, 1 and 2 are
    // centred on their grid lines, and 3sec. ends at the third grid step.
    canvas.textOut(origin, zy + pen, QStringLiteral("0"));
    for (int k = 1; k <= 2; ++k) {
        const int x = RoundToInt(m_frame.OriginX + k * grid);
        canvas.moveTo(x, ty);
        canvas.lineTo(x, zy);
        const QString second = QString::number(k);
        canvas.textOut(x - canvas.textWidth(second) / 2, zy + pen, second);
    }
    const QString end = QStringLiteral("3sec.");
    canvas.textOut(RoundToInt(m_frame.OriginX + 3 * grid) - canvas.textWidth(end), zy + pen, end);
}

void CurveChart::DrawForceAxis(int largest) {
    ReportCanvas &canvas = m_page.Canvas();
    // The scale is set in the frame before ForceAxisLabels reads that frame; when called right
    // after DrawChartAxes, the grid lines use the black axis pen it left set.
    SetForceScale(m_frame, largest);
    const int origin = RoundToInt(m_frame.OriginX);
    const int right = ChartAxisRight(m_frame);
    for (const AxisLabel &label : ForceAxisLabels(m_frame)) {
        labelEndingAt(origin, label);
        if (label.withLine) {
            canvas.moveTo(origin, label.y);
            canvas.lineTo(right, label.y);
        }
    }
}

void CurveChart::DrawPedalAxis(int vehicleType) {
    ReportCanvas &canvas = m_page.Canvas();
    SetPedalScale(m_frame);
    // Only the colour changes: the ticks keep the pen the curves left behind.
    canvas.setPen(Colours::Black, canvas.penWidth(), canvas.penStyle());
    // With the layout of DrawReportCurveChart, FrameRight cancels out and the labels end at the
    // page's YSpan(18.5).
    const int labelEnd = m_frame.FrameRight + m_frame.PedalLabelOffset;
    const int axis = ChartAxisRight(m_frame);
    for (const AxisLabel &label : PedalAxisLabels(m_frame, vehicleType)) {
        labelEndingAt(labelEnd, label);
        if (label.withLine) {
            canvas.moveTo(axis + m_frame.PedalTickOffset, label.y);
            canvas.lineTo(axis, label.y);
        }
    }
}

void CurveChart::DrawCurve(int channel, TColor colour, double factor) {
    ReportCanvas &surface = m_page.Canvas();
    const double scale = m_page.FontScale();
    // Curve pens are thicker than the axes: FontScale 1.5 gives 9 and 1 gives 6, but 0.8 gives
    // 2.4, rounded to 2, because below 1 the multiplier drops to 3.
    surface.setPen(colour, RoundToInt(scale >= 1 ? scale * 6 : scale * 3), PenStyle::Solid);
    const auto &recorded = m_curves.curves.CurveSamples.at(channel);
    auto point = [&](int i, double value) {
        return CurvePoint(m_frame.OriginX, m_frame.SampleStep, m_frame.ZeroY, m_frame.ForceScale, i,
                          value, factor);
    };
    // The curve starts one step left of sample 5, at the height sample 5 had before smoothing.
    const QPoint start = point(CurveFirstSample - 1, recorded[CurveFirstSample]);
    surface.moveTo(start.x(), start.y());
    // Smoothing works on a copy because the curves are held by const reference; the start point
    // above already took the unsmoothed value.
    std::array<double, CurveSet::SampleCount> samples = recorded;
    if (m_curves.smoothed)
        SmoothSamples(samples);
    // The range is inclusive: both CurveFirstSample and CurveLastSample are drawn.
    for (int i = CurveFirstSample; i <= CurveLastSample; ++i) {
        const QPoint p = point(i, samples[i]);
        surface.lineTo(p.x(), p.y());
    }
}

void CurveChart::DrawPedalCurve(int channel, TColor colour, double factor) {
    ReportCanvas &canvas = m_page.Canvas();
    // Pedal curves use the thinner axis pen, and their points map through PedalZeroY and
    // PedalScale instead of the force axis.
    canvas.setPen(colour, penWidth(), PenStyle::Solid);
    const auto &samples = m_curves.curves.CurveSamples.at(channel);
    auto point = [&](int i, double value) {
        return CurvePoint(m_frame.OriginX, m_frame.SampleStep, m_frame.PedalZeroY,
                          m_frame.PedalScale, i, value, factor);
    };
    const QPoint start = point(CurveFirstSample - 1, samples[CurveFirstSample]);
    canvas.moveTo(start.x(), start.y());
    for (int i = CurveFirstSample; i <= CurveLastSample; ++i) {
        const QPoint p = point(i, samples[i]);
        canvas.lineTo(p.x(), p.y());
    }
}

double CurveFactor(double printedMaximum, int curveMax) {
    // Guards the division: a channel whose largest sample is 0 gets factor 0. A printed 4500 with
    // CurveMax 180 gives 25, so sample value 180 is drawn at 4500.
    return curveMax == 0 ? 0.0 : printedMaximum / curveMax;
}

void DrawReportCurveChart(ReportPage &page, ChartFrame &frame, CurveSelection selection,
                          ChartCurves curves, const EvaluatedTest &evaluated, int vehicleType) {
    const std::optional<ReportChartContent> chosen = ContentOf(selection);
    if (!chosen)
        return;
    const ReportChartContent &content = *chosen;

    // The frame hangs below the page's current position: its top is 0.4 and its bottom 8.7 spans
    // under CurrentY, and it runs from 2.3 to 17.5 spans across.
    frame.MarginLeft = 0;
    frame.MarginTop = 10;
    frame.MarginBottom = 10;
    frame.MarginRight = -10;
    frame.FrameRight = page.XSpan(17.5);
    frame.PedalLabelOffset = page.YSpan(18.5) - frame.FrameRight;
    frame.FrameBottom = page.YSpan(8.7) + page.CurrentY();
    frame.FrameLeft = page.XSpan(2.3);
    frame.FrameTop = page.YSpan(0.4) + page.CurrentY();

    // The largest MaxLeft or MaxRight over the scale sections: front 3000/3200 and rear 2100/2000
    // give 3200 for any front or rear selection.
    int largest = 0;
    for (BrakeSection section : content.scaleSections)
        largest = std::max({largest, curves.curves.maxima(section).MaxLeft,
                            curves.curves.maxima(section).MaxRight});

    CurveChart chart(page, frame, curves);
    chart.DrawChartAxes();
    chart.DrawForceAxis(largest);
    for (const WheelCurve &curve : content.curves) {
        // A channel whose maximum is 0 is skipped instead of being drawn flat with factor 0.
        const int curveMax = evaluated.CurveMaxima.at(curve.channel);
        if (curveMax == 0)
            continue;
        const SectionMax &section = curves.curves.maxima(curve.section);
        const double printed = curve.left ? section.MaxLeft : section.MaxRight;
        chart.DrawCurve(curve.channel, curve.colour, CurveFactor(printed, curveMax));
    }

    // Both-axles and parking charts stop here and leave PedalCurveDrawn as it was.
    if (!content.pedalSection)
        return;
    frame.PedalCurveDrawn = false;
    const SectionMax &pedalSection = curves.curves.maxima(*content.pedalSection);
    // Without a positive printed pedal maximum, neither the pedal axis nor its curve is drawn, and
    // the legend flag stays false.
    if (pedalSection.MaxPedal <= 0)
        return;
    frame.PedalCurveDrawn = true;
    // The pedal axis is drawn even when the pedal channel's maximum is 0; only the curve is then
    // left out. MaxPedal 50 with a channel maximum of 100 gives the factor 50 × 9.81 / 100 =
    // 4.905.
    chart.DrawPedalAxis(vehicleType);
    const int pedalMax = evaluated.CurveMaxima.at(content.pedalChannel);
    if (pedalMax != 0)
        chart.DrawPedalCurve(content.pedalChannel, Colours::Navy,
                             CurveFactor(pedalSection.MaxPedal * PedalGravity, pedalMax));
}
