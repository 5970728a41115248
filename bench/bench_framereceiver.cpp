// Frame receiver throughput: a long stream of mixed frames fed in poll-sized chunks.
#include "link/framereceiver.h"

#include <QByteArray>
#include <QRandomGenerator>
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

} // namespace
