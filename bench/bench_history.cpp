// The history of one vehicle with 1,000 tests in a station of 1,000,000 tests (MillionTestStation):
// its rows read by registration, the first screen of the history window with its kept
// judgements, and every test's judgement as kovactl history reads them; and one test judged.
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

constexpr int TestCount = MillionStationTests;
// The rows the history window shows without scrolling, and the re-test comparison of its first.
constexpr int ScreenRows = 25;
const QString Plate = MillionStationPlate;

// The station with every judgement kept, as the background judging leaves it.
KovaDatabase &TestStation() {
    KovaDatabase &station = MillionTestStation();
    static const bool kept = [&station] {
        KeepEveryJudgement(station, *StationState());
        return true;
    }();
    (void)kept;
    return station;
}

// The rows of the vehicle's tests, newest first: what opening the history reads before showing.
void BM_HistoryRows(benchmark::State &bench) {
    KovaDatabase &database = TestStation();
    const auto state = StationState();
    for (auto _ : bench) {
        VehicleHistory history(database, *state, Plate);
        if (history.size() != TestCount / MillionStationPlateEvery)
            bench.SkipWithError("the vehicle has not 1,000 tests");
        benchmark::DoNotOptimize(history.row(0).Id);
    }
}
BENCHMARK(BM_HistoryRows)->Unit(benchmark::kMillisecond);

// Opening the history window: the rows, the first screen of tests read, decoded and judged, and
// the comparison of the newest test with the one before it.
void BM_HistoryFirstScreen(benchmark::State &bench) {
    KovaDatabase &database = TestStation();
    const auto state = StationState();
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
    const auto state = StationState();
    for (auto _ : bench) {
        VehicleHistory history(database, *state, Plate);
        for (int i = 0; i < history.size(); ++i)
            benchmark::DoNotOptimize(history.figures(i).Verdict);
    }
}
BENCHMARK(BM_HistoryAllJudged)->Unit(benchmark::kMillisecond);

// One stored test's texts judged, without the database.
void BM_JudgeOneTest(benchmark::State &bench) {
    const auto state = StationState();
    const StoredTexts texts{BenchFixture("realistic-printdata.txt"),
                            BenchFixture("realistic-curvedata.txt")};
    auto work = std::make_unique<LoadedTest>();
    ReportContext context = *state;
    for (auto _ : bench)
        benchmark::DoNotOptimize(JudgeStoredTest(texts, 1, context, *work).Verdict);
}
BENCHMARK(BM_JudgeOneTest)->Unit(benchmark::kMicrosecond);

} // namespace
