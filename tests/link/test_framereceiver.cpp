// The frame receiver: synchronisation, the strict length rule, dispatch, chunking, overflow.
#include "recording.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// These are the type bytes the cases use. As FrameLengthsOfAllTypes checks, their frames are 10,
// 18, 130, 2, 513 and 3 bytes long, counting the start byte and the type byte.
const uint8_t SyncT = 0x04, TextT = 0x05, OptionsT = 0x06, EndT = 0x07, CurveT = 0xA5,
              SectionT = 0xE7;

// One poll: the bytes it brings, then what must hold after it.
struct PollStep {
    QByteArray bytes;
    // newlyHandled lists only the types handled during this poll, in order. receiveCount is the
    // number of bytes still buffered after the poll.
    std::vector<uint8_t> newlyHandled;
    bool synchronised;
    int receiveCount;
    bool endOfStream = false; // no byte follows: the waiting frames are handled
};

struct ReceiverCase {
    const char *name;
    std::vector<PollStep> polls;
};

QByteArray Repeat(const QByteArray &bytes, int times) {
    return bytes.repeated(times);
}

// Each case is a series of polls. The pattern is a sync frame followed by the start byte and type
// of another; StartsInTheMiddleOfAFrame shows that a start byte and a listed type in the noise
// before it are not taken as a frame. With exactly 30 buffered bytes holding the pattern the
// receiver stays unsynchronised, and the 31st byte releases all three syncs. A frame is handled
// only once a byte behind it has arrived, unless HandleWaitingFrames is called. For example, in
// SectionFrameCompletedOverTwoPolls the bytes 02 E7 20 wait until the 02 after them, which stays
// buffered as the count of 1.
std::vector<ReceiverCase> ReceiverCases() {
    const QByteArray text = MakeFrame(TextT);
    const QByteArray end = MakeFrame(EndT);
    // These are the types expected when the end of the stream is declared after the first poll of
    // EndOfStreamReleasesTheFramesThatWaitForAByte: two syncs, the options frame and all 25 end
    // frames.
    std::vector<uint8_t> optionsThenEnds{SyncT, SyncT, OptionsT};
    optionsThenEnds.insert(optionsThenEnds.end(), 25, EndT);
    return {
        {"StartsInTheMiddleOfAFrame",
         {{QByteArray("\x41\x42\x43\x44\x02\xA5\x07", 7) + Sync() + Sync() + text + "\x02",
           {SyncT, SyncT, TextT},
           true,
           1}}},
        {"ThirtyBytesWithThePatternWaitForOneMore",
         {{Sync() + Sync() + Sync(), {}, false, 30},
          {QByteArray(1, '\x02'), {SyncT, SyncT, SyncT}, true, 1}}},
        // The pattern needs only the first two bytes of the second sync frame.
        {"PatternEndsAtTheSecondSyncType",
         {{QByteArray(20, '\x55') + Sync() + "\x02", {}, false, 31},
          {QByteArray(1, '\x04'), {SyncT}, true, 2}}},
        {"LoneSyncFrameWaitsForTheNextByte",
         {{Repeat(Sync(), 4), {SyncT, SyncT, SyncT}, true, 10},
          {QByteArray(1, '\x02'), {SyncT}, true, 1}}},
        {"EndOfTestHandledWhenTheNextByteArrives",
         {{Repeat(Sync(), 3) + end, {SyncT, SyncT, SyncT}, true, 2},
          {QByteArray(1, '\x02'), {EndT}, true, 1}}},
        {"ShortFramesBehindAnOptionsFrameWaitForTheNextPoll",
         {{Sync() + Sync() + MakeFrame(OptionsT) + Repeat(end, 25),
           {SyncT, SyncT, OptionsT},
           true,
           50},
          {QByteArray(), {}, true, 50},
          {QByteArray(1, '\x02'), std::vector<uint8_t>(25, EndT), true, 1}}},
        {"UnlistedTypeDropsSynchronisationUntilTheNextPattern",
         {{Sync() + Sync() + QByteArray("\x02\x03") + text, {SyncT, SyncT}, false, 20},
          {text + Sync() + Sync() + text + "\x02", {SyncT, SyncT, TextT}, true, 1}}},
        {"CurveFrameWaitsForTheByteBehindIt",
         {{Sync() + Sync() + MakeFrame(CurveT), {SyncT, SyncT}, true, 513},
          {QByteArray(1, '\x02'), {CurveT}, true, 1}}},
        {"EndOfStreamReleasesTheFramesThatWaitForAByte",
         {{Sync() + Sync() + MakeFrame(OptionsT) + Repeat(end, 25), optionsThenEnds, true, 0, true},
          {Sync() + MakeFrame(CurveT), {SyncT, CurveT}, true, 0, true}}},
        {"EndOfStreamLeavesAnIncompleteFrame",
         {{Repeat(Sync(), 3) + text.left(10), {SyncT, SyncT, SyncT}, true, 10},
          {QByteArray(), {}, true, 10, true}}},
        {"SectionFrameCompletedOverTwoPolls",
         {{Repeat(Sync(), 4) + "\x02", {SyncT, SyncT, SyncT, SyncT}, true, 1},
          {QByteArray(1, char(SectionT)), {}, true, 2},
          {QByteArray("\x20\x02", 2), {SectionT}, true, 1}}},
    };
}

