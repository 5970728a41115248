// Counting a period's tests from the kept judgements: three grouped reads, summed up here.
#include "statistics/stationstatistics.h"

#include "base/error.h"
#include "statistics/keptresults.h"
#include "store/database.h"
#include "store/fieldvalue.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace {

// Tests judged again per transaction while the statistics wait for them.
constexpr size_t JudgedPerStep = 200;

QString IsoDate(const QDate &day) {
    return day.toString(Qt::ISODate);
}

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

bool ByTests(const StatisticsGroup &a, const StatisticsGroup &b) {
    if (a.Counts.Tests != b.Counts.Tests)
        return a.Counts.Tests > b.Counts.Tests;
    return a.Key < b.Key;
}

class Counter {
public:
    Counter(KovaDatabase &database, const QDate &from, const QDate &to, int retestDays)
        : m_database(database), m_from(from), m_to(to), m_retestDays(retestDays) {}

    // Verdicts and causes per day, from the index on the date alone.
    void countDays(const std::function<void(const QDate &, int, int, int)> &add) {
        QSqlQuery query = m_database.prepare(
            QStringLiteral("SELECT Datum, Ergebnis, Fehler, COUNT(*) FROM Beurteilungen WHERE "
                           "Datum >= :From AND Datum <= :To GROUP BY Datum, Ergebnis, Fehler"),
            true);
        bindPeriod(query);
        m_database.exec(query);
        while (query.next())
            add(ValueAsDate(query.value(0)), ValueAsInt(query.value(1)), ValueAsInt(query.value(2)),
                ValueAsInt(query.value(3)));
    }

    // Verdicts and causes per make: the vehicles' counts first, then their makes.
    void countMakes(const std::function<void(const QString &, int, int, int)> &add) {
        QSqlQuery query = m_database.prepare(
            QStringLiteral(
                "SELECT COALESCE(k.Fabrikat, ''), g.Ergebnis, g.Fehler, SUM(g.n) FROM (SELECT "
                "Kennzeichen, Ergebnis, Fehler, COUNT(*) AS n FROM Beurteilungen WHERE Datum >= "
                ":From AND Datum <= :To GROUP BY Kennzeichen, Ergebnis, Fehler) g LEFT JOIN Kfz k "
                "ON k.Kennzeichen = g.Kennzeichen GROUP BY COALESCE(k.Fabrikat, ''), g.Ergebnis, "
                "g.Fehler"),
            true);
        bindPeriod(query);
        m_database.exec(query);
        while (query.next())
            add(ValueAsText(query.value(0)), ValueAsInt(query.value(1)), ValueAsInt(query.value(2)),
                ValueAsInt(query.value(3)));
    }

