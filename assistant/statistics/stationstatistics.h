// The statistics of a station over a period: how many tests, how many passed, failed and were not
// judged, what the failed ones failed on, which makes were tested most and how often they failed,
// and how many vehicles came back for a re-test and after how many days. Counted by the database
// from the kept judgements; tests whose judgement does not hold are judged again first.
#pragma once

#include "statistics/judging.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class KeptResults;

// What the tests of a period are counted by: the day, the week (Monday to Sunday), the month they
// were stored in, or the make of their vehicle.
enum class StatisticsGrouping { Day, Week, Month, Make };

// The counts of a group of tests. A re-test belongs to the group of the re-test, not of the test it
// repeats, and is counted whether or not that earlier test lies in the period.
struct StatisticsCounts {
    int Tests = 0;
    int Passed = 0;
    int Failed = 0;
    int NotJudged = 0;
    // Failed tests per cause, indexed by the cause's bit number (FailFrontDiff first); a test that
    // failed on two causes counts under both.
    std::array<int, FailureCauseCount> Causes{};
    int Retests = 0;
    int RetestsAfterFailure = 0; // the test repeated had failed
    int RetestsPassed = 0;       // the re-test passed
    int RetestDaysSum = 0;       // calendar days from the test repeated to the re-test, summed
    // Failed tests per judged test (0 without judged tests).
    double FailureRate() const;
    double AverageRetestDays() const;
    void add(const StatisticsCounts &other);
};

// One group: a day, week or month (First..Last, all of it inside the period) or a make.
struct StatisticsGroup {
    QString Key; // "2026-03-05", "2026-W10", "2026-03", or the make ("" for none)
    QDate First;
    QDate Last;
    StatisticsCounts Counts;
};

struct StationStatistics {
    QDate From;
    QDate To;
    StatisticsGrouping Grouping = StatisticsGrouping::Day;
    int RetestDays = RetestWindowDays;
    StatisticsCounts Total;
    // By day, week or month: every one of the period, in order, also those without tests. By
    // make: every make with tests, most tests first (then by name).
    std::vector<StatisticsGroup> Groups;
    // The ten makes with the most tests (then by name), whatever the grouping.
    std::vector<StatisticsGroup> TopMakes;
    // Re-tests by the calendar days after the test they repeat: index 0..RetestDays.
    std::vector<int> RetestsByDays;
    // Tests whose judgement was made again before counting (never judged, or judged with other
    // settings).
    int JudgedAgain = 0;
};

// The period's first and last day for "today", "this week", "this month", "this year" as of day.
enum class StatisticsSpan { Today, Week, Month, Year };
std::pair<QDate, QDate> SpanOf(StatisticsSpan span, const QDate &day);

// The group a day belongs to: its key and first and last day (by make: none).
StatisticsGroup GroupOfDay(StatisticsGrouping grouping, const QDate &day);

// Counts the tests stored from `from` to `to` (both included). Tests whose kept judgement does not
// hold are judged again and kept first, progress told as (done, of); the tests before `from` that
// a re-test may repeat are among them. Engine errors throw; so does a period that ends before it
// begins, and a database whose judgements cannot be kept (read-only and made before them, or
// with judgements to be made again).
StationStatistics ComputeStatistics(KeptResults &kept, const QDate &from, const QDate &to,
                                    StatisticsGrouping grouping,
                                    const std::function<void(int done, int of)> &progress = {});
