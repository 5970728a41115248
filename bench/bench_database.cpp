// The database work of a station on either driver: storing 1,000 tests one by one, the first page
// of the unprocessed list, an archive search for one vehicle and the housekeeping delete, in a
// database that already holds 5,000 tests. SQLite by default; with KOVA_BENCH_POSTGRES
// ("host=DIR port=N user=U", as tests/pg/start-server.sh prints it) a fresh database on that
// server. bench/run-database-bench.sh runs both.
#include "serverconnection.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/testlists.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int StoredTests = 5000;
constexpr int Vehicles = 1000;
constexpr int UnprocessedEvery = 10;
constexpr int PageRows = 50;
constexpr int StaleTests = 100;

const QByteArray PrintData(3 * 1024, 'P');
const QByteArray CurveData(13 * 1024, 'C');

QString Plate(int i) {
    return QStringLiteral("RO-MS %1").arg(i % Vehicles, 4, 10, QLatin1Char('0'));
}

std::optional<ServerConnection> BenchServer() {
    std::optional<ServerConnection> server = ServerFromEnvironment("KOVA_BENCH_POSTGRES");
    if (!server)
        return std::nullopt;
    // A database of its own on the server, named here.
    const QString error = CreateServerDatabase(*server, QStringLiteral("kovabench_"));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_database: %s\n", qPrintable(error));
        std::exit(1);
    }
    return server;
}

void AddTest(KovaTable &messungen, int i, const QDate &datum, const QString &bearbeitet) {
    messungen.append();
    messungen.setField(QStringLiteral("Kennzeichen"), Plate(i));
    messungen.setField(QStringLiteral("Datum"), datum);
    messungen.setField(QStringLiteral("Uhrzeit"), QTime(14, 5, 33));
    messungen.setField(QStringLiteral("Km"), double(i));
    messungen.setField(QStringLiteral("Bearbeitet"), bearbeitet);
    messungen.setField(QStringLiteral("Druckdaten"), PrintData);
    messungen.setField(QStringLiteral("Grafikdaten"), CurveData);
    messungen.post();
}

// The database of the run, filled once: 5,000 tests (every tenth unprocessed), 1,000 vehicles.
KovaDatabase &Database() {
    static QTemporaryDir dir;
    static std::unique_ptr<KovaDatabase> database = [] {
        const std::optional<ServerConnection> server = BenchServer();
        auto db = server ? std::make_unique<KovaDatabase>(*server)
                         : std::make_unique<KovaDatabase>(dir.path());
        db->transaction();
        KovaTable messungen(*db, MessungenTable());
        KovaTable kfz(*db, KfzTable());
        messungen.open();
        kfz.open();
        for (int i = 1; i <= StoredTests; ++i)
            AddTest(messungen, i, QDate(2026, 12, 15),
                    i % UnprocessedEvery ? FiledMark : QStringLiteral("n"));
        for (int i = 0; i < Vehicles; ++i) {
            kfz.append();
            kfz.setField(QStringLiteral("Kennzeichen"), Plate(i));
            kfz.setField(QStringLiteral("Name"), QStringLiteral("Owner %1").arg(i));
            kfz.post();
        }
        db->commit();
        std::fprintf(stderr, "database: %s\n", qPrintable(db->location()));
        return db;
    }();
    return *database;
}

// 1,000 tests stored as capture stores them: one row and one commit each.
void BM_Store1000Tests(benchmark::State &state) {
    KovaTable messungen(Database(), MessungenTable());
    messungen.open();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            AddTest(messungen, i, QDate(2026, 12, 15), QStringLiteral("n"));
}
BENCHMARK(BM_Store1000Tests)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first page of the unprocessed list: its columns, without the texts, newest first.
void BM_UnprocessedListFirstPage(benchmark::State &state) {
    KovaQuery query(Database());
    for (auto _ : state) {
        query.setSql(
            QStringLiteral("SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU "
                           "FROM Messungen WHERE Bearbeitet = :Bearbeitet "
                           "ORDER BY Id DESC LIMIT %1")
                .arg(PageRows));
        query.bindValue(QStringLiteral(":Bearbeitet"), QStringLiteral("n"));
        query.open();
        int rows = 0;
        for (; !query.eof(); query.next())
            rows += query.fieldInt(QStringLiteral("Id")) > 0;
        if (rows != PageRows)
            state.SkipWithError("short page");
    }
}
BENCHMARK(BM_UnprocessedListFirstPage)->Unit(benchmark::kMicrosecond);

// The archive narrowed to one vehicle, as the search of the archive tab opens it.
void BM_ArchiveSearch(benchmark::State &state) {
    KovaQuery query(Database());
    int i = 0;
    for (auto _ : state) {
        i = (i * 7919 + 13) % Vehicles;
        query.setSql(ArchiveSql(true));
        query.bindValue(QStringLiteral(":Bearbeitet"), FiledMark);
        query.bindValue(QStringLiteral(":Kennzeichen"), Plate(i));
        query.open();
        benchmark::DoNotOptimize(query.fieldText(QStringLiteral("Name")));
    }
}
BENCHMARK(BM_ArchiveSearch)->Unit(benchmark::kMicrosecond);

// The housekeeping delete of 100 stale unprocessed tests among all the others.
void BM_HousekeepingDelete(benchmark::State &state) {
    KovaTable messungen(Database(), MessungenTable());
    messungen.open();
    KovaQuery qudel(Database());
    for (auto _ : state) {
        state.PauseTiming();
        Database().transaction();
        for (int i = 0; i < StaleTests; ++i)
            AddTest(messungen, i, QDate(2026, 11, 1), QStringLiteral("n"));
        Database().commit();
        state.ResumeTiming();
        qudel.setSql(QStringLiteral(
            "DELETE FROM Messungen WHERE Bearbeitet = :Bearbeitet AND Datum < :CutOff"));
        qudel.bindValue(QStringLiteral(":Bearbeitet"), QStringLiteral("n"));
        qudel.bindValue(QStringLiteral(":CutOff"), QStringLiteral("2026-12-01"));
        if (qudel.execSql() != StaleTests)
            state.SkipWithError("stale tests not deleted");
    }
}
BENCHMARK(BM_HousekeepingDelete)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
