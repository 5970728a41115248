// The brake test section, the distribution and the variant columns of the header: texts, colours
// and places as a workshop reads them on the printed page.
#include "canvas/recordingcanvas.h"
#include "evaluation/limits.h"
#include "reports/brakesection.h"
#include "reports/headerblocks.h"
#include "reports/hprint.h"
#include "reportstate.h"

#include <gtest/gtest.h>

using ReportBlocks::RatioText;

namespace {

// Rows of the deceleration block lie 0.35 cm apart, the first 0.1 cm below DecelTop, so
// decelRow(1) is DecelTop + YSpan(0.45) and decelRow(2) is DecelTop + YSpan(0.8).
struct Report : RecordedReport {
    // y of a row of the deceleration block, which starts at DecelTop.
    int decelRow(int k) const { return renderer->DecelTop + renderer->YSpan(0.1 + 0.35 * k); }
};

} // namespace

// Each case lists the inputs to RatioText and the exact string it must return. The cases show that
// service texts begin with a space and parking texts do not, that a reached ratio prints as ">="
// and the limit, and that a missed ratio prints as the value with the limit in brackets.
// Percentages take three digits. The Russian variant prints two decimals with a comma and caps the
// shown value at 0,95, so 1.20 prints as ">0,95".
TEST(RatioTexts, ReadAsTheLanePrintsThemWithTheDecimalComma) {
    struct Case {
        CountryVariant variant;
        bool service, extrapolated, reached;
        double d, m;
        const char *text;
    };
    const Case cases[] = {
        {CountryVariant::EU, true, false, true, 52, 50, " >=  50%"},
        {CountryVariant::EU, true, false, false, 45, 50, " 45% ( 50%)"},
        {CountryVariant::PL, true, true, true, 57, 50, "* >=  50%"},
        {CountryVariant::PL, true, true, false, 45, 50, " *  45% ( 50%)"},
        {CountryVariant::EU, true, true, true, 57, 50, " >=  50%"}, // the star is Polish only
        {CountryVariant::EU, false, false, true, 20, 16, ">=  16%"},
        {CountryVariant::EU, false, false, false, 0, 16, "  0% ( 16%)"},
        {CountryVariant::PL, false, true, false, 9, 16, "  9% ( 16%)"}, // parking: never starred
        {CountryVariant::EU, true, false, true, 100, 100, " >= 100%"},
        {CountryVariant::RUS, true, false, true, 1.20, 0.59, ">0,95 (0,59)"},
        {CountryVariant::RUS, true, false, true, 0.95, 0.59, "0,95 (0,59)"},
        {CountryVariant::RUS, true, false, false, 0.5, 0.59, "0,50 (0,59)"},
        {CountryVariant::RUS, false, false, false, 0.125, 0.16, "0,13 (0,16)"},
    };
    // Streaming c.text names the failing case, because the loop runs every case inside one test.
    for (const Case &c : cases)
        EXPECT_EQ(RatioText(c.variant, c.service, c.extrapolated, c.reached, c.d, c.m),
                  QString::fromUtf8(c.text))
            << c.text;
}

