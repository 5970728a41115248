// Counting a period's tests from the kept judgements: three grouped reads, summed up here.
#include "statistics/stationstatistics.h"

#include "base/error.h"
#include "settings/say.h"
#include "statistics/keptresults.h"
#include "store/database.h"
#include "store/fieldvalue.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace {

// Tests judged again per transaction while the statistics wait for them.
constexpr size_t JudgedPerStep = 200;

// The same ISO form binds the period's bounds in both queries and keys a day group, so a day
// group's key equals the text bound for that day.
QString IsoDate(const QDate &day) {
    return day.toString(Qt::ISODate);
}

// Adds one grouped row of `tests` tests to counts. The verdict picks the bucket, and only a failed
// verdict spreads its tests over the causes whose bits are set. For example, Failed with causes
// 0b101 and tests 3 adds 3 to Tests, Failed, Causes[0] and Causes[2]. A verdict matching no case
// adds to Tests alone.
void AddVerdict(StatisticsCounts &counts, int verdict, int causes, int tests) {
    counts.Tests += tests;
    switch (HistoryVerdict(verdict)) {
    case HistoryVerdict::Passed:
        counts.Passed += tests;
        break;
    case HistoryVerdict::Failed:
        counts.Failed += tests;
        for (int bit = 0; bit < FailureCauseCount; ++bit)
            if (causes & (1 << bit))
                counts.Causes[size_t(bit)] += tests;
        break;
    case HistoryVerdict::NotJudged:
        counts.NotJudged += tests;
        break;
    }
}

// Re-tests of one kind: days after the test repeated, whether that one failed, whether the
// re-test passed.
void AddRetests(StatisticsCounts &counts, int days, int earlier, int later, int tests) {
    // The day sum is weighted by the row's count, so that AverageRetestDays is per re-test: a row
    // of 4 re-tests after 3 days adds 12.
    counts.Retests += tests;
    counts.RetestDaysSum += days * tests;
    if (HistoryVerdict(earlier) == HistoryVerdict::Failed)
        counts.RetestsAfterFailure += tests;
    if (HistoryVerdict(later) == HistoryVerdict::Passed)
        counts.RetestsPassed += tests;
}

// The groups of the period's days, every one in order; keyed by their first day.
std::vector<StatisticsGroup> TimeGroups(StatisticsGrouping grouping, const QDate &from,
                                        const QDate &to) {
    // Each step takes the group holding `day`, clips it to the period and goes on from the day
    // after it. For example, weeks from Wed 2026-03-04 to Tue 2026-03-17 give 03-04..03-08,
    // 03-09..03-15 and 03-16..03-17. Only called for day, week and month groupings.
    std::vector<StatisticsGroup> groups;
    for (QDate day = from; day <= to;) {
        StatisticsGroup group = GroupOfDay(grouping, day);
        group.First = std::max(group.First, from);
        group.Last = std::min(group.Last, to);
        day = group.Last.addDays(1);
        groups.push_back(std::move(group));
    }
    return groups;
}

// Most tests first, then by key ascending, so groups with equal counts keep a fixed order.
bool ByTests(const StatisticsGroup &a, const StatisticsGroup &b) {
    if (a.Counts.Tests != b.Counts.Tests)
        return a.Counts.Tests > b.Counts.Tests;
    return a.Key < b.Key;
}

// The two reads of a period, each grouped by day and make: the verdicts and causes, and the
// re-tests with the verdicts of the tests they repeat. Both come from the index on the date (the
// re-tests besides read the verdict of the test each repeats).
class Counter {
public:
    Counter(KovaDatabase &database, const QDate &from, const QDate &to, int retestDays)
        : m_database(database), m_from(from), m_to(to), m_retestDays(retestDays) {}

    // Reads one row per day, make, verdict and cause mask, with the number of tests sharing them,
    // and passes the columns to `add` in that order.
    void countTests(const std::function<void(const QDate &, const QString &, int, int, int)> &add) {
        QSqlQuery query = m_database.prepare(
            QStringLiteral("SELECT Datum, Fabrikat, Ergebnis, Fehler, COUNT(*) FROM Beurteilungen "
                           "WHERE Datum >= :From AND Datum <= :To GROUP BY Datum, Fabrikat, "
                           "Ergebnis, Fehler"),
            true);
        bindPeriod(query);
        m_database.exec(query);
        while (query.next())
            add(ValueAsDate(query.value(0)), ValueAsText(query.value(1)),
                ValueAsInt(query.value(2)), ValueAsInt(query.value(3)), ValueAsInt(query.value(4)));
    }

