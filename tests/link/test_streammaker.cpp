// Streams made from stored texts: capturing them stores the same texts again; refusals.
#include "base/error.h"
#include "link/streammaker.h"
#include "recording.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Appends CRLF after every line, the last one included, so {"a", "b"} gives "a\r\nb\r\nb" minus
// nothing: "a\r\nb\r\n"; an empty list gives an empty array.
QByteArray Lines(const QList<QByteArray> &lines) {
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// A printout with every kind of line: markers, options, short, empty, full and 8-bit lines.
QByteArray SamplePrintData(int textLines = 12) {
    // "AUFTRAG 4711    " is exactly 16 characters, the longest line that is accepted; the refusal
    // cases show that 17 characters are refused.
    QList<QByteArray> lines{"$00",
                            "FAHRZ.TYP   PKW",
                            " Optionen ",
                            "$1A",
                            "",
                            "\xC4"
                            "BERTRAG \xB0"
                            "C",
                            "AUFTRAG 4711    "};
    for (int i = 3; i < textLines; ++i)
        lines << QByteArray("LINE ") + QByteArray::number(i);
    lines << "$31"
          << "  EMPLOYEE  42"
          << " Optionen ";
    return Lines(lines);
}

// The channel of one curve block and the values forced into its two final samples, so that each
// case chooses what ends the block.
struct Tail {
    int channel;
    int beforeLast; // sample 510
    int last;       // sample 511
};

// Each block is a "$" header with the channel in two uppercase hex digits, then 32 lines of 16
// samples, each sample written as two hex digits and a space; that is 512 samples per block.
QByteArray CurveData(const std::vector<Tail> &blocks, int highest = 80) {
    // The seed depends only on the block count and on highest, so equal arguments give equal data
    // on every run; for example, 2 blocks with highest 80 give seed 2 * 31 + 80 = 142.
    QRandomGenerator random(uint(blocks.size() * 31 + highest));
    QList<QByteArray> lines;
    for (const Tail &tail : blocks) {
        // Adding 256 always gives three hex digits, and mid(1) drops the leading 1: channel 40
        // gives 0x128, so the header is "$28", and channel 255 gives "$FF".
        lines << "$" + QByteArray::number(tail.channel + 256, 16).toUpper().mid(1);
        std::vector<int> samples(512);
        for (int &sample : samples)
            sample = random.bounded(highest + 1);
        // Curves of channels below 40 start at 0; the refusal case that rewrites the first sample
        // to 01 expects MakeLaneStream to refuse such a block.
        samples[0] = tail.channel < 40 ? 0 : samples[0];
        // Forces the block to reach highest whatever the draws; with highest 255 this gives the
        // NoZeroReferenceFits refusal.
        samples[100] = highest;
        samples[510] = tail.beforeLast;
        samples[511] = tail.last;
        for (int k = 0; k < 32; ++k) {
            QByteArray line;
            for (int j = 0; j < 16; ++j)
                line += QByteArray::number(samples[size_t(16 * k + j)] + 256, 16).toUpper().mid(1) +
                        " ";
            lines << line;
        }
    }
    return Lines(lines);
}

// Feeds the stream in pieces of chunk bytes, and the last piece may be shorter. It returns every
// pair of texts that the handler stored.
std::vector<TextsFromFrames::Texts> Capture(const QByteArray &stream, int chunk) {
    TextsFromFrames handler;
    FrameReceiver receiver(handler);
    for (int at = 0; at < stream.size(); at += chunk)
        Feed(receiver, stream.mid(at, chunk));
    return handler.stored;
}

// A curve's last sample is the second byte behind its frame, which the receiver does not wait
// for: when a poll ends one byte behind the frame, that sample reads 0. Blanks it out of every
// block for comparisons across arbitrary chunkings.
QByteArray WithoutLastSamples(QByteArray curveData) {
    // A header "$XX\r\n" is 5 bytes, and the 32 sample lines are 50 bytes each, so a block is 1605
    // bytes.
    const int blockSize = 5 + 32 * 50;
    // Only whole blocks are visited, so empty curve data is returned unchanged.
    for (int end = blockSize; end <= curveData.size(); end += blockSize)
        curveData.replace(end - 5, 2, "??");
    return curveData;
}
struct RoundTripCase {
    const char *name;
    std::vector<Tail> blocks;
};

class StreamRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(StreamRoundTrip, CaptureStoresTheSameTexts) {
    const QByteArray print = SamplePrintData();
    const QByteArray curves = CurveData(GetParam().blocks);
    const QByteArray stream = MakeLaneStream(print, curves);
    // The stream given in one piece must yield exactly one stored pair, and both texts must come
    // back byte for byte.
    const auto whole = Capture(stream, int(stream.size()));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].printData, print);
    EXPECT_EQ(whole[0].curveData, curves);
    // These piece sizes split frames at different places, including one byte at a time.
    for (int chunk : {1, 97, 512, 513, 514}) {
        const auto stored = Capture(stream, chunk);
        ASSERT_EQ(stored.size(), 1u) << "chunk " << chunk;
        EXPECT_EQ(stored[0].printData, print) << "chunk " << chunk;
        EXPECT_EQ(WithoutLastSamples(stored[0].curveData), WithoutLastSamples(curves))
            << "chunk " << chunk;
    }
}

