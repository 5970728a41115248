// The station blocks of the numeric report (toe, tyre profile, ABS, weights, suspension, check
// remarks), the column rules of the results area and the Polish motorcycle's deceleration block:
// each text at its place in its block, in its colour and style.
#include "canvas/recordingcanvas.h"
#include "reports/brakesection.h"
#include "reports/hprint.h"
#include "reports/othersections.h"
#include "reportstate.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ReportBlocks;

namespace {

constexpr int BlockTop = 1000; // LineY when a block starts

// A renderer set up for the printed page, its canvas, and a full test.
struct Page {
    // Member order matters here: state and evaluated are built before the renderer that is given
    // them, and the canvas before BeginPage uses it.
    std::unique_ptr<AppState> state = MakeReportState();
    EvaluatedTest evaluated;
    ReportRenderer renderer{*state, *state, evaluated};
    RecordingCanvas canvas{600};

    // The variant is chosen before the test is filled, and the test is evaluated before the page
    // is begun. Tests can still change the decoded test afterwards and call draw().
    explicit Page(CountryVariant variant = CountryVariant::EU) {
        UseVariant(*state, variant);
        FillFullTest(*state);
        evaluated = EvaluateState(*state);
        renderer.BeginPage(false, 0, canvas, Printer600); // surface only, nothing drawn
    }

    // The renderer, with the state evaluated as it stands now.
    ReportRenderer &draw() {
        // Tests change the decoded test after construction, so the evaluation is redone here
        // before a block draws.
        evaluated = EvaluateState(*state);
        return renderer;
    }
};

// Right compares the text's right end (x + width), for texts such as numbers that are aligned by
// that end.
enum class Anchor { Left, Right };

struct Expected {
    QString text;
    double y, x; // cm in the block
    TColor colour;
    bool bold;
    Anchor anchor = Anchor::Left;
};

} // namespace

TEST(StationBlocks, TextsStandAtTheirPlacesInTheirColours) {
    Page texts;
    const AppState &s = *texts.state;
    const DecodedTest &d = s.decoded;
    using namespace Colours;
    // height is the block's height in cm: drawing it must move LineY down by exactly
    // YSpan(height).
    struct Case {
        const char *block;
        std::function<void(ReportRenderer &)> draw;
        double height;
        std::vector<Expected> expected;
    };
    // The check remarks fill columns of five rows from top to bottom. Index 19 is the fifth row of
    // the fourth column: 2.3 + 3 * 3.5 = 12.8 cm across and 0.1 + 4 * 0.35 = 1.5 cm down.
    const Case cases[] = {
        {"results heading",
         ResultsHeading,
         0.8,
         {{s.Text(txtSumFrontAxle), 0.2, 3.5, Black, true},
          {s.Text(txtSumResults), 0.2, 16.1, Black, true}}},
        {"toe",
         ToeBlock,
         2.0,
         {{d.ToeTitle, 0.1, 0.1, Black, true},
          {d.ToeFrontSpeedLine, 1.15, 1.8, Black, false},
          {d.ToeRearValueLine, 0.45, 6.7, Black, false},
          {s.Text(txtToeFrontOk), 0.8, 16, Green, false},
          {s.Text(txtToeRearNotOk), 1.4, 16, Red, false}}},
        {"tyre",
         TyreBlock,
         2.0,
         {{d.TyreFrontTargetLine, 1.05, 1.8, Black, false},
          {d.TyreRearLine, 0.7, 6.7, Black, false},
          {s.Text(txtTyreFrontOk), 0.65, 16, Green, false},
          {s.Text(txtTyreRearNotOk), 1.35, 16, Red, false}}},
        {"abs",
         AbsBlock,
         2.0,
         {{d.AbsCircuitLabel, 0.1, 1.8, Black, true},
          {d.AbsFrequencies, 0.7, 1.8, Black, false},
          {s.Text(txtAbsFunction), 0.3, 16, Green, false},
          {s.Text(txtAbsCheckedOk), 0.65, 16, Green, false}}},
        {"weights",
         WeightBlock,
         0.9,
         {{d.TotalWeightTitle, 0.1, 11.6, Black, true},
          {d.AxleWeightLine4, 0.45, 9.5, Black, false},
          {d.TotalWeightText, 0.45, 11.7, Black, false}}},
        {"suspension",
         ReportBlocks::SuspensionBlock,
         1.95,
         {{d.SuspensionAmplitudeLabel, 0.1, 3.1, Black, true},
          {d.Suspension[2].Left[2], 1.15, 2.8 + 9.2, Black, true, Anchor::Right},
          {QStringLiteral("1."), 0.45, 4.1, Black, true, Anchor::Right},
          {s.Text(txtSuspensionTested), 1.6, 16, Black, false}}},
        {"check remarks",
         CheckRemarksBlock,
         2.25,
         {{d.CheckTitle, 0.1, 0.1, Black, true},
          {d.CheckList[0], 0.1, 2.3, Red, true},
          {d.CheckList[7], 0.1 + 2 * 0.35, 2.3 + 3.5, Red, true}, // entry 8: column 2, row 3
          {d.CheckList[19], 0.1 + 4 * 0.35, 2.3 + 3 * 3.5, Red, true}}},
    };
    for (const Case &c : cases) {
        // A fresh page for each case, so the canvas holds only this block's texts and findText
        // cannot pick up another block's.
        Page page;
        ReportRenderer &r = page.draw();
        r.LineY = BlockTop;
        c.draw(r);
        EXPECT_EQ(r.LineY, BlockTop + r.YSpan(c.height)) << c.block;
        r.LineY = BlockTop; // positions are read against the block's top
        for (const Expected &e : c.expected) {
            const RecordedText *text = page.canvas.findText(e.text);
            ASSERT_NE(text, nullptr) << c.block << ": " << e.text.toStdString();
            // For a right-anchored text, 2.8 + 9.2 = 12.0 cm is where its ink must end, not where
            // it starts.
            const int x = e.anchor == Anchor::Left ? text->x : text->x + text->width;
            EXPECT_EQ(QPoint(x, text->y), QPoint(r.XPos(e.x), r.YPos(e.y)))
                << c.block << ": " << e.text.toStdString();
            EXPECT_EQ(text->font.colour, e.colour) << c.block << ": " << e.text.toStdString();
            EXPECT_EQ(text->font.bold, e.bold) << c.block << ": " << e.text.toStdString();
            // Every station block writes its texts at 9 pt, whatever their colour or weight.
            EXPECT_EQ(text->font.pointSize, 9) << c.block;
        }
    }
}

