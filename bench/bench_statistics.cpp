// The kept judgements at a station of 1,000,000 tests (MillionTestStation): a year's statistics
// with every judgement kept (KeepEveryJudgement); storing a test with its kept judgement against
// storing it without, on a station folder of its own; and, last, every test of the station sent
// back to waiting and judged in the background (tests per second, peak memory);
// KOVA_BENCH_JUDGE_TESTS=N judges only the newest N, for a shorter run.
#include "app/readystate.h"
#include "benchsupport.h"
#include "decode/curveset.h"
#include "link/capturestate.h"
#include "link/framereceiver.h"
#include "link/streammaker.h"
#include "link/testcapture.h"
#include "statistics/backgroundjudging.h"
#include "statistics/keptresults.h"
#include "statistics/stationstatistics.h"
#include "store/dataset.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Exec(KovaDatabase &database, const QString &sql) {
    QSqlQuery query = database.prepare(sql);
    database.exec(query);
}

// The last 365 days by month, every judgement kept: the window's and kovactl stats' figures.
void BM_StatisticsYear(benchmark::State &bench) {
    KovaDatabase &database = MillionTestStation();
    const auto state = StationState();
    KeepEveryJudgement(database, *state);
    KeptResults kept(database, *state);
    const QDate today = QDate::currentDate();
    // Whatever the background judging left waiting is judged once, before the timing.
    ComputeStatistics(kept, today.addDays(-364), today, StatisticsGrouping::Month);
    for (auto _ : bench) {
        const StationStatistics stats =
            ComputeStatistics(kept, today.addDays(-364), today, StatisticsGrouping::Month);
        if (stats.JudgedAgain > 0)
            bench.SkipWithError("judgements were made again inside the timing");
        bench.counters["tests"] = stats.Total.Tests;
        bench.counters["retests"] = stats.Total.Retests;
    }
}
BENCHMARK(BM_StatisticsYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// One test stored by capture, committed with a full sync, with its kept judgement in the same
// transaction (as the station stores) or without (as before).
void BM_StoreTest(benchmark::State &bench) {
    const bool withJudgement = bench.range(0) == 1;
    QTemporaryDir dir;
    KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
    const auto state = StationState();
    KeptResults kept(database, *state);
    KovaTable table(database, MessungenTable());
    table.open();
    CaptureState capture;
    auto curves = std::make_unique<CurveSet>();
    TestCapture testCapture(capture, *curves, table);
    if (withJudgement)
        testCapture.setStoredTestCompanion(
            &database,
            [&kept](int32_t id, const QByteArray &printData, const QByteArray &curveData) {
                kept.keepStoredTest(id, StoredTexts{printData, curveData});
            });
    testCapture.ResetCapture();
    FrameReceiver receiver(testCapture);
    const QByteArray stream = MakeLaneStream(BenchFixture("realistic-printdata.txt"),
                                             BenchFixture("realistic-curvedata.txt"));
    const auto *bytes = reinterpret_cast<const uint8_t *>(stream.constData());
    for (auto _ : bench) {
        receiver.ReceiveBytes(bytes, int(stream.size()));
        receiver.HandleWaitingFrames();
    }
    if (withJudgement && !kept.staleIds().empty())
        bench.SkipWithError("a stored test was not judged");
}
BENCHMARK(BM_StoreTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every test (or the newest KOVA_BENCH_JUDGE_TESTS) sent back to be judged, and judged by the
// background judging on its own connection, as the window starts it. Runs last: it leaves the
// tests it judged kept.
void BM_BackgroundJudging(benchmark::State &bench) {
    KovaDatabase &database = MillionTestStation();
    const auto state = StationState();
    const int tests = qEnvironmentVariableIntValue("KOVA_BENCH_JUDGE_TESTS");
    for (auto _ : bench) {
        bench.PauseTiming();
        Exec(database, tests > 0 ? QStringLiteral("UPDATE Beurteilungen SET Version = 0 WHERE Id "
                                                  "> %1")
                                       .arg(MillionStationTests - tests)
                                 : QStringLiteral("UPDATE Beurteilungen SET Version = 0"));
        const long memoryBefore = PeakMemoryKb();
        bench.ResumeTiming();
        BackgroundJudging judging(database, *state);
        while (judging.progress().Running)
            QThread::msleep(100);
        bench.PauseTiming();
        const BackgroundJudging::Progress progress = judging.progress();
        if (!progress.Error.isEmpty())
            bench.SkipWithError(progress.Error.toStdString().c_str());
        bench.counters["tests"] = progress.Done;
        bench.counters["tests_per_s"] =
            benchmark::Counter(progress.Done, benchmark::Counter::kIsRate);
        bench.counters["peak_rss_mb"] = PeakMemoryKb() / 1024.0;
        bench.counters["rss_growth_mb"] = (PeakMemoryKb() - memoryBefore) / 1024.0;
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_BackgroundJudging)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
