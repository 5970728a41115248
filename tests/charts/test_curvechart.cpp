// The curve chart drawn onto a recording canvas: where the curves go, which curves each report
// selection draws, and how the smoothing meets the drawing.
#include "chartfixture.h"
#include "charts/lGrafik.h"
#include "decode/curvedata.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A small frame: force 0 at y 400, full scale at y 100, time 0 at x 100.
void SetSmallFrame(ChartFrame &frame) {
    frame = ChartFrame{};
    // FrameLeft 50 plus MarginLeft 50 puts time 0 at x 100, FrameTop 90 plus MarginTop 10 puts
    // full scale at y 100, and FrameBottom 410 less MarginBottom 10 puts force 0 at y 400, which
    // leaves 300 pixels of force height.
    frame.FrameLeft = 50;
    frame.FrameRight = 655;
    frame.FrameTop = 90;
    frame.FrameBottom = 410;
    frame.MarginLeft = 50;
    frame.MarginTop = 10;
    frame.MarginRight = 15;
    frame.MarginBottom = 10;
}

// Screen y grows downward, so the smallest y over both ends of every line is the curve's highest
// point; an empty list gives INT_MAX, which no expected pixel row matches.
int HighestY(const std::vector<RecordedLine> &lines) {
    int top = INT_MAX;
    for (const RecordedLine &line : lines)
        top = std::min({top, line.y1, line.y2});
    return top;
}

} // namespace

// The same comb goes through the chart twice, once with a test selected and once without, and each
// run is checked against its own expected samples.
TEST(DrawCurve, StartsAtTheRawSampleFiveAndFollowsTheSmoothedSamplesOnlyWhenATestIsSelected) {
    for (bool selected : {true, false}) {
        ChartSurface surface;
        AppState &state = *surface.state;
        state.TestSelected = selected;
        auto &samples = state.curves.CurveSamples[CurveChannel::FrontLeft];
        // The front-left channel's 512 samples alternate between 0 and 100, so a smoothed drawing
        // is easy to tell from a raw one.
        for (int i = 0; i < 512; ++i)
            samples[i] = (i % 2) * 100.0; // a comb: smoothing flattens it to about 50
        // raw is kept as the reference for the unselected drawing and for the final check that
        // drawing left the channel alone; smoothed gets the selected run's expected values from
        // SmoothSamples.
        const auto raw = samples;
        auto smoothed = raw;
        SmoothSamples(smoothed);

        ChartFrame frame;
        SetSmallFrame(frame);
        CurveChart chart(surface.draw(), frame, {state.curves, state.TestSelected});
        chart.DrawChartAxes();
        // The 300 pixels between y 400 and y 100 over a 600 N full scale give 0.5 pixels per
        // newton, negative because a higher force means a smaller y.
        chart.DrawForceAxis(545); // full scale 600: 0.5 pixels per newton
        ASSERT_DOUBLE_EQ(frame.ForceScale, -0.5);
        chart.DrawCurve(CurveChannel::FrontLeft, Colours::Red, 2.0);

        const auto lines = surface.linesIn(Colours::Red, 6);
        // Segments end at samples 5 through 508, 504 in all.
        ASSERT_EQ(lines.size(), 504u) << "samples 5..508";
        // The first segment starts at the x of sample 4 but at the height of raw sample 5 (100, so
        // y 300), even in the run where every later point is smoothed.
        EXPECT_EQ(lines.front().x1, RoundToInt(4 * frame.SampleStep + 100));
        EXPECT_EQ(lines.front().y1, 400 - 100) << "sample 5 before smoothing: 100 x 2 x 0.5";
        const auto &drawn = selected ? smoothed : raw;
        for (int i = 5; i <= 508; ++i) {
            const RecordedLine &line = lines[i - 5];
            EXPECT_EQ(line.x2, RoundToInt(i * frame.SampleStep + 100)) << i;
            // The expected y is 400 minus the sample value, so a raw 100 lands at y 300 and a raw
            // 0 at y 400; in the selected run the smoothed copy gives the values.
            EXPECT_EQ(line.y2, RoundToInt(400 - drawn[i]))
                << "sample " << i << " selected " << selected;
        }
        // This is checked after both the smoothed and the raw run.
        EXPECT_EQ(samples, raw) << "drawing smooths a copy; the channel keeps its samples";
    }
}