// The widened range has a row of its own below the three lines: the speed line on the third row
// stays readable.
TEST(StationBlocks, ThePolishToeAcceptanceLineStandsBelowTheThirdLineOnlyWithWidenedLimits) {
    // Both widths give limits of -1.0 to 2.0 or 2.5. The acceptance line is expected only above
    // 3.01, so a width of exactly 3.0 counts as not widened even with a small floating-point
    // error.
    for (double width : {3.0, 3.5}) {
        Page page(CountryVariant::PL);
        DecodedTest &d = page.state->decoded;
        d.ToeMin = -1.0;
        d.ToeMax = -1.0 + width;
        d.ToeFrontMinText = QStringLiteral("-1,0");
        d.ToeFrontMaxText = QStringLiteral("+2,5");
        d.ToeFrontSpeedLine = QStringLiteral("Speed         4,1 KM/H");
        ReportRenderer &r = page.draw();
        r.LineY = BlockTop;
        ToeBlock(r);
        r.LineY = BlockTop;
        // The expected line is the acceptance label followed by the min and max texts set above.
        const QString line = page.state->Text(txtAcceptable) + QStringLiteral("    -1,0..+2,5");
        const RecordedText *text = page.canvas.findText(line);
        EXPECT_EQ(text != nullptr, width > 3.01) << width;
        if (text) {
            // At 1.5 cm the acceptance line sits below the speed line, which stays at 1.15 cm in
            // both cases.
            EXPECT_EQ(QPoint(text->x, text->y), QPoint(r.XPos(1.8), r.YPos(1.5)));
        }
        const RecordedText *speed = page.canvas.findText(d.ToeFrontSpeedLine);
        ASSERT_NE(speed, nullptr) << width;
        EXPECT_EQ(speed->y, r.YPos(1.15)) << width;
    }
}

