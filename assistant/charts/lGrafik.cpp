#include "charts/lGrafik.h"

#include "appstate.h"
#include "decode/curvedata.h"
#include "reports/hprint.h"

#include <algorithm>

namespace {

// The surface the curves of a report go to: the chart canvas when one is set, else the canvas.
ReportCanvas &ChartSurface(ReportRenderer &renderer) {
    return renderer.ChartCanvas ? *renderer.ChartCanvas : *renderer.Canvas;
}

struct WheelCurve {
    int channel;
    TColor colour;
    int section;
    bool left; // MaxLeft of the section, else MaxRight
};

constexpr WheelCurve FrontLeftCurve{CurveChannel::FrontLeft, Colours::Red, SectionCode::Front,
                                    true};
constexpr WheelCurve FrontRightCurve{CurveChannel::FrontRight, Colours::Green, SectionCode::Front,
                                     false};
constexpr WheelCurve RearLeftCurve{CurveChannel::RearLeft, Colours::Fuchsia, SectionCode::Rear,
                                   true};
constexpr WheelCurve RearRightCurve{CurveChannel::RearRight, Colours::Blue, SectionCode::Rear,
                                    false};
constexpr WheelCurve ParkingLeftCurve{CurveChannel::ParkingLeft, Colours::Fuchsia,
                                      SectionCode::Parking, true};
constexpr WheelCurve ParkingRightCurve{CurveChannel::ParkingRight, Colours::Blue,
                                       SectionCode::Parking, false};

// What the report chart shows for one CurveSelection.
struct ReportChartContent {
    std::vector<int> scaleSections; // the largest MaxLeft/MaxRight of these sets the axis
    std::vector<WheelCurve> curves;
    int pedalSection = -1; // -1: no pedal curve
    int pedalChannel = -1;
};

bool ContentOf(int selection, ReportChartContent &content) {
    switch (selection) {
    case 1:
        content = {{SectionCode::Front, SectionCode::Rear},
                   {FrontLeftCurve, FrontRightCurve, RearLeftCurve, RearRightCurve}};
        return true;
    case 2:
        content = {{SectionCode::Parking}, {ParkingLeftCurve, ParkingRightCurve}};
        return true;
    case 3:
        content = {{SectionCode::Front, SectionCode::Rear},
                   {FrontLeftCurve, FrontRightCurve},
                   SectionCode::Front,
                   CurveChannel::FrontPedal};
        return true;
    case 4:
        content = {{SectionCode::Front, SectionCode::Rear},
                   {RearLeftCurve, RearRightCurve},
                   SectionCode::Rear,
                   CurveChannel::RearPedal};
        return true;
    default:
        return false;
    }
}

} // namespace

CurveChart::CurveChart(ReportRenderer &renderer, ChartFrame &frame)
    : m_renderer(renderer), m_frame(frame) {}

int CurveChart::penWidth() const {
    return RoundToInt(m_renderer.FontScale * 3);
}

void CurveChart::labelEndingAt(int right, const AxisLabel &label) {
    ReportCanvas &canvas = *m_renderer.Canvas;
    const int x = right - canvas.textWidth(label.text + QLatin1Char(' '));
    const int height = canvas.textHeight(label.text);
    const int y = label.bottomAnchored ? label.y - height : label.y - height / 2;
    canvas.textOut(x, y, label.text);
}