// Each weight is chosen so that both verdicts come out green in one case and red in the other,
// which covers both colours of each ratio.
TEST(DecelerationBlock, PrintsTheTotalForceAndTheRatiosInTheirVerdictColours) {
    struct Case {
        double weight; // kg
        bool serviceOk, parkOk;
    };
    // 3000 + 3000 N front, 2000 + 2000 rear, 1500 + 1500 parking: 10000 N service force.
    const Case cases[] = {{1420, true, true}, {4000, false, false}};
    for (const Case &c : cases) {
        Report report;
        FillBrakes(*report.state, 3000, 2000, 1500);
        DecodedTest &d = report.state->decoded;
        d.WeightFound = true;
        d.TotalWeight = c.weight;
        report.render();
        const LimitSet limits = SelectLimits(*report.state, *report.state);
        const double weightForce = c.weight * 9.81;
        // The ratio is the brake force as a percentage of the weight force, truncated and not
        // rounded, so 71.78 counts as 71 when it is compared with the limit.
        const double service = std::trunc(10000 * 100 / weightForce);
        const double park = std::trunc(3000 * 100 / weightForce);
        // These checks only guard the test's own data. If the limits change so that a weight lands
        // on the wrong side, the test stops here and does not go on to check the wrong colour.
        ASSERT_EQ(service >= limits.DecelMin, c.serviceOk) << "choose another weight";
        ASSERT_EQ(park >= limits.ParkDecelMin, c.parkOk) << "choose another weight";

        // The service total is the sum of the four last-point forces, 3000 + 3000 + 2000 + 2000.
        // The parking total 1500 + 1500 is padded to a leading space, so the text searched for
        // must include that space.
        const RecordedText &total = report.text(QStringLiteral("10000 N"));
        EXPECT_EQ(QPoint(total.x, total.y), QPoint(report.xPos(5.5), report.decelRow(0)));
        EXPECT_EQ(total.font.colour, Colours::Black);
        const RecordedText &parkTotal = report.text(QStringLiteral(" 3000 N"));
        EXPECT_EQ(QPoint(parkTotal.x, parkTotal.y), QPoint(report.xPos(13), report.decelRow(0)));

        // The expected ratio text is built with RatioText from the same inputs, so this part
        // checks only where the text stands and its colour, while the formats are covered by the
        // RatioTexts test.
        const RecordedText &serviceText = report.text(
            RatioText(CountryVariant::EU, true, false, c.serviceOk, service, limits.DecelMin));
        EXPECT_EQ(QPoint(serviceText.x, serviceText.y),
                  QPoint(report.xPos(5.5), report.decelRow(1)));
        EXPECT_EQ(serviceText.font.colour, c.serviceOk ? Colours::Green : Colours::Red);
        const RecordedText &parkText = report.text(
            RatioText(CountryVariant::EU, false, false, c.parkOk, park, limits.ParkDecelMin));
        EXPECT_EQ(QPoint(parkText.x, parkText.y), QPoint(report.xPos(13), report.decelRow(1)));
        EXPECT_EQ(parkText.font.colour, c.parkOk ? Colours::Green : Colours::Red);

        // Labels: total force, the limit label, then the service brake label on row 2.
        EXPECT_EQ(report.text(d.ServiceBrakeLabel).y, report.decelRow(2));
        // With a weight the block spans 1.2 cm. The weightless block in the next test spans 0.85
        // cm, one row of 0.35 cm less.
        EXPECT_EQ(report.renderer->DecelBottom - report.renderer->DecelTop,
                  report.renderer->YSpan(1.2));
    }
}

// Without a weight the limit label is left out, so the service brake label moves up from row 2 to
// row 1.
TEST(DecelerationBlock, WithoutWeightIsShorterAndThePolishVerdictReadsChecked) {
    Report report;
    UseVariant(*report.state, CountryVariant::PL);
    FillBrakes(*report.state, 3000, 2000, 1500);
    report.render();
    const AppState &s = *report.state;
    const RecordedText &label = report.text(s.decoded.ServiceBrakeLabel);
    EXPECT_EQ(label.y, report.decelRow(1));
    EXPECT_EQ(report.canvas->findText(s.decoded.DecelerationLimitLabel), nullptr);
    const RecordedText &verdict = report.text(s.Text(txtBrakeChecked));
    EXPECT_EQ(QPoint(verdict.x, verdict.y), QPoint(report.xPos(16), report.decelRow(0)));
    EXPECT_EQ(verdict.font.colour, Colours::Black);
    // The pedal limit stands on the service brake's row.
    const LimitSet limits = SelectLimits(s, s);
    // The limit is formatted as " %4.0f N", a four-wide whole number, so a value below 1000 gets a
    // leading space after the label's own space.
    const RecordedText &pedal = report.text(s.Text(txtPedalForceLimit) +
                                            QString::asprintf(" %4.0f N", limits.PedalForceMax));
    EXPECT_EQ(QPoint(pedal.x, pedal.y), QPoint(report.xPos(3.5), report.decelRow(1)));
    EXPECT_EQ(report.renderer->DecelBottom - report.renderer->DecelTop,
              report.renderer->YSpan(0.85));
    // The Polish report has no findings of the lane and a remark about projections.
    EXPECT_NE(report.canvas->findText(s.Text(txtRemarkExtrapolated)), nullptr);
}

// The front pair holds 6000 N of the 10000 N and the rear pair 4000 N, which gives the 60 % and 40
// % texts.
TEST(DistributionBlock, SplitsTheOperatingPointForcesFrontToRear) {
    Report report;
    FillBrakes(*report.state, 3000, 2000, 1500);
    report.render();
    // BrakeForceSums holds the front pair and then the rear pair. The parking forces are not part
    // of it, so the distribution splits only the service brake forces.
    const std::array<double, 4> kept{3000, 3000, 2000, 2000};
    EXPECT_EQ(report.evaluated.BrakeForceSums, kept) << "the forces the distribution splits";
    const RecordedText &front = report.text(QStringLiteral("  60 %"));
    const RecordedText &rear = report.text(QStringLiteral("  40 %"));
    EXPECT_EQ(front.x, report.xPos(3));
    EXPECT_EQ(rear.x, report.xPos(7.2));
    EXPECT_EQ(front.y, rear.y);
    // The distribution row stands 0.1 cm below the bottom of the deceleration block, so it moves
    // up or down with that block's height.
    EXPECT_EQ(front.y, report.renderer->DecelBottom + report.renderer->YSpan(0.1));
    EXPECT_NE(report.canvas->findText(report.state->decoded.DistributionLabel), nullptr);
}

