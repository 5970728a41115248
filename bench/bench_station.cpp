// The lists and the housekeeping of the main window on a station's whole history (the station of
// bench_mainwindow, 1,000,000 tests): the first page of the unprocessed list, the archive narrowed
// to one vehicle, and the housekeeping delete of 100 stale unprocessed tests among them.
//
//   KOVA_BENCH_STATION=DIR [KOVA_BENCH_SQL=DIR] bench_station [benchmark options]
//
// With KOVA_BENCH_SQL each piece of work is run once more after the figures and the statements it
// ran are written there, with their bound values written in (list.sql; search.sql, the searches of
// 200 different vehicles; housekeeping.sql), so that bench/run-all.sh can time the same SQL in the
// sqlite3 shell.
#include "app/listmodels.h"
#include "app/pagedlistmodel.h"
#include "app/testlistops.h"
#include "benchsupport.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int StaleTests = 100;
constexpr int SearchesRecorded = 200;
constexpr int Vehicles = 50000; // as bench_mainwindow builds the station

KovaDatabase &Database() {
    static std::unique_ptr<KovaDatabase> database = [] {
        const QString station = qEnvironmentVariable("KOVA_BENCH_STATION");
        if (station.isEmpty()) {
            std::fprintf(stderr, "bench_station: set KOVA_BENCH_STATION to a station folder\n");
            std::exit(2);
        }
        return std::make_unique<KovaDatabase>(station + QStringLiteral("/kovadb"));
    }();
    return *database;
}

QString Plate(int i) {
    return QStringLiteral("RO-MS %1").arg(i % Vehicles, 5, 10, QLatin1Char('0'));
}

// Reads every cell of the list's first page, as the grid shows them.
int ShowFirstPage(PagedListModel &model) {
    int cells = 0;
    const int rows = std::min(model.rowCount(), PagedListModel::PageRows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            cells += model.data(model.index(row, column)).isValid();
    return cells;
}

void ListFirstPage() {
    auto model = MakeUnprocessedModel(Database());
    model->setQuery(UnprocessedQuery());
    benchmark::DoNotOptimize(ShowFirstPage(*model));
}

void ArchiveSearch(int vehicle) {
    auto model = MakeArchiveModel(Database());
    model->setQuery(ArchiveQuery(Plate(vehicle)));
    benchmark::DoNotOptimize(ShowFirstPage(*model));
}

void AddStaleTests() {
    QSqlQuery insert = Database().prepare(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, Bearbeitet, "
                       "Druckdaten, Grafikdaten) SELECT 'STALE ' || i, '2001-01-01', '14:05:33', "
                       "'n', :print, :curves FROM n")
            .arg(StaleTests));
    insert.bindValue(QStringLiteral(":print"), BenchFixture("realistic-printdata.txt"));
    insert.bindValue(QStringLiteral(":curves"), BenchFixture("realistic-curvedata.txt"));
    Database().exec(insert);
}

int DeleteStale() {
    HousekeepingState state;
    return Housekeeping(Database(), 3, state).Deleted; // monthly: the station's own tests stay
}

void BM_UnprocessedFirstPage(benchmark::State &state) {
    for (auto _ : state)
        ListFirstPage();
}
BENCHMARK(BM_UnprocessedFirstPage)->Unit(benchmark::kMillisecond);

// The vehicles searched one after the other: spread over the whole table.
int NextVehicle(int vehicle) {
    return (vehicle * 7919 + 13) % Vehicles;
}

// The same SearchesRecorded vehicles over and over, as the shell replays them.
void BM_ArchiveSearch(benchmark::State &state) {
    int vehicle = 0;
    int searched = 0;
    for (auto _ : state) {
        if (searched++ % SearchesRecorded == 0)
            vehicle = 0;
        vehicle = NextVehicle(vehicle);
        ArchiveSearch(vehicle);
    }
}
BENCHMARK(BM_ArchiveSearch)->Unit(benchmark::kMillisecond);

void BM_HousekeepingDelete(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        AddStaleTests();
        state.ResumeTiming();
        if (DeleteStale() != StaleTests)
            state.SkipWithError("the stale tests were not deleted");
    }
}
BENCHMARK(BM_HousekeepingDelete)->Unit(benchmark::kMillisecond)->Iterations(5);

// A bound value as an SQL literal.
QString Literal(const QVariant &value) {
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return QLatin1Char('\'') +
               value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
}

// Runs work once and writes the statements it ran into file, one a line.
void Record(const QString &file, const std::function<void()> &work) {
    QStringList statements;
    Database().setStatementObserver([&statements](const QSqlQuery &query) {
        static const QRegularExpression placeholder(QStringLiteral(":[A-Za-z_]+"));
        QString text = query.lastQuery();
        QString written;
        qsizetype at = 0;
        for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
            written += text.mid(at, match.capturedStart() - at) +
                       Literal(query.boundValue(match.captured()));
            at = match.capturedEnd();
        }
        statements << written + text.mid(at) + QLatin1Char(';');
    });
    work();
    Database().setStatementObserver({});
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(statements.join('\n').toUtf8() + '\n') < 0)
        std::fprintf(stderr, "bench_station: cannot write %s\n", qPrintable(file));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QString sqlDir = qEnvironmentVariable("KOVA_BENCH_SQL");
    if (!sqlDir.isEmpty()) {
        QDir(sqlDir).mkpath(QStringLiteral("."));
        Record(sqlDir + QStringLiteral("/list.sql"), ListFirstPage);
        // The searches of as many different vehicles as the shell replays, in the same order.
        Record(sqlDir + QStringLiteral("/search.sql"), [] {
            int vehicle = 0;
            for (int i = 0; i < SearchesRecorded; ++i)
                ArchiveSearch(vehicle = NextVehicle(vehicle));
        });
        AddStaleTests();
        Record(sqlDir + QStringLiteral("/housekeeping.sql"), [] { DeleteStale(); });
    }
    return 0;
}