// Each row gives a selection, the two pedal maxima, the curve colours expected in drawing order,
// whether a pedal curve and axis appear, and a top force label; an empty label means nothing may
// be drawn at all.
TEST(ReportCurveChart, EachSelectionDrawsItsCurvesAndThePedalCurveOnlyWithAPedalMaximum) {
    struct Case {
        int selection;
        int frontPedal, rearPedal; // MaxPedal of sections 0 and 1
        std::vector<TColor> colours;
        bool pedalDrawn;
        QString topLabel;
    };
    using namespace Colours;
    // Selections 3 and 4 draw the navy pedal curve only when their own axle's MaxPedal (front for
    // 3, rear for 4) is nonzero, while 1 and 2 draw none even with both set; 1, 3 and 4 expect the
    // top label 6000, 2 expects 1500, and 7 draws nothing.
    const Case cases[] = {
        {1, 300, 300, {Red, Green, Fuchsia, Blue}, false, "6000"},
        {2, 300, 300, {Fuchsia, Blue}, false, "1500"},
        {3, 300, 0, {Red, Green, Navy}, true, "6000"},
        {3, 0, 300, {Red, Green}, false, "6000"},
        {4, 0, 300, {Fuchsia, Blue, Navy}, true, "6000"},
        {4, 300, 0, {Fuchsia, Blue}, false, "6000"},
        {7, 300, 300, {}, false, ""},
    };
    for (const Case &c : cases) {
        ChartSurface surface;
        AppState &state = *surface.state;
        SetSectionMaxima(state, BrakeSection::Front, 4800, c.frontPedal, 5000);
        SetSectionMaxima(state, BrakeSection::Rear, 2500, c.rearPedal, 2400);
        SetSectionMaxima(state, BrakeSection::Parking, 1300, 0, 1200);
        for (int channel : {0, 8, 1, 9, 16, 24, 40, 41})
            FillPlateauCurve(state, channel, 150);
        // The flag is preset to the opposite of the expected value, so the check below passes only
        // if drawing the chart writes it.
        surface.renderer->CurveFrame.PedalCurveDrawn = !c.pedalDrawn; // must be set by the chart
        surface.renderer->Curves = CurveSelection(c.selection);

        surface.drawReportCurveChart();

        EXPECT_EQ(CurveColours(surface.canvas), c.colours) << "selection " << c.selection;
        // Only selections 3 and 4 can draw a pedal curve, so only they check the flag.
        if (c.selection == 3 || c.selection == 4) {
            EXPECT_EQ(surface.renderer->CurveFrame.PedalCurveDrawn, c.pedalDrawn) << c.selection;
        }
        if (c.topLabel.isEmpty()) {
            EXPECT_TRUE(surface.canvas.empty());
        } else {
            EXPECT_NE(surface.text(c.topLabel), nullptr) << c.selection;
        }
        // The text "800" serves as the mark of the pedal axis, and it must appear exactly when the
        // pedal curve does.
        const bool pedalAxis = surface.text(QStringLiteral("800")) != nullptr;
        EXPECT_EQ(pedalAxis, c.pedalDrawn) << "pedal axis, selection " << c.selection;
    }
}

TEST(ReportCurveChart, EveryCurveIsStretchedToTheMaximumTheLanePrintedForItsWheel) {
    ChartSurface surface;
    AppState &state = *surface.state;
    // Different printed maxima and different curve heights on every wheel: a factor taken from
    // the wrong section entry or the wrong channel puts the curve's top elsewhere.
    SetSectionMaxima(state, BrakeSection::Front, 3000, 0, 2800);
    SetSectionMaxima(state, BrakeSection::Rear, 1600, 0, 1200);
    // The peaks 120, 200, 80 and 160 differ from each other and from the printed maxima, so only a
    // per-channel stretch brings each top to its own wheel's maximum.
    const std::pair<int, int> peaks[] = {{0, 120}, {8, 200}, {1, 80}, {9, 160}};
    for (auto [channel, peak] : peaks)
        FillPlateauCurve(state, channel, peak);
    surface.renderer->Curves = CurveSelection(1);
    surface.drawReportCurveChart();

    const ChartFrame &frame = surface.renderer->CurveFrame;
    // For a 3000 N maximum the chart's full scale is 4200, above the 3300 that 1.1 x 3000 gives.
    ASSERT_EQ(frame.FullScale, 4200); // 3000 x 1.1 = 3300
    // Each colour's topmost point must sit at the force its wheel's section printed (front 3000
    // and 2800, rear 1600 and 1200), whatever the curve's own peak.
    const std::pair<TColor, int> tops[] = {{Colours::Red, 3000},
                                           {Colours::Green, 2800},
                                           {Colours::Fuchsia, 1600},
                                           {Colours::Blue, 1200}};
    // Each expected row is force x ForceScale + ZeroY, rounded.
    for (auto [colour, force] : tops)
        EXPECT_EQ(HighestY(surface.linesIn(colour, 6)),
                  RoundToInt(force * frame.ForceScale + frame.ZeroY))
            << "colour " << colour;
}

