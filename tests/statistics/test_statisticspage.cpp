// The statistics page: its count axis, the stacked bars' shares, and the page drawn onto a
// recording canvas at a printer's resolution: the texts of the language table, the bars in the
// charts' colours and heights, everything on one A4 page.
#include "canvas/recordingcanvas.h"
#include "canvas/reportpage.h"
#include "settings/reportcontext.h"
#include "statistics/statisticspage.h"
#include "teststate.h"

#include <gtest/gtest.h>

namespace {

// Builds two weekly groups whose first group holds every failure and whose second holds only
// passed tests, so the second bar's failed share is zero. Total is summed from the groups: 21
// tests, 14 passed, 5 failed, 2 not judged.
StationStatistics TwoWeeks() {
    StationStatistics stats;
    stats.From = QDate(2026, 3, 2);
    stats.To = QDate(2026, 3, 15);
    stats.Grouping = StatisticsGrouping::Week;
    for (const QDate first : {QDate(2026, 3, 2), QDate(2026, 3, 9)}) {
        // Each group comes from GroupOfDay on its week's first day, so its key is the one the page
        // labels later read as W10 and W11.
        StatisticsGroup group = GroupOfDay(StatisticsGrouping::Week, first);
        stats.Groups.push_back(group);
    }
    // The references are taken only after both push_backs, because a push_back may reallocate the
    // vector and leave an earlier reference dangling.
    StatisticsCounts &a = stats.Groups[0].Counts;
    a.Tests = 17;
    a.Passed = 10;
    a.Failed = 5;
    a.NotJudged = 2;
    // The first cause count, 3 against Failed 5, is the one the drawn page shows as 60,0 %.
    a.Causes = {3, 1, 0, 2, 0, 0};
    StatisticsCounts &b = stats.Groups[1].Counts;
    b.Tests = 4;
    b.Passed = 4;
    for (const StatisticsGroup &group : stats.Groups)
        stats.Total.add(group.Counts);
    // A single top make that copies the first week's counts, so its key must appear in the make
    // table.
    StatisticsGroup make;
    make.Key = QStringLiteral("VOLKSWAGEN");
    make.Counts = a;
    stats.TopMakes = {make};
    // Thirty-one day slots, all zero.
    stats.RetestsByDays.assign(31, 0);
    return stats;
}

} // namespace

// The cases fit a step of 1, 2 or 5 times a power of ten, the smallest that reaches the largest
// count in at most ten steps, with the top rounded up to a multiple of it. For 21, step 2 would
// need eleven steps to reach 22, so step 5 gives 25. Zero still gives a top of 1, so the scale
// never has zero height.
TEST(StatisticsPage, CountScaleHasAtMostTenSteps) {
    const struct {
        int largest, top, step;
    } cases[] = {
        {0, 1, 1},
        {1, 1, 1},
        {7, 7, 1},
        {10, 10, 1},
        {11, 12, 2},
        {17, 18, 2},
        {21, 25, 5},
        {50, 50, 5},
        {51, 60, 10},
        {99, 100, 10},
        {101, 120, 20},
        {950, 1000, 100},
        {365000, 400000, 50000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.largest);
        const CountScale scale = ChooseCountScale(c.largest);
        EXPECT_EQ(scale.Top, c.top);
        EXPECT_EQ(scale.Step, c.step);
        // Beyond the listed values, every case must also keep the two bounds the scale promises.
        EXPECT_LE(scale.Top / scale.Step, 10);
        EXPECT_GE(scale.Top, c.largest);
    }
}

TEST(StatisticsPage, BarsStackPassedFailedAndNotJudged) {
    const StationStatistics stats = TwoWeeks();
    // The scale for 17 has top 18 and step 2, and each share is a count divided by that top, not
    // by the group's own tests: 10 passed gives 10/18.
    const std::vector<StackedBar> bars = StatisticsBars(stats, ChooseCountScale(17));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].Passed, 10.0 / 18);
    EXPECT_DOUBLE_EQ(bars[0].Failed, 5.0 / 18);
    EXPECT_DOUBLE_EQ(bars[0].NotJudged, 2.0 / 18);
    EXPECT_DOUBLE_EQ(bars[1].Passed, 4.0 / 18);
    EXPECT_DOUBLE_EQ(bars[1].Failed, 0.0);
    // Week labels read W and the week number, days read day and month with trailing dots, and
    // months read month and two-digit year.
    EXPECT_EQ(GroupLabel(stats.Groups[1], StatisticsGrouping::Week), QStringLiteral("W11"));
    EXPECT_EQ(GroupLabel(stats.Groups[0], StatisticsGrouping::Day), QStringLiteral("02.03."));
    EXPECT_EQ(GroupLabel(stats.Groups[0], StatisticsGrouping::Month), QStringLiteral("03/26"));
}