// Each case's name becomes the test name; channels, tails and their order vary what follows each
// curve.
INSTANTIATE_TEST_SUITE_P(
    CurveTails, StreamRoundTrip,
    testing::Values(
        RoundTripCase{"NoCurves", {}},
        RoundTripCase{"NextCurveFollowsAsALaneSendsIt",
                      {{0, 0x02, 0xA5}, {8, 0, 0}, {40, 0x02, 0xA5}, {41, 0x02, 0x07}}},
        RoundTripCase{"ZeroReferenceBelowChannel40",
                      {{5, 0, 135}, {9, 0, 0x42}, {16, 7, 3}, {24, 0x80, 0}}},
        RoundTripCase{"IgnorableFramesInserted",
                      {{40, 0x11, 0x04}, {41, 0x33, 0x0A}, {42, 0x00, 0x08}, {43, 0xFF, 0x09}}},
        RoundTripCase{"PrintFramesFollowCurves",
                      {{40, 0x99, 0x05}, {41, 0x01, 0xE7}, {43, 0x02, 0xE7}, {42, 0, 0x06}}},
        RoundTripCase{"EndOfTestFollowsTheLastCurve", {{1, 0x02, 0xA5}, {40, 0x44, 0x07}}},
        RoundTripCase{"ChannelsAbove95", {{96, 0x02, 0xA5}, {255, 0x02, 0x04}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StreamMaker, StreamIsHandledToItsEndWhateverFramesComeLast) {
    const QByteArray stream =
        MakeLaneStream(SamplePrintData(), CurveData({{0, 2, 0xA5}, {8, 0, 0}}));
    // This holds only if the stream opens with two Sync() sequences that together fill the first
    // 20 bytes.
    EXPECT_EQ(stream.left(20), Sync() + Sync());
    RecordingHandler handler;
    FrameReceiver receiver(handler);
    Feed(receiver, stream);
    const std::vector<uint8_t> types = handler.types();
    // After the first frame of type 0x07, only frames of type 0x04 may follow.
    const auto end = std::find(types.begin(), types.end(), uint8_t(0x07));
    ASSERT_NE(end, types.end());
    EXPECT_TRUE(std::all_of(end + 1, types.end(), [](uint8_t type) { return type == 0x04; }));
    // After the final frames, the receiver must still be synchronised.
    EXPECT_TRUE(receiver.Synchronised());
}

struct Refusal {
    const char *name;
    QByteArray printData;
    QByteArray curveData;
    const char *mentions;
};

class StreamRefusal : public testing::TestWithParam<Refusal> {};

// Passes only if MakeLaneStream throws a KovaError whose text contains the case's words. A stream
// made without an error fails the test.
TEST_P(StreamRefusal, SaysWhatNoLaneCouldHaveSent) {
    try {
        MakeLaneStream(GetParam().printData, GetParam().curveData);
        FAIL() << "no error";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QString::fromUtf8(GetParam().mentions)))
            << error.text().toStdString();
    }
}

QByteArray WithBadLine(QByteArray curves, int line, const QByteArray &replacement) {
    QList<QByteArray> lines = curves.split('\n');
    lines[line] = replacement + "\r";
    return lines.join('\n');
}

// The first three cases break the printout, and the others break the curve data of an otherwise
// valid stream.
INSTANTIATE_TEST_SUITE_P(
    Texts, StreamRefusal,
    testing::Values(
        Refusal{"EightPrintoutLines",
                Lines({"$00", "1", "2", "3", "4", "5", "6", "7", "8", "$01"}),
                {},
                "8 printout lines"},
        Refusal{"LineLongerThan16",
                SamplePrintData() + "SEVENTEEN CHARS!!\r\n",
                {},
                "longer than the 16"},
        Refusal{
            "ZeroByteInALine", SamplePrintData() + QByteArray("AB\0CD\r\n", 7), {}, "zero byte"},
        Refusal{"UnlistedTypeBehindACurve", SamplePrintData(), CurveData({{40, 2, 0x13}}),
                "curve block 1 (channel $28): its last two samples 02 13"},
        Refusal{"CurveTypeBehindTheLastCurve", SamplePrintData(),
                CurveData({{8, 0, 0}, {40, 2, 0xA5}}), "curve block 2"},
        Refusal{"EndOfTestBehindACurveInTheMiddle", SamplePrintData(),
                CurveData({{40, 2, 0x07}, {8, 0, 0}}), "curve block 1"},
        Refusal{"FirstSampleBelowChannel40NotZero", SamplePrintData(),
                CurveData({{0, 2, 0xA5}, {8, 0, 0}}).replace("\r\n00 ", "\r\n01 "),
                "curve block 1"},
        Refusal{"NoZeroReferenceFits", SamplePrintData(), CurveData({{3, 0, 0}}, 255),
                "curve block 1 (channel $03)"},
        Refusal{"PartialBlock", SamplePrintData(), CurveData({{8, 0, 0}}) + "$09\r\n", "34 lines"},
        Refusal{"LowerCaseSamples", SamplePrintData(),
                WithBadLine(CurveData({{40, 0, 4}}), 5, QByteArray("0a ").repeated(16)), "line 6"},
        Refusal{"BadHeader", SamplePrintData(), WithBadLine(CurveData({{40, 0, 4}}), 0, "$G0"),
                "not a channel header"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