void CurveChart::DrawChartAxes() {
    ReportCanvas &canvas = *m_renderer.Canvas;
    SetChartAxes(m_frame);
    const int grid = ChartGridStep(m_frame);
    const int pen = penWidth();
    canvas.setPen(Colours::Black, pen, PenStyle::Solid);

    const int origin = RoundToInt(m_frame.OriginX);
    const int zy = ChartAxisY(m_frame);
    const int ty = ChartTopY(m_frame);
    const int right = ChartAxisRight(m_frame);
    canvas.moveTo(origin, zy);
    canvas.lineTo(right, zy);
    canvas.lineTo(right, ty);
    canvas.moveTo(origin, ty);
    canvas.lineTo(origin, zy);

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
    ReportCanvas &canvas = *m_renderer.Canvas;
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

void CurveChart::DrawPedalAxis() {
    ReportCanvas &canvas = *m_renderer.Canvas;
    SetPedalScale(m_frame);
    // Only the colour changes: the ticks keep the pen the curves left behind.
    canvas.setPen(Colours::Black, canvas.penWidth(), canvas.penStyle());
    const int labelEnd = m_frame.FrameRight + m_frame.PedalLabelOffset;
    const int axis = ChartAxisRight(m_frame);
    for (const AxisLabel &label : PedalAxisLabels(m_frame, m_renderer.state.settings.VehicleType)) {
        labelEndingAt(labelEnd, label);
        if (label.withLine) {
            canvas.moveTo(axis + m_frame.PedalTickOffset, label.y);
            canvas.lineTo(axis, label.y);
        }
    }
}

void CurveChart::DrawCurve(ReportCanvas &surface, int channel, TColor colour, double factor) {
    const double scale = m_renderer.FontScale;
    surface.setPen(colour, RoundToInt(scale >= 1 ? scale * 6 : scale * 3), PenStyle::Solid);
    const auto &samples = m_renderer.state.curves.CurveSamples.at(channel);
    auto point = [&](int i, double value) {
        return CurvePoint(m_frame.OriginX, m_frame.SampleStep, m_frame.ZeroY, m_frame.ForceScale, i,
                          value, factor);
    };
    // The curve starts one step left of sample 5, at the height sample 5 had before smoothing.
    const QPoint start = point(CurveFirstSample - 1, samples[CurveFirstSample]);
    surface.moveTo(start.x(), start.y());
    SmoothChannel(m_renderer.state, channel);
    for (int i = CurveFirstSample; i <= CurveLastSample; ++i) {
        const QPoint p = point(i, samples[i]);
        surface.lineTo(p.x(), p.y());
    }
}

void CurveChart::DrawPedalCurve(int channel, TColor colour, double factor) {
    ReportCanvas &canvas = *m_renderer.Canvas;
    canvas.setPen(colour, penWidth(), PenStyle::Solid);
    const auto &samples = m_renderer.state.curves.CurveSamples.at(channel);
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

void SmoothChannel(AppState &state, int channel) {
    if (state.TestSelected)
        SmoothSamples(state.curves.CurveSamples.at(channel));
}

double CurveFactor(double printedMaximum, int curveMax) {
    return curveMax == 0 ? 0.0 : printedMaximum / curveMax;
}

void DrawReportCurveChart(ReportRenderer &renderer, ChartFrame &frame) {
    ReportChartContent content;
    if (!ContentOf(renderer.CurveSelection, content))
        return;
    AppState &state = renderer.state;
    const auto &maxima = state.curves.SectionMaxima;

    frame.MarginLeft = 0;
    frame.MarginTop = 10;
    frame.MarginBottom = 10;
    frame.MarginRight = -10;
    frame.FrameRight = renderer.XSpan(17.5);
    frame.PedalLabelOffset = renderer.YSpan(18.5) - frame.FrameRight;
    frame.FrameBottom = renderer.YSpan(8.7) + renderer.CurrentY();
    frame.FrameLeft = renderer.XSpan(2.3);
    frame.FrameTop = renderer.YSpan(0.4) + renderer.CurrentY();

    int largest = 0;
    for (int section : content.scaleSections)
        largest = std::max({largest, maxima[section].MaxLeft, maxima[section].MaxRight});

    CurveChart chart(renderer, frame);
    chart.DrawChartAxes();
    chart.DrawForceAxis(largest);
    for (const WheelCurve &curve : content.curves) {
        const int curveMax = CurveMax(state.curves, curve.channel);
        if (curveMax == 0)
            continue;
        const SectionMax &section = maxima[curve.section];
        const double printed = curve.left ? section.MaxLeft : section.MaxRight;
        chart.DrawCurve(ChartSurface(renderer), curve.channel, curve.colour,
                        CurveFactor(printed, curveMax));
    }

    if (content.pedalSection < 0)
        return;
    frame.PedalCurveDrawn = false;
    const SectionMax &pedalSection = maxima[content.pedalSection];
    if (pedalSection.MaxPedal <= 0)
        return;
    frame.PedalCurveDrawn = true;
    chart.DrawPedalAxis();
    const int pedalMax = CurveMax(state.curves, content.pedalChannel);
    if (pedalMax != 0)
        chart.DrawPedalCurve(content.pedalChannel, Colours::Navy,
                             CurveFactor(pedalSection.MaxPedal * PedalGravity, pedalMax));
}