    // A re-test: stored no more than retestDays x 24 hours after the test it repeats.
    void countRetests(
        const std::function<void(const QDate &, const QString &, int, int, int, int)> &add) {
        // Joins each kept row in the period to the kept row of its Vorgaenger. Abstand is compared
        // in seconds (a window of 30 days bounds it at 2 592 000), and rows with a negative
        // Abstand are left out. Rows are grouped by day, make, AbstandTage and both verdicts.
        QSqlQuery query = m_database.prepare(
            QStringLiteral(
                "SELECT b.Datum, b.Fabrikat, b.AbstandTage, p.Ergebnis, b.Ergebnis, COUNT(*) FROM "
                "Beurteilungen b JOIN Beurteilungen p ON p.Id = b.Vorgaenger WHERE b.Datum >= "
                ":From AND b.Datum <= :To AND b.Abstand >= 0 AND b.Abstand <= :Seconds GROUP BY "
                "b.Datum, b.Fabrikat, b.AbstandTage, p.Ergebnis, b.Ergebnis"),
            true);
        bindPeriod(query);
        query.bindValue(QStringLiteral(":Seconds"), m_retestDays * 86400);
        m_database.exec(query);
        while (query.next())
            add(ValueAsDate(query.value(0)), ValueAsText(query.value(1)),
                ValueAsInt(query.value(2)), ValueAsInt(query.value(3)), ValueAsInt(query.value(4)),
                ValueAsInt(query.value(5)));
    }

private:
    // Both reads bind the same period, so a re-test and the tests of its day fall into the same
    // groups.
    void bindPeriod(QSqlQuery &query) {
        query.bindValue(QStringLiteral(":From"), IsoDate(m_from));
        query.bindValue(QStringLiteral(":To"), IsoDate(m_to));
    }

    KovaDatabase &m_database;
    QDate m_from;
    QDate m_to;
    int m_retestDays;
};

} // namespace

// Not-judged tests are left out of the divisor: 3 failed, 7 passed and 5 not judged give 0.3.
double StatisticsCounts::FailureRate() const {
    const int judged = Passed + Failed;
    return judged > 0 ? double(Failed) / judged : 0.0;
}

double StatisticsCounts::AverageRetestDays() const {
    return Retests > 0 ? double(RetestDaysSum) / Retests : 0.0;
}

// Sums the groups into StationStatistics::Total field by field, the cause counts index by index.
void StatisticsCounts::add(const StatisticsCounts &other) {
    Tests += other.Tests;
    Passed += other.Passed;
    Failed += other.Failed;
    NotJudged += other.NotJudged;
    for (size_t i = 0; i < Causes.size(); ++i)
        Causes[i] += other.Causes[i];
    Retests += other.Retests;
    RetestsAfterFailure += other.RetestsAfterFailure;
    RetestsPassed += other.RetestsPassed;
    RetestDaysSum += other.RetestDaysSum;
}

// Week and month take their bounds from GroupOfDay. Year, and any value matching no case, falls
// through to 1 January to 31 December of the day's year.
std::pair<QDate, QDate> SpanOf(StatisticsSpan span, const QDate &day) {
    switch (span) {
    case StatisticsSpan::Today:
        return {day, day};
    case StatisticsSpan::Week: {
        const StatisticsGroup week = GroupOfDay(StatisticsGrouping::Week, day);
        return {week.First, week.Last};
    }
    case StatisticsSpan::Month: {
        const StatisticsGroup month = GroupOfDay(StatisticsGrouping::Month, day);
        return {month.First, month.Last};
    }
    case StatisticsSpan::Year:
        break;
    }
    return {QDate(day.year(), 1, 1), QDate(day.year(), 12, 31)};
}

// By make, the group keeps an empty key and default dates.
StatisticsGroup GroupOfDay(StatisticsGrouping grouping, const QDate &day) {
    StatisticsGroup group;
    switch (grouping) {
    case StatisticsGrouping::Day:
        group.First = group.Last = day;
        group.Key = IsoDate(day);
        break;
    case StatisticsGrouping::Week: {
        int weekYear = 0;
        const int week = day.weekNumber(&weekYear);
        // Qt numbers Monday 1 to Sunday 7, so this steps back to the Monday. The key uses the ISO
        // week-year, which can differ from the day's year: 2024-12-30 gives 2025-W01.
        group.First = day.addDays(1 - day.dayOfWeek());
        group.Last = group.First.addDays(6);
        group.Key = QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
        break;
    }
    case StatisticsGrouping::Month:
        group.First = QDate(day.year(), day.month(), 1);
        // The first of the next month minus one day: 2024-02-01 gives 2024-02-29.
        group.Last = group.First.addMonths(1).addDays(-1);
        group.Key = group.First.toString(QStringLiteral("yyyy-MM"));
        break;
    case StatisticsGrouping::Make:
        break;
    }
    return group;
}