// FrontBrakePresent is set by hand, so that with all forces at zero the test still covers an axle
// that is present but has no force to split.
TEST(DistributionBlock, PrintsNothingButItsRuleWithoutBrakeForces) {
    Report report;
    FillBrakes(*report.state, 0, 0, 0);
    report.state->decoded.FrontBrakePresent = true;
    report.render();
    EXPECT_EQ(report.canvas->findText(report.state->decoded.DistributionLabel), nullptr);
    EXPECT_EQ(report.canvas->findText(report.state->decoded.BrakePowerTitle), nullptr);
}

// The check prints as "difference%(limit%)". A difference equal to DiffOkMax is still green and
// one above it is red, so the limit counts as passing.
TEST(BrakeTableBlock, RussianDifferenceCheckIsGreenUpToTheLimitAndRedAbove) {
    struct Case {
        Brake axle;
        double valuesX; // where the axle's left values end
        int over;       // the last difference above DiffMax
    };
    const Case cases[] = {{Brake::Front, 2.5, 0},
                          {Brake::Front, 2.5, 1},
                          {Brake::Rear, 7.3, 0},
                          {Brake::Rear, 7.3, 1}};
    for (const Case &c : cases) {
        Report report;
        UseVariant(*report.state, CountryVariant::RUS);
        FillBrakes(*report.state, 3000, 2000, 1500);
        const int diffMax = SelectLimits(*report.state, *report.state).DiffOkMax;
        // The other axle stays far below the limit: only this axle's own difference counts.
        report.state->decoded.brake(Brake::Front).Diff[6] = 2;
        report.state->decoded.brake(Brake::Rear).Diff[6] = 3;
        report.state->decoded.brake(c.axle).Diff[6] = diffMax + c.over;
        report.render();
        const QString check = QStringLiteral("%1%(%2%)").arg(diffMax + c.over).arg(diffMax);
        const RecordedText &text = report.text(check);
        EXPECT_EQ(text.font.colour, c.over ? Colours::Red : Colours::Green);
        // Values are right-aligned 1.9 cm past the axle's column: the front check ends at 2.5 +
        // 1.9 = 4.4 cm and the rear check at 7.3 + 1.9 = 9.2 cm.
        EXPECT_EQ(text.x + text.width, report.xPos(c.valuesX + 1.9));
        // On row 8 of the table, beside the "difference (limit)" label.
        EXPECT_EQ(text.y, report.text(report.state->Text(txtDiffLimit)).y);
    }
}

// Only LanguageIndex changes between the two runs, so any difference in position comes from the
// language alone.
TEST(BrakeTableBlock, ValuesEndAtTheirColumnAndEnglishMovesOnlyTheFirstLabels) {
    for (int language : {1, 2}) {
        Report report;
        report.state->LanguageIndex = language;
        FillBrakes(*report.state, 3000, 2000, 1500);
        report.state->decoded.brake(Brake::Rear).Pedal[6] = 777;
        report.render();
        const RecordedText &pedal = report.text(QStringLiteral("777"));
        // The rear pedal value 777 ends at 9.2 cm, the same right edge the rear difference check
        // uses.
        EXPECT_EQ(pedal.x + pedal.width, report.xPos(7.3 + 1.9));
        // The labels of the front axle, the rear axle and the parking brake on the table's row.
        const int labelRow = report.text(report.state->decoded.RightLabel).y;
        // LeftLabel is drawn on several rows, so only the copies on the row of RightLabel are
        // kept. The test expects three of them, in the order front, rear and parking brake.
        std::vector<const RecordedText *> lefts;
        for (const RecordedText *t : report.canvas->findTexts(report.state->decoded.LeftLabel))
            if (t->y == labelRow)
                lefts.push_back(t);
        ASSERT_EQ(lefts.size(), 3u);
        // With language 2 the three left labels move 0.2 cm to the left, while RightLabel stays at
        // 4.85 cm in both languages.
        const double shift = language == 2 ? 0.2 : 0;
        EXPECT_EQ(lefts[0]->x, report.xPos(1.8 - shift));
        EXPECT_EQ(lefts[1]->x, report.xPos(6.7 - shift));
        EXPECT_EQ(lefts[2]->x, report.xPos(11.7 - shift));
        EXPECT_EQ(report.text(report.state->decoded.RightLabel).x, report.xPos(4.85));
    }
}

