// Frame receiver throughput: a long stream of mixed frames fed in poll-sized chunks; and the
// receiver with test capture on a stream of realistic tests, each stored as it ends.
#include "app/appstate.h"
#include "benchsupport.h"
#include "link/framereceiver.h"
#include "link/streammaker.h"
#include "link/testcapture.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/schema.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray Frame(uint8_t type, QRandomGenerator &random) {
    QByteArray frame(FrameReceiver::FrameLength(type), '\0');
    frame[0] = char(FrameReceiver::StartByte);
    frame[1] = char(type);
    for (int i = 2; i < frame.size(); ++i)
        frame[i] = char(random.bounded(256));
    return frame;
}

// About 4 MB of what a lane sends: sync, text, section, options, curve and end-of-test frames.
QByteArray MixedStream() {
    QRandomGenerator random(42);
    const uint8_t kinds[] = {0x04, 0x05, 0x05, 0x05, 0x05, 0xE7, 0x06, 0xA5, 0x07};
    QByteArray stream = Frame(0x04, random) + Frame(0x04, random);
    while (stream.size() < 4 * 1024 * 1024)
        stream += Frame(kinds[random.bounded(int(sizeof kinds))], random);
    return stream;
}

void BM_ReceiveMixedStream(benchmark::State &state) {
    const QByteArray stream = MixedStream();
    const auto *bytes = reinterpret_cast<const uint8_t *>(stream.constData());
    const int size = int(stream.size());
    for (auto _ : state) {
        IgnoringFrameHandler handler;
        FrameReceiver receiver(handler);
        for (int at = 0; at < size; at += FrameReceiver::PollChunkSize)
            receiver.ReceiveBytes(bytes + at, std::min(FrameReceiver::PollChunkSize, size - at));
        benchmark::DoNotOptimize(receiver.ReceiveCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_ReceiveMixedStream)->Unit(benchmark::kMillisecond);

// Searching through noise that never holds the pattern, past the buffer's size.
void BM_SearchNoise(benchmark::State &state) {
    QByteArray noise(4 * 1024 * 1024, '\0');
    QRandomGenerator random(7);
    for (char &byte : noise)
        byte = char(random.bounded(3, 256));
    const auto *bytes = reinterpret_cast<const uint8_t *>(noise.constData());
    for (auto _ : state) {
        IgnoringFrameHandler handler;
        FrameReceiver receiver(handler);
        for (int at = 0; at < noise.size(); at += FrameReceiver::PollChunkSize)
            receiver.ReceiveBytes(bytes + at, FrameReceiver::PollChunkSize);
        benchmark::DoNotOptimize(receiver.ReceiveCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * noise.size());
}
BENCHMARK(BM_SearchNoise)->Unit(benchmark::kMillisecond);

// The realistic test of the fixtures as the lane sends it, 100 times over (about 1.4 MB), through
// the receiver and capture, every test stored as a row. The store's synced commit and its journal
// file are the disk's part and are measured with the import; here the database keeps its journal
// in memory and does not wait for the disk, so the figure is what receiving and capturing cost.
// Arg 1: the same stream with each end-of-test frame turned into an ignored frame of the same
// length, so that the texts are built but nothing is stored (the texts pass the cap of a test now
// and then and start afresh): receiving and capturing without the database.
void BM_ReceiveAndCapture(benchmark::State &state) {
    QByteArray one = MakeLaneStream(BenchFixture("realistic-printdata.txt"),
                                    BenchFixture("realistic-curvedata.txt"));
    if (state.range(0) == 1) {
        // The end of the test is the frame in front of the trailing sync frames.
        const qsizetype end = one.lastIndexOf(QByteArray("\x02\x07\x02\x04", 4));
        if (end < 0) {
            state.SkipWithError("no end-of-test frame in the stream");
            return;
        }
        one[end + 1] = char(0x08);
    }
    constexpr int Tests = 100;
    const QByteArray stream = one.repeated(Tests);
    const auto *bytes = reinterpret_cast<const uint8_t *>(stream.constData());
    const int size = int(stream.size());
    QTemporaryDir dir;
    KovaDatabase database(dir.path());
    for (const char *setting : {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=MEMORY"}) {
        QSqlQuery unsynced = database.prepare(QString::fromLatin1(setting));
        database.exec(unsynced);
    }
    KovaTable messungen(database, MessungenTable());
    messungen.open();
    auto app = std::make_unique<AppState>();
    int stored = 0;
    for (auto _ : state) {
        TestCapture capture(app->capture, app->curves, messungen);
        FrameReceiver receiver(capture);
        for (int at = 0; at < size; at += FrameReceiver::PollChunkSize)
            receiver.ReceiveBytes(bytes + at, std::min(FrameReceiver::PollChunkSize, size - at));
        receiver.HandleWaitingFrames();
        stored += state.range(0) == 0 ? Tests : 0;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["tests_per_s"] = benchmark::Counter(double(stored), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveAndCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