    // The period's re-tests: each test of a registration after the one with the next lower Id,
    // when stored no more than retestDays x 24 hours after it. The tests before the period that
    // one of its tests may repeat are read with it. byMake: grouped by the re-test's make, else
    // by its day.
    void countRetests(bool byMake,
                      const std::function<void(const QVariant &, int, int, int, int)> &add) {
        const QString key =
            byMake ? QStringLiteral("COALESCE(k.Fabrikat, '')") : QStringLiteral("t.Datum");
        const QString join =
            byMake ? QStringLiteral(" LEFT JOIN Kfz k ON k.Kennzeichen = t.Kennzeichen")
                   : QString();
        QSqlQuery query = m_database.prepare(
            QStringLiteral(
                "SELECT %1, t.Tag - t.pt, t.pe, t.Ergebnis, COUNT(*) FROM (SELECT Kennzeichen, "
                "Datum, Tag, Sekunde, Ergebnis, LAG(Tag) OVER w AS pt, LAG(Sekunde) OVER w AS ps, "
                "LAG(Ergebnis) OVER w AS pe FROM Beurteilungen WHERE Datum >= :Early AND Datum <= "
                ":To AND Kennzeichen <> '' WINDOW w AS (PARTITION BY Kennzeichen ORDER BY Id)) t%2 "
                "WHERE t.Datum >= :From AND t.Tag - t.pt BETWEEN 0 AND :Days AND CAST(t.Tag - "
                "t.pt AS BIGINT) * 86400 + t.Sekunde - t.ps BETWEEN 0 AND :Seconds GROUP BY %1, "
                "t.Tag - t.pt, t.pe, t.Ergebnis")
                .arg(key, join),
            true);
        bindPeriod(query);
        query.bindValue(QStringLiteral(":Early"), IsoDate(m_from.addDays(-m_retestDays)));
        query.bindValue(QStringLiteral(":Days"), m_retestDays);
        query.bindValue(QStringLiteral(":Seconds"), m_retestDays * 86400);
        m_database.exec(query);
        while (query.next())
            add(query.value(0), ValueAsInt(query.value(1)), ValueAsInt(query.value(2)),
                ValueAsInt(query.value(3)), ValueAsInt(query.value(4)));
    }

private:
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

double StatisticsCounts::FailureRate() const {
    const int judged = Passed + Failed;
    return judged > 0 ? double(Failed) / judged : 0.0;
}

double StatisticsCounts::AverageRetestDays() const {
    return Retests > 0 ? double(RetestDaysSum) / Retests : 0.0;
}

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
        group.First = day.addDays(1 - day.dayOfWeek());
        group.Last = group.First.addDays(6);
        group.Key = QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
        break;
    }
    case StatisticsGrouping::Month:
        group.First = QDate(day.year(), day.month(), 1);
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
        throw KovaError(QStringLiteral("The period from %1 to %2 is not a period")
                            .arg(IsoDate(from), IsoDate(to)));
    if (!kept.available())
        throw KovaError(QStringLiteral("The database %1 is read-only and has no kept judgements: "
                                       "its statistics cannot be counted")
                            .arg(kept.database().location()));
    StationStatistics stats;
    stats.From = from;
    stats.To = to;
    stats.Grouping = grouping;

    // The judgements that do not hold are made again first, the re-tests' earlier tests included.
    const std::vector<int32_t> stale = kept.staleIds(from.addDays(-stats.RetestDays), to);
    for (size_t first = 0; first < stale.size(); first += JudgedPerStep) {
        if (progress)
            progress(int(first), int(stale.size()));
        const auto begin = stale.begin() + long(first);
        kept.judgeAndKeep({begin, begin + long(std::min(JudgedPerStep, stale.size() - first))});
    }
    if (progress && !stale.empty())
        progress(int(stale.size()), int(stale.size()));
    stats.JudgedAgain = int(stale.size());
    if (!stale.empty() && !kept.staleIds(from.addDays(-stats.RetestDays), to).empty())
        throw KovaError(QStringLiteral("The database %1 is read-only: the judgements of %2 tests "
                                       "that the statistics need cannot be kept")
                            .arg(kept.database().location())
                            .arg(stale.size()));

    Counter counter(kept.database(), from, to, stats.RetestDays);
    stats.RetestsByDays.assign(size_t(stats.RetestDays) + 1, 0);
    const bool byMake = grouping == StatisticsGrouping::Make;
    std::map<QString, StatisticsGroup> makes;
    const auto makeGroup = [&makes](const QString &make) -> StatisticsGroup & {
        StatisticsGroup &group = makes[make];
        group.Key = make;
        return group;
    };
    counter.countMakes([&](const QString &make, int verdict, int causes, int tests) {
        AddVerdict(makeGroup(make).Counts, verdict, causes, tests);
    });

    if (byMake) {
        counter.countRetests(
            true, [&](const QVariant &make, int days, int earlier, int later, int tests) {
                AddRetests(makeGroup(ValueAsText(make)).Counts, days, earlier, later, tests);
                stats.RetestsByDays[size_t(std::clamp(days, 0, stats.RetestDays))] += tests;
            });
    } else {
        stats.Groups = TimeGroups(grouping, from, to);
        const auto groupOf = [&stats, from](const QDate &day) -> StatisticsGroup * {
            if (!day.isValid() || day < from || day > stats.To)
                return nullptr;
            // Groups are in order and cover every day: found by bisection.
            const auto it = std::upper_bound(
                stats.Groups.begin(), stats.Groups.end(), day,
                [](const QDate &d, const StatisticsGroup &g) { return d < g.First; });
            return it == stats.Groups.begin() ? nullptr : &*(it - 1);
        };
        counter.countDays([&](const QDate &day, int verdict, int causes, int tests) {
            if (StatisticsGroup *group = groupOf(day))
                AddVerdict(group->Counts, verdict, causes, tests);
        });
        counter.countRetests(
            false, [&](const QVariant &day, int days, int earlier, int later, int tests) {
                if (StatisticsGroup *group = groupOf(ValueAsDate(day)))
                    AddRetests(group->Counts, days, earlier, later, tests);
                stats.RetestsByDays[size_t(std::clamp(days, 0, stats.RetestDays))] += tests;
            });
    }

    std::vector<StatisticsGroup> byTests;
    for (auto &[make, group] : makes)
        byTests.push_back(group);
    std::sort(byTests.begin(), byTests.end(), ByTests);
    if (byMake)
        stats.Groups = byTests;
    for (const StatisticsGroup &group : stats.Groups)
        stats.Total.add(group.Counts);
    if (!byMake) {
        // The make counts carry no re-tests here; the total has them from the days.
        for (StatisticsGroup &group : byTests)
            group.Counts.Retests = group.Counts.RetestsAfterFailure = group.Counts.RetestsPassed =
                group.Counts.RetestDaysSum = 0;
    }
    byTests.resize(std::min<size_t>(byTests.size(), 10));
    stats.TopMakes = byTests;
    return stats;
}
