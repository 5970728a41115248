// The operator's lists at a station of 1,000,000 tests: the first page of the list filter (a rare
// and a common part of a registration, an owner's name, an order number, a text found nowhere),
// the first page of the column "Ergebnis", and opening the history window of a vehicle with 1,000
// tests. The station is built once in KOVA_COMFORT_STATION (default /tmp/kova-comfort-bench, about
// 1 GB): every test filed, 1,000 a day; every 1,000th belongs to the vehicle "RO-MS HIST", the
// others to 50,000 vehicles with owners; the texts of the realistic test only where they are read
// (the history's vehicle and the newest 2,000 tests), the others a short stub.
#include "app/listfilter.h"
#include "app/listmodels.h"
#include "app/readystate.h"
#include "app/vehiclehistory.h"
#include "benchsupport.h"
#include "canvas/fonts.h"
#include "historywindow.h"
#include "statistics/keptresults.h"
#include "store/database.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Tests = 1000000;
constexpr int Vehicles = 50000;
constexpr int PageRows = 40; // the rows a maximised list shows
const QString HistoryPlate = QStringLiteral("RO-MS HIST");

void Run(KovaDatabase &database, const QString &sql) {
    QSqlQuery query = database.prepare(sql);
    database.exec(query);
}

KovaDatabase &Station() {
    static std::unique_ptr<KovaDatabase> database = [] {
        const QString folder = qEnvironmentVariable("KOVA_COMFORT_STATION",
                                                    QStringLiteral("/tmp/kova-comfort-bench")) +
                               QStringLiteral("/kovadb");
        auto opened = std::make_unique<KovaDatabase>(folder);
        QSqlQuery count = opened->prepare(QStringLiteral("SELECT COUNT(*) FROM Messungen"));
        opened->exec(count);
        if (count.next() && count.value(0).toInt() == Tests)
            return opened;
        std::fprintf(stderr, "building %d tests in %s ...\n", Tests, qPrintable(folder));
        Run(*opened, QStringLiteral("DELETE FROM Messungen"));
        Run(*opened, QStringLiteral("DELETE FROM Kfz"));
        Run(*opened, QStringLiteral("PRAGMA synchronous=OFF"));
        Run(*opened, QStringLiteral("BEGIN"));
        QSqlQuery insert = opened->prepare(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, "
                "Bearbeitet, Druckdaten, Grafikdaten) SELECT i, CASE WHEN i % 1000 = 0 THEN '%2' "
                "ELSE 'RO-MS ' || substr('0000' || (i % %3), -5) END, date('now', '-' || ((%1 - "
                "i) / 1000) || ' days'), time(36000 + (i % 1000) * 30, 'unixepoch'), 'A' || i, i, "
                "'j', CASE WHEN i % 1000 = 0 OR i > %1 - 2000 THEN (CASE WHEN i % 7 = 0 THEN "
                ":failing ELSE :print END) ELSE 'stub' END, CASE WHEN i % 1000 = 0 OR i > %1 - "
                "2000 THEN :curves ELSE 'stub' END FROM n")
                .arg(Tests)
                .arg(HistoryPlate)
                .arg(Vehicles));
        insert.bindValue(QStringLiteral(":print"), BenchFixture("realistic-printdata.txt"));
        insert.bindValue(QStringLiteral(":failing"), RealisticPrintDataWithFront(60));
        insert.bindValue(QStringLiteral(":curves"), BenchFixture("realistic-curvedata.txt"));
        opened->exec(insert);
        Run(*opened, QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name, Vorname) SELECT DISTINCT "
                                    "Kennzeichen, 'Halter' || substr(Kennzeichen, -5), 'Anna' "
                                    "FROM Messungen"));
        Run(*opened, QStringLiteral("COMMIT"));
        return opened;
    }();
    return *database;
}

// The archive narrowed by text, and the text of its first page's rows.
void BM_FilterFirstPage(benchmark::State &bench, const char *text) {
    KovaDatabase &database = Station();
    auto model = MakeArchiveModel(database);
    int rows = 0;
    for (auto _ : bench) {
        model->setQuery(NarrowedQuery(database, ArchiveQuery(), {QString::fromUtf8(text)}));
        rows = std::min(model->rowCount(), PageRows);
        for (int row = 0; row < rows; ++row)
            benchmark::DoNotOptimize(model->data(model->index(row, 0)));
    }
    bench.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_FilterFirstPage, rare_plate, "ms 04711")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstPage, common_plate, "ms 4")->Unit(benchmark::kMillisecond);
// Common (a fifth of the tests) but absent from the newest 30,000: the trigram index names 200,000
// candidates, the plan's worst case.
BENCHMARK_CAPTURE(BM_FilterFirstPage, common_not_newest, "ms 1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstPage, owner, "HALTER31337")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstPage, order_number, "a999999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstPage, nowhere, "zzq%x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFirstPage, two_letters_nowhere, "zq")->Unit(benchmark::kMillisecond);

// The first page of the archive with its column "Ergebnis": the kept judgements of its rows (the
// background judging has kept them), or none kept, every row judged from its texts.
void BM_ResultColumnFirstPage(benchmark::State &bench, bool kept) {
    KovaDatabase &database = Station();
    const auto state = StationState();
    KeptResults results(database, *state);
    auto model = MakeArchiveModel(database);
    model->addDerivedColumn(ResultColumn(results, *state));
    const int column = model->columnOf(QStringLiteral("Ergebnis"));
    std::vector<int32_t> ids;
    for (int i = 0; i < PageRows; ++i)
        ids.push_back(Tests - i);
    for (auto _ : bench) {
        bench.PauseTiming();
        if (kept)
            results.judgeAndKeep(ids);
        else
            Run(database,
                QStringLiteral("DELETE FROM Beurteilungen WHERE Id > %1").arg(Tests - PageRows));
        bench.ResumeTiming();
        model->setQuery(ArchiveQuery());
        for (int row = 0; row < PageRows; ++row)
            benchmark::DoNotOptimize(model->data(model->index(row, column)));
    }
}
BENCHMARK_CAPTURE(BM_ResultColumnFirstPage, kept, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultColumnFirstPage, none_kept, false)->Unit(benchmark::kMillisecond);

// The history window opened for the vehicle with 1,000 tests and painted, its judgements not
// kept: only the rows it shows are judged.
void BM_HistoryWindowOpen(benchmark::State &bench) {
    KovaDatabase &database = Station();
    const auto state = StationState();
    int32_t newest = 0;
    {
        QSqlQuery query = database.prepare(
            QStringLiteral("SELECT MAX(Id) FROM Messungen WHERE Kennzeichen = :Kennzeichen"));
        query.bindValue(QStringLiteral(":Kennzeichen"), HistoryPlate);
        database.exec(query);
        newest = query.next() ? query.value(0).toInt() : 0;
    }
    for (auto _ : bench) {
        bench.PauseTiming();
        Run(database, QStringLiteral("DELETE FROM Beurteilungen WHERE Id % 1000 = 0"));
        HistoryWindow window(*state, database);
        bench.ResumeTiming();
        window.showVehicleOf(newest);
        window.show();
        benchmark::DoNotOptimize(window.grab());
        bench.counters["judged"] = window.history()->figuresRead();
    }
}
BENCHMARK(BM_HistoryWindowOpen)->Unit(benchmark::kMillisecond);

} // namespace