StationStatistics ComputeStatistics(KeptResults &kept, const QDate &from, const QDate &to,
                                    StatisticsGrouping grouping,
                                    const std::function<void(int done, int of)> &progress) {
    if (!from.isValid() || !to.isValid() || to < from)
        throw KovaError(Say(txtStatsNotAPeriod, IsoDate(from), IsoDate(to)));
    if (!kept.available())
        throw KovaError(Say(txtStatsReadOnlyDatabase, kept.database().location()));
    StationStatistics stats;
    stats.From = from;
    stats.To = to;
    stats.Grouping = grouping;

    // The judgements that do not hold are made again first, the re-tests' earlier tests included.
    const std::vector<int32_t> stale = kept.staleIds(from.addDays(-stats.RetestDays), to);
    // Judges in batches of JudgedPerStep, telling progress before each batch. With 450 stale
    // tests, progress goes (0,450), (200,450), (400,450), then (450,450) after the loop. An
    // exception from progress or judging leaves this function.
    for (size_t first = 0; first < stale.size(); first += JudgedPerStep) {
        if (progress)
            progress(int(first), int(stale.size()));
        const auto begin = stale.begin() + long(first);
        kept.judgeAndKeep({begin, begin + long(std::min(JudgedPerStep, stale.size() - first))});
    }
    if (progress && !stale.empty())
        progress(int(stale.size()), int(stale.size()));
    stats.JudgedAgain = int(stale.size());
    // A second read still finding stale rows means the judging was not kept. Counting the kept
    // rows would then miss those tests, so the function stops.
    if (!stale.empty() && !kept.staleIds(from.addDays(-stats.RetestDays), to).empty())
        throw KovaError(QStringLiteral("The database %1 is read-only: the judgements of %2 tests "
                                       "that the statistics need cannot be kept")
                            .arg(kept.database().location())
                            .arg(stale.size()));

    Counter counter(kept.database(), from, to, stats.RetestDays);
    // One slot per day from 0 to RetestDays inclusive, hence the added one.
    stats.RetestsByDays.assign(size_t(stats.RetestDays) + 1, 0);
    const bool byMake = grouping == StatisticsGrouping::Make;
    std::map<QString, StatisticsGroup> makes;
    // operator[] creates a make's group on its first row; the key is set on every call so a new
    // group carries its make.
    const auto makeGroup = [&makes](const QString &make) -> StatisticsGroup & {
        StatisticsGroup &group = makes[make];
        group.Key = make;
        return group;
    };
    // By make, Groups stays empty here and is filled from `makes` after counting.
    if (!byMake)
        stats.Groups = TimeGroups(grouping, from, to);
    // The group of a day (by bisection: the groups are in order and cover every day), or of a
    // make.
    const auto groupOf = [&](const QDate &day, const QString &make) -> StatisticsGroup * {
        if (byMake)
            return &makeGroup(make);
        if (!day.isValid() || day < from || day > to)
            return nullptr;
        const auto it =
            std::upper_bound(stats.Groups.begin(), stats.Groups.end(), day,
                             [](const QDate &d, const StatisticsGroup &g) { return d < g.First; });
        return it == stats.Groups.begin() ? nullptr : &*(it - 1);
    };
    counter.countTests(
        [&](const QDate &day, const QString &make, int verdict, int causes, int tests) {
            if (StatisticsGroup *group = groupOf(day, make))
                AddVerdict(group->Counts, verdict, causes, tests);
            // For time groupings each row is also tallied by make, so TopMakes exists whatever the
            // grouping.
            if (!byMake)
                AddVerdict(makeGroup(make).Counts, verdict, causes, tests);
        });
    counter.countRetests(
        [&](const QDate &day, const QString &make, int days, int earlier, int later, int tests) {
            if (StatisticsGroup *group = groupOf(day, make))
                AddRetests(group->Counts, days, earlier, later, tests);
            if (!byMake)
                AddRetests(makeGroup(make).Counts, days, earlier, later, tests);
            // Day counts outside 0..RetestDays are clamped into the first or last slot.
            stats.RetestsByDays[size_t(std::clamp(days, 0, stats.RetestDays))] += tests;
        });

    // The map yields makes in key order; ByTests then puts most tests first.
    std::vector<StatisticsGroup> byTests;
    for (auto &[make, group] : makes)
        byTests.push_back(group);
    std::sort(byTests.begin(), byTests.end(), ByTests);
    if (byMake)
        stats.Groups = byTests;
    // Total is summed from Groups. The time groups cover every day of the period, and the make
    // groups cover every make.
    for (const StatisticsGroup &group : stats.Groups)
        stats.Total.add(group.Counts);
    // TopMakes keeps at most the ten first after sorting.
    byTests.resize(std::min<size_t>(byTests.size(), 10));
    stats.TopMakes = byTests;
    return stats;
}