TEST(StatisticsPage, DrawnOnOneA4PageWithTheTextsOfTheLanguage) {
    const StationStatistics stats = TwoWeeks();
    // The page is drawn once per language, so every text looked up below must be the one that
    // language supplies.
    for (const int language : {1, 2}) {
        SCOPED_TRACE(language);
        auto state = MakeTestState(CountryVariant::EU, language);
        // Padded with blanks so the check further down proves the page prints the company line
        // trimmed.
        state->CompanyLines[0] = QStringLiteral("  Prüfstelle Muster  ");
        const int dpi = 300;
        // A4 in printer pixels, truncated by int: 21 / 2.54 × 300 gives 2480 wide and 29.7 / 2.54
        // × 300 gives 3507 tall.
        const PrinterInfo a4{int(21.0 / 2.54 * dpi), int(29.7 / 2.54 * dpi), dpi, dpi};
        RecordingCanvas canvas(dpi);
        ReportPage page;
        // The page has to be begun on the canvas before DrawStatisticsPage can draw into it.
        page.BeginPage(false, 0, canvas, a4, state->ProgramFolder);
        DrawStatisticsPage(page, *state, stats);

        for (const LangRow row : {txtStatsTitle, txtStatsFailuresByCause, txtStatsCauseFront,
                                  txtStatsCauseOverall, txtStatsTopMakes, txtStatsRetestDays})
            EXPECT_TRUE(canvas.findText(state->Text(row))) << state->Text(row).toStdString();
        EXPECT_TRUE(canvas.findText(QStringLiteral("Prüfstelle Muster")));
        // The period line joins the language's label with From and To written as day, month and
        // two-digit year, separated by an en dash.
        EXPECT_TRUE(canvas.findText(
            QStringLiteral("%1: 02.03.26 – 15.03.26").arg(state->Text(txtStatsPeriod))));
        EXPECT_TRUE(canvas.findText(QStringLiteral("VOLKSWAGEN")));
        EXPECT_TRUE(canvas.findText(QStringLiteral("W10")));
        // Front axle: 3 of the 5 failed tests.
        EXPECT_TRUE(canvas.findText(QStringLiteral("60,0 %")));
        // The first week's bar: passed, failed, not judged stacked in the charts' colours, their
        // heights in the shares of the scale's top (18).
        std::vector<const RecordedRect *> green, red, grey;
        // Rectangles are sorted by exact fill colour; any rectangle in another colour is ignored.
        for (const RecordedRect &rect : canvas.rects()) {
            if (rect.fill == PassedColour())
                green.push_back(&rect);
            else if (rect.fill == FailedColour())
                red.push_back(&rect);
            else if (rect.fill == NotJudgedColour())
                grey.push_back(&rect);
        }
        // The bars and the legend's swatches.
        ASSERT_EQ(green.size(), 3u);
        ASSERT_EQ(red.size(), 2u);
        ASSERT_EQ(grey.size(), 2u);
        // Index 0 of each list is the legend swatch, recorded before the bars, and index 1 is the
        // first week's segment. This holds only while the legend is drawn first.
        const RecordedRect &passed = *green[1];
        const RecordedRect &failed = *red[1];
        const RecordedRect &notJudged = *grey[1];
        // Screen y grows downwards, so a segment stacked on another has its bottom at the other's
        // top: failed sits on passed, not judged on failed.
        EXPECT_EQ(failed.bottom, passed.top);
        EXPECT_EQ(notJudged.bottom, failed.top);
        // Pixels per test come from the 10-test passed segment. The 5 failed tests and the second
        // week's 4 passed tests must match within 2 pixels to allow for rounding.
        const double perTest = (passed.bottom - passed.top) / 10.0;
        EXPECT_NEAR(failed.bottom - failed.top, 5 * perTest, 2);
        EXPECT_NEAR(green[2]->bottom - green[2]->top, 4 * perTest, 2);
        // Everything on the page.
        for (const RecordedText &text : canvas.texts()) {
            // Every text must end strictly inside the page width and height computed above.
            EXPECT_LT(text.y + text.height, a4.PageHeight) << text.text.toStdString();
            EXPECT_LT(text.x + text.width, a4.PageWidth) << text.text.toStdString();
        }
    }
}