TEST(HeaderBlocks, TheRightColumnFollowsTheCountryVariant) {
    struct Case {
        CountryVariant variant;
        bool inspection, emission, service, tuevPicture, classLine;
        double serviceY;
    };
    // EU prints inspection, emission and service with the picture, and its service line sits 1.6
    // cm below the top. RUS drops emission and raises service to 0.875 cm. PL prints none of these
    // and shows a class line instead.
    const Case cases[] = {
        {CountryVariant::EU, true, true, true, true, false, 1.6},
        {CountryVariant::RUS, true, false, true, true, false, 0.875},
        {CountryVariant::PL, false, false, false, false, true, 0},
    };
    for (const Case &c : cases) {
        Report report;
        UseVariant(*report.state, c.variant);
        FillFullTest(*report.state);
        // Registration period 2 turns into "- 30.06.1999" (see the last test), which is why the
        // class line ends with that text.
        report.state->settings.RegistrationPeriod = 2;
        report.render();
        const DecodedTest &d = report.state->decoded;
        const RecordingCanvas &canvas = *report.canvas;
        // The right column is measured from 2 cm above ResultsTop, and the service line and the
        // class line are placed relative to it.
        const int top = report.renderer->ResultsTop - report.renderer->YSpan(2.0);
        EXPECT_EQ(canvas.findText(d.HeaderInspection) != nullptr, c.inspection);
        EXPECT_EQ(canvas.findText(d.HeaderEmission) != nullptr, c.emission);
        EXPECT_EQ(canvas.findText(d.HeaderService) != nullptr, c.service);
        EXPECT_EQ(canvas.findImage(QStringLiteral("Tuev_au.bmp")) != nullptr, c.tuevPicture);
        if (c.service) {
            EXPECT_EQ(report.text(d.HeaderService).y, top + report.renderer->YSpan(c.serviceY));
            EXPECT_EQ(report.text(d.HeaderService).x, report.xPos(16));
        }
        const QString classLine =
            SelectLimits(*report.state, *report.state).ClassName + QStringLiteral(" - 30.06.1999");
        EXPECT_EQ(canvas.findText(classLine) != nullptr, c.classLine);
        if (c.classLine) {
            EXPECT_EQ(report.text(classLine).y, top + report.renderer->YSpan(0.1));
            EXPECT_EQ(report.text(classLine).font.bold, false);
        }
    }
}

TEST(HeaderBlocks, TheEmployeeLineNeedsTheNumberOfAnEntry) {
    struct Case {
        int number;
        bool printed;
    };
    // Only entries 1, 3 and 100 are filled, so numbers 1 to 100 with an entry print, while 0, -2
    // and 101 fall outside the table.
    const Case cases[] = {{3, true}, {1, true}, {100, true}, {0, false}, {-2, false}, {101, false}};
    for (const Case &c : cases) {
        Report report;
        FillFullTest(*report.state);
        for (int n : {1, 3, 100})
            report.state->EmployeeTexts[n - 1] = QStringLiteral("Prüfer Nummer %1").arg(n);
        report.state->decoded.EmployeeNumber = c.number;
        // EmployeeLine is cleared so that a printed line can only come from the number's lookup in
        // EmployeeTexts.
        report.state->decoded.EmployeeLine.clear();
        report.render();
        const QString line = QStringLiteral("Prüfer Nummer %1").arg(c.number);
        const RecordedText *text = report.canvas->findText(line);
        EXPECT_EQ(text != nullptr, c.printed) << c.number;
        if (text) {
            // The line is centred on 9.3 cm: its left edge lies half its width to the left of that
            // point.
            EXPECT_EQ(text->x, report.xPos(9.3) - text->width / 2);
            EXPECT_TRUE(text->font.bold);
            EXPECT_EQ(text->font.pointSize, 10);
            EXPECT_EQ(report.evaluated.EmployeeLine, line);
        }
    }
}

TEST(HeaderBlocks, ThePolishClassLineEndsWithThePeriodAsTheSettingsListShowsIt) {
    // Period 1 gives an open-ended start date, period 2 an end date, and any other period gives an
    // empty text.
    const std::pair<int, const char *> cases[] = {
        {1, "01.07.1999 - "}, {2, "- 30.06.1999"}, {0, ""}, {3, ""}};
    for (auto [period, text] : cases)
        EXPECT_EQ(ReportBlocks::RegistrationPeriodText(period), QString::fromLatin1(text))
            << period;
}