TEST(ReportCurveChart, AChannelWithoutSamplesIsLeftOut) {
    ChartSurface surface;
    AppState &state = *surface.state;
    SetSectionMaxima(state, BrakeSection::Front, 3000, 0, 2800);
    FillPlateauCurve(state, CurveChannel::FrontRight, 100);
    // The front-left channel only has values where the chart does not look (samples 0..4).
    for (int i = 0; i < 5; ++i)
        state.curves.CurveSamples[CurveChannel::FrontLeft][i] = 90;
    surface.renderer->Curves = CurveSelection(3);
    surface.drawReportCurveChart();
    // Selection 3 with a front MaxPedal of 0 draws no pedal curve, and front-left holds values
    // only in samples 0 to 4, before sample 5 where the first test shows drawing begins, so only
    // the green curve is left.
    EXPECT_EQ(CurveColours(surface.canvas), std::vector<TColor>{Colours::Green});
}

TEST(ReportCurveChart, FrameFollowsTheReportPositionAndThePedalLabelsEndAt185Centimetres) {
    ChartSurface surface;
    AppState &state = *surface.state;
    SetSectionMaxima(state, BrakeSection::Front, 3000, 400, 2800);
    FillPlateauCurve(state, CurveChannel::FrontLeft, 100);
    FillPlateauCurve(state, CurveChannel::FrontPedal, 100);
    surface.renderer->Curves = CurveSelection(3);
    surface.drawReportCurveChart();
    const ReportRenderer &r = *surface.renderer;
    const ChartFrame &frame = surface.renderer->CurveFrame;
    // The frame's edges are offsets from the renderer's current LineY: top 0.4 cm and bottom 8.7
    // cm below it, with the time origin 2.3 cm across.
    EXPECT_EQ(frame.FrameTop, r.YSpan(0.4) + r.LineY);
    EXPECT_EQ(frame.FrameBottom, r.YSpan(8.7) + r.LineY);
    EXPECT_DOUBLE_EQ(frame.OriginX, r.XSpan(2.3));
    // The pedal zero line sits 10 pixels above the frame's bottom edge.
    EXPECT_DOUBLE_EQ(frame.PedalZeroY, frame.FrameBottom - 10);
    const RecordedText *label = surface.text(QStringLiteral("1000"));
    ASSERT_NE(label, nullptr);
    // The label is measured with a trailing space, so "1000" plus one space ends at 18.5 cm.
    EXPECT_EQ(label->x + surface.canvas.textWidth(QStringLiteral("1000 ")), r.YSpan(18.5));
    // The navy pedal curve reaches MaxPedal x 9.81 on the pedal scale.
    EXPECT_EQ(HighestY(surface.linesIn(Colours::Navy, 3)),
              RoundToInt(400 * 9.81 * frame.PedalScale + frame.PedalZeroY));
    // Five ticks run left from PedalTickOffset beyond the axis, black, in the pen that the
    // front curves left: only its colour was changed.
    const int axis = ChartAxisRight(frame);
    // A tick is a horizontal line from PedalTickOffset beyond the right axis back to the axis
    // itself.
    int ticks = 0;
    for (const RecordedLine &line : surface.canvas.lines()) {
        if (line.x1 != axis + frame.PedalTickOffset || line.x2 != axis || line.y1 != line.y2)
            continue;
        ++ticks;
        EXPECT_EQ(line.colour, Colours::Black);
        EXPECT_EQ(line.width, 6);
        EXPECT_EQ(line.style, PenStyle::Solid);
    }
    EXPECT_EQ(ticks, 5);
}
