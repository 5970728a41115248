// The history of one vehicle with 1,000 tests in a station of 1,000,000 tests: its rows read by
// registration, the first screen of the history window judged, and every test judged as
// kovactl history does. The station is built once in the folder given by KOVA_HISTORY_STATION
// (default /tmp/kova-history-bench; about 15 GB): every test carries the realistic test's two
// texts, and every 1,000th test belongs to the vehicle "RO-MS HIST", spread over the whole table.
#include "app/readystate.h"
#include "app/vehiclehistory.h"
#include "benchsupport.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int TestCount = 1000000;
constexpr int HistoryEvery = 1000; // the vehicle's share: 1,000 tests
constexpr int VehicleCount = 50000;
// The rows the history window shows without scrolling, and the re-test comparison of its first.
constexpr int ScreenRows = 25;
const QString Plate = QStringLiteral("RO-MS HIST");

void Exec(KovaDatabase &database, const QString &sql) {
    QSqlQuery query = database.prepare(sql);
    database.exec(query);
}

int64_t Count(KovaDatabase &database) {
    QSqlQuery query = database.prepare(QStringLiteral("SELECT COUNT(*) FROM Messungen"));
    database.exec(query);
    return query.next() ? query.value(0).toLongLong() : 0;
}

KovaDatabase &TestStation() {
    static std::unique_ptr<KovaDatabase> database = [] {
        const QString folder = qEnvironmentVariable("KOVA_HISTORY_STATION",
                                                    QStringLiteral("/tmp/kova-history-bench")) +
                               QStringLiteral("/kovadb");
        auto opened = std::make_unique<KovaDatabase>(folder);
        if (Count(*opened) == TestCount)
            return opened;
        std::fprintf(stderr, "building %d tests in %s ...\n", TestCount, qPrintable(folder));
        Exec(*opened, QStringLiteral("DELETE FROM Messungen"));
        Exec(*opened, QStringLiteral("PRAGMA synchronous=OFF"));
        Exec(*opened, QStringLiteral("BEGIN"));
        QSqlQuery insert = opened->prepare(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU, "
                "Bearbeitet, Druckdaten, Grafikdaten) SELECT i, CASE WHEN i % %2 = 0 THEN '%3' "
                "ELSE 'RO-MS ' || substr('0000' || (i % %4), -5) END, date('now', '-' || ((%1 - "
                "i) / 1000) || ' days'), '14:05:33', 'A' || i, i, '06.2027', '06.2027', 'j', "
                ":print, :curves FROM n")
                .arg(TestCount)
                .arg(HistoryEvery)
                .arg(Plate)
                .arg(VehicleCount));
        insert.bindValue(QStringLiteral(":print"), BenchFixture("realistic-printdata.txt"));
        insert.bindValue(QStringLiteral(":curves"), BenchFixture("realistic-curvedata.txt"));
        opened->exec(insert);
        Exec(*opened, QStringLiteral("COMMIT"));
        return opened;
    }();
    return *database;
}

std::unique_ptr<AppState> State() {
    StartUp startUp;
    startUp.ReadFiles = false;
    startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    auto state = MakeReadyState(startUp);
    state->settings.PlateCount = 2;
    return state;
}

// The rows of the vehicle's tests, newest first: what opening the history reads before showing.
void BM_HistoryRows(benchmark::State &bench) {
    KovaDatabase &database = TestStation();
    const auto state = State();
    for (auto _ : bench) {
        VehicleHistory history(database, *state, Plate);
        if (history.size() != TestCount / HistoryEvery)
            bench.SkipWithError("the vehicle has not 1,000 tests");
        benchmark::DoNotOptimize(history.row(0).Id);
    }
}
BENCHMARK(BM_HistoryRows)->Unit(benchmark::kMillisecond);

// Opening the history window: the rows, the first screen of tests read, decoded and judged, and
// the comparison of the newest test with the one before it.
void BM_HistoryFirstScreen(benchmark::State &bench) {
    KovaDatabase &database = TestStation();
    const auto state = State();
    for (auto _ : bench) {
        VehicleHistory history(database, *state, Plate);
        for (int i = 0; i < ScreenRows; ++i)
            benchmark::DoNotOptimize(history.figures(i).Verdict);
        benchmark::DoNotOptimize(history.retestChanges(0));
    }
}
BENCHMARK(BM_HistoryFirstScreen)->Unit(benchmark::kMillisecond);

// Every test of the vehicle judged, as kovactl history writes them.
void BM_HistoryAllJudged(benchmark::State &bench) {
    KovaDatabase &database = TestStation();
    const auto state = State();
    for (auto _ : bench) {
        VehicleHistory history(database, *state, Plate);
        for (int i = 0; i < history.size(); ++i)
            benchmark::DoNotOptimize(history.figures(i).Verdict);
    }
}
BENCHMARK(BM_HistoryAllJudged)->Unit(benchmark::kMillisecond);

// One stored test's texts judged, without the database.
void BM_JudgeOneTest(benchmark::State &bench) {
    const auto state = State();
    const StoredTexts texts{BenchFixture("realistic-printdata.txt"),
                            BenchFixture("realistic-curvedata.txt")};
    auto work = std::make_unique<LoadedTest>();
    ReportContext context = *state;
    for (auto _ : bench)
        benchmark::DoNotOptimize(JudgeStoredTest(texts, 1, context, *work).Verdict);
}
BENCHMARK(BM_JudgeOneTest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
