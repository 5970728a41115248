// The statistics of a small station counted by hand, on both drivers: verdicts, failures by cause,
// tests not judged, makes, and re-tests inside and outside the period and its re-test window.
#include "statistics/keptresults.h"
#include "statistics/stationstatistics.h"
#include "statsfixture.h"
#include "testdatabase.h"
#include "teststate.h"

#include <gtest/gtest.h>

namespace {

// Counts as the cases write them: tests, passed, failed, not judged; failed by front, rear and
// parking difference, service and parking deceleration, Polish verdict; re-tests, after a
// failure, passed, days summed.
struct Expected {
    const char *key;
    int tests, passed, failed, notJudged;
    std::array<int, FailureCauseCount> causes;
    int retests, afterFailure, retestsPassed, daysSum;
};

void ExpectCounts(const StatisticsCounts &c, const Expected &e) {
    SCOPED_TRACE(e.key);
    EXPECT_EQ(c.Tests, e.tests);
    EXPECT_EQ(c.Passed, e.passed);
    EXPECT_EQ(c.Failed, e.failed);
    EXPECT_EQ(c.NotJudged, e.notJudged);
    EXPECT_EQ(c.Causes, e.causes);
    EXPECT_EQ(c.Retests, e.retests);
    EXPECT_EQ(c.RetestsAfterFailure, e.afterFailure);
    EXPECT_EQ(c.RetestsPassed, e.retestsPassed);
    EXPECT_EQ(c.RetestDaysSum, e.daysSum);
}

const Expected MarchTotal{"total", 8, 2, 4, 2, {3, 0, 0, 1, 1, 0}, 4, 2, 2, 10 + 0 + 21 + 30};

class StationStatisticsTest : public testing::TestWithParam<std::string> {
protected:
    TestDatabase testDb{GetParam()};
    std::unique_ptr<KovaDatabase> database = testDb.open();
    std::unique_ptr<AppState> state = MakeTestState();

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        StoreStation(*database);
    }

    StationStatistics march(StatisticsGrouping grouping, KeptResults &kept) {
        return ComputeStatistics(kept, QDate(2026, 3, 1), QDate(2026, 3, 31), grouping);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Drivers, StationStatisticsTest, testing::ValuesIn(TestDrivers()),
                         DriverName);

TEST_P(StationStatisticsTest, AMonthCountedByWeek) {
    KeptResults kept(*database, *state);
    std::vector<std::pair<int, int>> progress;
    const StationStatistics stats =
        ComputeStatistics(kept, QDate(2026, 3, 1), QDate(2026, 3, 31), StatisticsGrouping::Week,
                          [&progress](int done, int of) { progress.emplace_back(done, of); });
    // Nothing was judged before: the period's tests and those of the 30 days before it (A 1,
    // E 5 and F 6 in February) are judged first.
    EXPECT_EQ(stats.JudgedAgain, 11);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(11, 11));
    EXPECT_TRUE(kept.staleIds(QDate(2026, 1, 30), QDate(2026, 3, 31)).empty());

    ExpectCounts(stats.Total, MarchTotal);
    const Expected weeks[] = {
        {"2026-W09", 0, 0, 0, 0, {}, 0, 0, 0, 0},
        {"2026-W10", 3, 2, 1, 0, {1, 0, 0, 0, 0, 0}, 2, 2, 2, 10},
        {"2026-W11", 2, 0, 1, 1, {1, 0, 0, 0, 0, 0}, 0, 0, 0, 0},
        {"2026-W12", 1, 0, 1, 0, {0, 0, 0, 1, 1, 0}, 0, 0, 0, 0},
        {"2026-W13", 0, 0, 0, 0, {}, 0, 0, 0, 0},
        {"2026-W14", 2, 0, 1, 1, {1, 0, 0, 0, 0, 0}, 2, 0, 0, 51},
    };
    ASSERT_EQ(stats.Groups.size(), std::size(weeks));
    for (size_t i = 0; i < std::size(weeks); ++i) {
        EXPECT_EQ(stats.Groups[i].Key, QLatin1String(weeks[i].key));
        ExpectCounts(stats.Groups[i].Counts, weeks[i]);
    }
    // The weeks at the ends are cut to the period.
    EXPECT_EQ(stats.Groups.front().First, QDate(2026, 3, 1));
    EXPECT_EQ(stats.Groups.front().Last, QDate(2026, 3, 1));
    EXPECT_EQ(stats.Groups[1].First, QDate(2026, 3, 2));
    EXPECT_EQ(stats.Groups.back().Last, QDate(2026, 3, 31));
    std::vector<int> byDays(31, 0);
    byDays[0] = byDays[10] = byDays[21] = byDays[30] = 1;
    EXPECT_EQ(stats.RetestsByDays, byDays);
    EXPECT_DOUBLE_EQ(stats.Total.AverageRetestDays(), 61.0 / 4);
    EXPECT_DOUBLE_EQ(stats.Total.FailureRate(), 4.0 / 6);