class ReceiverEdgeCases : public testing::TestWithParam<ReceiverCase> {};

// Slicing the recorded types from handledBefore isolates what each poll added. Each poll must also
// leave a zero in the buffer right behind the counted bytes.
TEST_P(ReceiverEdgeCases, HandlesFramesPollByPoll) {
    RecordingHandler handler;
    FrameReceiver receiver(handler);
    size_t handledBefore = 0;
    for (size_t p = 0; p < GetParam().polls.size(); ++p) {
        const PollStep &step = GetParam().polls[p];
        Feed(receiver, step.bytes);
        if (step.endOfStream)
            receiver.HandleWaitingFrames();
        const std::vector<uint8_t> all = handler.types();
        const std::vector<uint8_t> added(all.begin() + long(handledBefore), all.end());
        handledBefore = all.size();
        EXPECT_EQ(added, step.newlyHandled) << "poll " << p;
        EXPECT_EQ(receiver.Synchronised(), step.synchronised) << "poll " << p;
        EXPECT_EQ(receiver.ReceiveCount(), step.receiveCount) << "poll " << p;
        EXPECT_EQ(receiver.ReceiveBuffer()[receiver.ReceiveCount()], 0) << "poll " << p;
    }
}

// The case names become the test names, so each must stay a valid test name.
INSTANTIATE_TEST_SUITE_P(Streams, ReceiverEdgeCases, testing::ValuesIn(ReceiverCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// All 256 type values are checked. A type without a case in the switch must report length 0.
TEST(FrameReceiver, FrameLengthsOfAllTypes) {
    for (int type = 0; type < 256; ++type) {
        int expected = 0;
        switch (type) {
        case 0x04:
            expected = 10;
            break;
        case 0x05:
            expected = 18;
            break;
        case 0x06:
            expected = 130;
            break;
        case 0x07:
        case 0x08:
        case 0x09:
            expected = 2;
            break;
        case 0x0A:
        case 0xE7:
            expected = 3;
            break;
        case 0xA5:
            expected = 513;
            break;
        }
        EXPECT_EQ(FrameReceiver::FrameLength(uint8_t(type)), expected) << "type " << type;
    }
}

// The 40 noise bytes contain no start byte, so they can never start a pattern and are dropped. The
// section frame, the third frame handled, must be recorded byte for byte as it was made, so it
// sits at the front of the receive buffer when handled. The final start byte releases the last
// sync frame, making four frames in all.
TEST(FrameReceiver, BytesBeforeThePatternAreDroppedAndFrameSeesItsBytesAtTheFront) {
    RecordingHandler handler;
    FrameReceiver receiver(handler);
    const QByteArray section = MakeFrame(SectionT, 0x10);
    Feed(receiver, QByteArray(40, '\x55') + Sync() + Sync() + section + Sync() + "\x02");
    ASSERT_EQ(handler.frames.size(), 4u);
    EXPECT_EQ(handler.frames[2].bytes, section);
}

// A long stream of every frame kind behind some noise, and the frames it is made of.
struct MixedStream {
    QByteArray bytes;
    std::vector<HandledFrame> frames;
};

// The same seed always gives the same stream. The noise is drawn from 3 to 255, so it never holds
// the start byte 0x02. Two syncs then form the pattern, followed by 60 frames of random listed
// kinds and random fill.
MixedStream MakeMixedStream(quint32 seed) {
    QRandomGenerator random(seed);
    MixedStream stream;
    for (int i = 0; i < 37; ++i) // noise without a start byte cannot hold a pattern
        stream.bytes += char(random.bounded(3, 256));
    const uint8_t kinds[] = {TextT, SectionT, OptionsT, CurveT, EndT, 0x08, 0x09, 0x0A, SyncT};
    auto add = [&stream](const QByteArray &frame) {
        stream.bytes += frame;
        stream.frames.push_back({uint8_t(frame[1]), frame});
    };
    add(Sync());
    add(Sync());
    for (int i = 0; i < 60; ++i) {
        QByteArray frame =
            MakeFrame(kinds[random.bounded(int(sizeof kinds))], uint8_t(random.bounded(256)));
        add(frame);
    }
    return stream;
}

// Feeds the stream in the given chunk sizes (cycled), then single bytes until every frame of the
// stream had its chance; returns what was handled.
std::vector<HandledFrame> HandleInChunks(const MixedStream &stream,
                                         const std::vector<int> &chunkSizes) {
    // The last chunk is cut to the bytes that remain. Up to 600 single start bytes are then fed,
    // so frames waiting for a byte behind them get handled. Callers compare only the first
    // stream.frames.size() entries.
    RecordingHandler handler;
    FrameReceiver receiver(handler);
    int at = 0;
    for (size_t c = 0; at < stream.bytes.size(); ++c) {
        const int size =
            std::min<int>(chunkSizes[c % chunkSizes.size()], int(stream.bytes.size()) - at);
        Feed(receiver, stream.bytes.mid(at, size));
        at += size;
    }
    for (int extra = 0; extra < 600 && handler.frames.size() < stream.frames.size(); ++extra)
        Feed(receiver, QByteArray(1, '\x02'));
    return handler.frames;
}

// The chunkings are the whole stream at once, 4096, sizes just around the frame lengths (10, 18,
// 130, 513) and the 30-byte threshold, and 20 random series of 50 sizes from 1 to 699. Frames are
// compared by type and bytes.
TEST(FrameReceiver, AnyChunkingHandlesTheSameFramesInOrder) {
    const MixedStream stream = MakeMixedStream(7);
    std::vector<std::vector<int>> chunkings = {{int(stream.bytes.size())}, {4096}};
    for (int size : {1, 2, 3, 9, 10, 11, 12, 13, 17, 30, 31, 129, 130, 131, 512, 513, 514, 1000})
        chunkings.push_back({size});
    QRandomGenerator random(11);
    for (int i = 0; i < 20; ++i) {
        std::vector<int> sizes;
        for (int k = 0; k < 50; ++k)
            sizes.push_back(random.bounded(1, 700));
        chunkings.push_back(sizes);
    }
    for (const std::vector<int> &sizes : chunkings) {
        std::vector<HandledFrame> handled = HandleInChunks(stream, sizes);
        ASSERT_GE(handled.size(), stream.frames.size()) << "first chunk size " << sizes[0];
        handled.resize(stream.frames.size());
        EXPECT_TRUE(handled == stream.frames) << "first chunk size " << sizes[0];
    }
}

// Noise that never holds the pattern although it is full of start and sync type bytes.
QByteArray PatternFreeNoise(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray noise(count, '\0');
    for (int i = 0; i < count; ++i) {
        const int pick = random.bounded(8);
        noise[i] = char(pick == 0 ? 0x02 : pick == 1 ? 0x04 : random.bounded(256));
        if (i >= 11 && noise[i - 11] == '\x02' && noise[i - 10] == '\x04' &&
            noise[i - 1] == '\x02' && noise[i] == '\x04')
            noise[i] = '\x05';
    }
    return noise;
}

class OverflowWhileSearching : public testing::TestWithParam<int> {};

// The noise fills the buffer while the receiver searches for the pattern. Feeding in PollChunkSize
// pieces, the count must never exceed BufferSize. All of the stream's frames must still be handled
// in order, so whatever is discarded on overflow cannot include bytes that could begin the
// pattern.
TEST_P(OverflowWhileSearching, KeepsWhatCanStillCompleteAPattern) {
    const MixedStream stream = MakeMixedStream(3);
    // the stream's own leading noise is dropped with the rest
    const QByteArray bytes = PatternFreeNoise(GetParam(), 5) + stream.bytes;
    RecordingHandler handler;
    FrameReceiver receiver(handler);
    for (int at = 0; at < bytes.size(); at += FrameReceiver::PollChunkSize) {
        Feed(receiver, bytes.mid(at, FrameReceiver::PollChunkSize));
        ASSERT_LE(receiver.ReceiveCount(), FrameReceiver::BufferSize);
    }
    for (int extra = 0; extra < 600 && handler.frames.size() < stream.frames.size(); ++extra)
        Feed(receiver, QByteArray(1, '\x02'));
    ASSERT_GE(handler.frames.size(), stream.frames.size());
    handler.frames.resize(stream.frames.size());
    EXPECT_TRUE(handler.frames == stream.frames);
}

// 70,000 bytes of noise, and noise lengths that put the pattern across the moment the buffer is
// full (the stream's own 37 noise bytes come first).
INSTANTIATE_TEST_SUITE_P(NoiseLengths, OverflowWhileSearching,
                         testing::Values(70000, 65536 - 37 - 5, 65536 - 37 - 11, 65536 - 37 - 12,
                                         65536 - 37 + 3, 3 * 65536));

// This handler never calls ConsumeFrame, so the frame it is given stays at the front of the
// buffer.
class KeepingHandler : public FrameHandler {
public:
    void HandleFrame(uint8_t, FrameReceiver &) override { ++calls; }
    int calls = 0;
};

// Each poll brings one chunk's worth of sync frames, since each is 10 bytes. As the frame is never
// consumed, the receiver must offer it at most once per poll, with 40 polls giving at most 40
// calls. The buffer must also stay within BufferSize.
TEST(FrameReceiver, HandlerThatKeepsItsFrameNeitherHangsNorOverflows) {
    KeepingHandler handler;
    FrameReceiver receiver(handler);
    for (int poll = 0; poll < 40; ++poll) {
        Feed(receiver, Repeat(Sync(), FrameReceiver::PollChunkSize / 10));
        ASSERT_LE(receiver.ReceiveCount(), FrameReceiver::BufferSize);
    }
    EXPECT_GT(handler.calls, 0);
    EXPECT_LE(handler.calls, 40);
}

} // namespace