TEST(ResultsArea, ColumnRulesLeaveTheDecelerationBlockFree) {
    Page page;
    // A full numeric report is drawn first, so ResultsTop, DecelTop, DecelBottom and ResultsBottom
    // hold their values. The later draw() only re-evaluates and draws nothing.
    page.renderer.RenderReport(false, 0, ReportKind::Numeric, page.canvas, Printer600);
    const ReportRenderer &r = page.draw();
    // The order of these four values makes each expected piece a non-empty span. The rule at 6.2
    // cm is cut where the deceleration block sits.
    ASSERT_LT(r.ResultsTop, r.DecelTop);
    ASSERT_LT(r.DecelTop, r.DecelBottom);
    ASSERT_LT(r.DecelBottom, r.ResultsBottom);
    struct Piece {
        double x;
        int top, bottom;
    };
    const std::vector<Piece> expected{{6.2, r.ResultsTop, r.DecelTop},
                                      {6.2, r.DecelBottom, r.ResultsBottom},
                                      {10.9, r.ResultsTop, r.ResultsBottom},
                                      {15.7, r.ResultsTop, r.ResultsBottom}};
    std::vector<Piece> drawn;
    // Only vertical dashed lines at the three column positions are collected, in the order they
    // were drawn. The comparison below therefore also checks that the two pieces at 6.2 cm come
    // before the full rules.
    for (const RecordedLine &line : page.canvas.lines())
        if (line.x1 == line.x2 && line.style == PenStyle::Dash)
            for (double x : {6.2, 10.9, 15.7})
                if (line.x1 == r.XPos(x)) {
                    EXPECT_EQ(line.colour, Colours::Black);
                    EXPECT_EQ(line.width, 1);
                    drawn.push_back({x, line.y1, line.y2});
                }
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_DOUBLE_EQ(drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(drawn[i].top, expected[i].top) << i;
        EXPECT_EQ(drawn[i].bottom, expected[i].bottom) << i;
    }
}

TEST(DecelerationBlock, APolishMotorcycleHasItsRatiosFurtherLeftAndNoParkingTotal) {
    Page page(CountryVariant::PL);
    AppState &s = *page.state;
    s.settings.VehicleType = 4;
    s.decoded.IsMotorcycle = true;
    ReportRenderer &r = page.draw();
    r.LineY = BlockTop;
    DecelerationBlock(r);
    r.LineY = BlockTop;
    // Matches a text only when its top-left corner lands exactly on the pixel of that cm position.
    auto textAt = [&](double y, double x) {
        for (const RecordedText &t : page.canvas.texts())
            if (t.x == r.XPos(x) && t.y == r.YPos(y))
                return &t;
        return static_cast<const RecordedText *>(nullptr);
    };
    const RecordedText *service = textAt(0.45, 3);
    const RecordedText *parking = textAt(0.45, 8);
    ASSERT_NE(service, nullptr);
    ASSERT_NE(parking, nullptr);
    // A ratio may end with a bare percent sign or with one inside a closing bracket.
    EXPECT_TRUE(service->text.endsWith(QLatin1Char('%')) || service->text.endsWith("%)"));
    EXPECT_TRUE(parking->text.endsWith(QLatin1Char('%')) || parking->text.endsWith("%)"));
    // A motorcycle's block leaves the positions at 13 cm (first row) and 5.5 cm (second row)
    // empty.
    EXPECT_EQ(textAt(0.1, 13), nullptr) << "no parking total for a motorcycle";
    EXPECT_EQ(textAt(0.45, 5.5), nullptr);
    for (const RecordedText &t : page.canvas.texts())
        EXPECT_FALSE(t.text.startsWith(s.Text(txtPedalForceLimit))) << "no pedal limit";
}

TEST(DecelerationBlock, APolishProjectionStarsTheServiceBrake) {
    Page page(CountryVariant::PL);
    DecodedTest &d = page.state->decoded;
    d.TotalWeight = 4000; // 10000 N on 40 kN: far below the minimum, so the forces are projected
    ReportRenderer &r = page.draw();
    r.LineY = BlockTop;
    DecelerationBlock(r);
    r.LineY = BlockTop;
    // The projected service brake label gets a " *" suffix and stands on the third row, 0.1 + 2 *
    // 0.35 = 0.8 cm into the block.
    const RecordedText *label = page.canvas.findText(d.ServiceBrakeLabel + QStringLiteral(" *"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QPoint(label->x, label->y), QPoint(r.XPos(0.1), r.YPos(0.1 + 2 * 0.35)));
    bool starredRatio = false;
    // The ratio at 5.5 cm carries the star either before it or in front of a minimum sign. If
    // several texts share that point, the last one decides.
    for (const RecordedText &t : page.canvas.texts())
        if (t.x == r.XPos(5.5) && t.y == r.YPos(0.45))
            starredRatio = t.text.startsWith(QStringLiteral(" * ")) ||
                           t.text.startsWith(QStringLiteral("* >="));
    EXPECT_TRUE(starredRatio);
}