    // Counted again, nothing is judged again and the figures stay.
    const StationStatistics again = march(StatisticsGrouping::Month, kept);
    EXPECT_EQ(again.JudgedAgain, 0);
    ASSERT_EQ(again.Groups.size(), 1u);
    EXPECT_EQ(again.Groups[0].Key, QStringLiteral("2026-03"));
    ExpectCounts(again.Groups[0].Counts, MarchTotal);
    ExpectCounts(again.Total, MarchTotal);
    // By day: every day of the month, the 5th with its two tests.
    const StationStatistics days = march(StatisticsGrouping::Day, kept);
    ASSERT_EQ(days.Groups.size(), 31u);
    ExpectCounts(days.Groups[4].Counts, {"2026-03-05", 2, 1, 1, 0, {1, 0, 0, 0, 0, 0}, 1, 1, 1, 0});
    ExpectCounts(days.Total, MarchTotal);
}

TEST_P(StationStatisticsTest, MakesAndTheirFailureRates) {
    KeptResults kept(*database, *state);
    const StationStatistics stats = march(StatisticsGrouping::Make, kept);
    ExpectCounts(stats.Total, MarchTotal);
    // Most tests first, then by name; D 4 has no vehicle row: no make.
    const Expected makes[] = {
        {"Opel", 3, 0, 1, 2, {0, 0, 0, 1, 1, 0}, 1, 0, 0, 21},
        {"VW", 3, 2, 1, 0, {1, 0, 0, 0, 0, 0}, 2, 2, 2, 10},
        {"", 1, 0, 1, 0, {1, 0, 0, 0, 0, 0}, 0, 0, 0, 0},
        {"Skoda", 1, 0, 1, 0, {1, 0, 0, 0, 0, 0}, 1, 0, 0, 30},
    };
    ASSERT_EQ(stats.Groups.size(), std::size(makes));
    ASSERT_EQ(stats.TopMakes.size(), std::size(makes));
    for (size_t i = 0; i < std::size(makes); ++i) {
        EXPECT_EQ(stats.Groups[i].Key, QLatin1String(makes[i].key));
        ExpectCounts(stats.Groups[i].Counts, makes[i]);
        EXPECT_EQ(stats.TopMakes[i].Key, QLatin1String(makes[i].key));
    }
    EXPECT_DOUBLE_EQ(stats.Groups[1].Counts.FailureRate(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(stats.Groups[0].Counts.FailureRate(), 1.0);
    // Counted by time, the top makes carry the same tests.
    const StationStatistics monthly = march(StatisticsGrouping::Month, kept);
    ASSERT_EQ(monthly.TopMakes.size(), std::size(makes));
    EXPECT_EQ(monthly.TopMakes[1].Key, QStringLiteral("VW"));
    EXPECT_EQ(monthly.TopMakes[1].Counts.Failed, 1);
    EXPECT_EQ(monthly.TopMakes[1].Counts.Tests, 3);
}

TEST_P(StationStatisticsTest, PeriodsAndThePolishVerdict) {
    KeptResults kept(*database, *state);
    // A period that begins on a re-test's day still counts it; one that ends before the re-test
    // of B 2 in April leaves it out, one that takes in April counts it (28 days after 5 March).
    struct Case {
        QDate from, to;
        int tests, retests;
    } cases[] = {
        {QDate(2026, 3, 2), QDate(2026, 3, 2), 1, 1},
        {QDate(2026, 3, 31), QDate(2026, 3, 31), 1, 1},
        {QDate(2026, 4, 1), QDate(2026, 4, 30), 2, 1},
        {QDate(2026, 1, 1), QDate(2026, 12, 31), 14, 5},
        {QDate(2025, 1, 1), QDate(2025, 12, 31), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        const StationStatistics stats =
            ComputeStatistics(kept, c.from, c.to, StatisticsGrouping::Month);
        EXPECT_EQ(stats.Total.Tests, c.tests);
        EXPECT_EQ(stats.Total.Retests, c.retests);
    }
    EXPECT_THROW(
        ComputeStatistics(kept, QDate(2026, 3, 2), QDate(2026, 3, 1), StatisticsGrouping::Day),
        KovaError);

    // In the Polish variant a failed test with a weight is not admitted either; without a weight
    // (D 4) its verdict is "checked" and fails on its difference alone.
    auto polish = MakeTestState(CountryVariant::PL);
    KeptResults polishKept(*database, *polish);
    const StationStatistics stats = march(StatisticsGrouping::Month, polishKept);
    EXPECT_EQ(stats.JudgedAgain, 11);
    ExpectCounts(stats.Total, {"polish", 8, 2, 4, 2, {3, 0, 0, 1, 1, 3}, 4, 2, 2, 61});
}

TEST(StatisticsSpans, TodayWeekMonthYear) {
    const QDate thursday(2026, 1, 1);
    EXPECT_EQ(SpanOf(StatisticsSpan::Today, thursday), std::make_pair(thursday, thursday));
    EXPECT_EQ(SpanOf(StatisticsSpan::Week, thursday),
              std::make_pair(QDate(2025, 12, 29), QDate(2026, 1, 4)));
    EXPECT_EQ(SpanOf(StatisticsSpan::Month, QDate(2028, 2, 10)),
              std::make_pair(QDate(2028, 2, 1), QDate(2028, 2, 29)));
    EXPECT_EQ(SpanOf(StatisticsSpan::Year, thursday),
              std::make_pair(QDate(2026, 1, 1), QDate(2026, 12, 31)));
    // The first week of 2026 by ISO's count holds 1 January.
    EXPECT_EQ(GroupOfDay(StatisticsGrouping::Week, thursday).Key, QStringLiteral("2026-W01"));
    EXPECT_EQ(GroupOfDay(StatisticsGrouping::Week, QDate(2027, 1, 1)).Key,
              QStringLiteral("2026-W53"));
}
