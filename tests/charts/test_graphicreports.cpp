// The curve and bar reports of a realistic car test, decoded from its stored texts and rendered
// as printed at 300 dpi onto a recording canvas.
#include "chartfixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// 2480 by 3508 pixels at 300 dpi each way, an A4 page at that resolution.
const PrinterInfo A4At300{2480, 3508, 300, 300};

} // namespace

TEST(GraphicReports, CurveReportOfTheFrontAxleWithItsPedalCurveAndLegend) {
    auto state = RealisticTestState();
    // Without a front pedal maximum, selection 3 would draw no navy curve, so the expectations
    // below depend on this.
    ASSERT_GT(state->curves.SectionMaxima[0].MaxPedal, 0);
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    renderer.SmoothCurves = state->TestSelected;
    renderer.Curves = CurveSelection(3);
    RecordingCanvas canvas(300);
    renderer.RenderReport(false, 0, ReportKind::Curves, canvas, A4At300);

    EXPECT_EQ(CurveColours(canvas),
              (std::vector<TColor>{Colours::Red, Colours::Green, Colours::Navy}));
    EXPECT_TRUE(renderer.CurveFrame.PedalCurveDrawn);
    // The legend stands 8.5 cm below the chart's top (the chart frame starts 0.4 cm lower).
    const RecordedText *pedal = canvas.findText(state->Text(txtCurvePedalForce));
    ASSERT_NE(pedal, nullptr);
    // The chart's top is recovered from the frame, which starts 0.4 cm below it; the pedal entry
    // stands 8.5 cm plus the front row's 0.6 cm below that top.
    const int chartTop = renderer.CurveFrame.FrameTop - renderer.YSpan(0.4);
    EXPECT_EQ(pedal->y, chartTop + renderer.YSpan(8.5) + renderer.YSpan(0.6));
    EXPECT_EQ(pedal->x, renderer.XPos(13.8));
    EXPECT_EQ(canvas.findText(state->Text(txtCurveRearLeft)), nullptr);
}

TEST(GraphicReports, BarReportFiguresAreTheLastMeasuredPointsOfEachBrake) {
    auto state = RealisticTestState();
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    renderer.SmoothCurves = state->TestSelected;
    RecordingCanvas canvas(300);
    renderer.RenderReport(false, 0, ReportKind::Bars, canvas, A4At300);

    // Each brake's row 6 values for left, difference and right must appear in at least one text
    // set in the LiquidCrystal face; the same number in another face does not count.
    for (Brake brake : {Brake::Front, Brake::Rear, Brake::Parking}) {
        const BrakeTableRecord &table = state->decoded.brake(brake);
        for (int value : {table.Left[6], table.Diff[6], table.Right[6]}) {
            bool figure = false;
            for (const RecordedText *text : canvas.findTexts(QString::number(value)))
                figure |= text->font.face == QLatin1String("LiquidCrystal");
            EXPECT_TRUE(figure) << "figure " << value << " of brake " << int(brake);
        }
    }
    EXPECT_NE(canvas.findText(state->decoded.ParkingBrakeLabel), nullptr);
    EXPECT_NE(canvas.findText(QStringLiteral(" 50 -100")), nullptr);
    // The legend ends the results area: the column rules reach down to it.
    EXPECT_EQ(renderer.ResultsBottom, canvas.findText(QStringLiteral(" 50 -100"))->y -
                                          renderer.YSpan(1.5) + renderer.YSpan(2.2));
}

TEST(GraphicReports, APreviewAfterAPrintDrawsItsCurvesOnThePreview) {
    auto state = RealisticTestState();
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    renderer.SmoothCurves = state->TestSelected;
    renderer.Curves = CurveSelection(1);
    RecordingCanvas printed(300);
    renderer.RenderReport(false, 0, ReportKind::Curves, printed, A4At300);
    // The printed line count is taken before the same renderer draws the preview.
    const size_t printedLines = printed.lines().size();

    RecordingCanvas preview(96);
    // Passing true selects the preview path: the 96 dpi preview canvas must get all four curves of
    // selection 1, and the printed canvas must get no new lines.
    renderer.RenderReport(true, 0, ReportKind::Curves, preview, A4At300);
    EXPECT_EQ(CurveColours(preview),
              (std::vector<TColor>{Colours::Red, Colours::Green, Colours::Fuchsia, Colours::Blue}));
    EXPECT_EQ(printed.lines().size(), printedLines) << "the printed page was drawn on again";
}
