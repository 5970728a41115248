#include "streammaker.h"

#include "base/error.h"
#include "framereceiver.h"

#include <QList>
#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <utility>

// How the frames are laid out. Capture appends print lines and curve lines to two separate texts,
// so print frames and curve frames may interleave freely as long as each kind keeps its order.
//
// A curve frame is 513 bytes long but carries 512 samples: the last two are the start byte and the
// type byte of the frame that follows it. Once synchronised the receiver never looks at a start
// byte, so sample 510 can always be produced; sample 511 must be the type of a frame that really
// follows. For channels below 40 the lane subtracts the first sample (the zero reference) from
// every sample and clips at 0, so the type byte shows as max(0, type - zero): the zero reference is
// chosen to make that come out right. The following frame is, in this order of preference, an
// ignorable frame (types 4, 8, 9, 10) inserted for the purpose, the next curve frame, the
// end-of-test frame (after the last curve, once all print frames are out) or the next print frame
// of the wanted type (the print frames before it are sent ahead of the curve, or ahead of the run
// of curves it belongs to when the curve before must be followed by it directly).

namespace {

constexpr uint8_t Start = FrameReceiver::StartByte;
constexpr uint8_t TextType = FrameType::TextLine;
constexpr uint8_t OptionsType = FrameType::Options;
constexpr uint8_t EndType = FrameType::EndOfTest;
constexpr uint8_t CurveType = FrameType::Curve;
constexpr uint8_t SectionType = FrameType::Section;
constexpr int TextLength = 16;
constexpr int CurveLinesPerBlock = 33;
constexpr int SamplesPerLine = 16;
constexpr int SampleCount = 512;
constexpr int SamplesInFrame = SampleCount - 2;
constexpr int ZeroReferenceChannels = 40;
constexpr int MinPrintLines = 9;
constexpr int TrailingSyncFrames = 52; // 520 bytes, more than a curve frame

QList<QByteArray> SplitLines(const QByteArray &text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a text ending with a line break has no empty last line
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

QString Quoted(const QByteArray &line) {
    return QString::fromLatin1(line);
}

QString Hex2(int value) {
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

std::optional<int> HexByte(const QByteArray &text, int at) {
    static const QByteArray digits("0123456789ABCDEF");
    if (at + 1 >= text.size())
        return std::nullopt;
    const int high = digits.indexOf(text[at]);
    const int low = digits.indexOf(text[at + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 16 + low;
}

// "$" and two upper-case hexadecimal digits, exactly as capture writes a marker or a header.
std::optional<int> MarkerCode(const QByteArray &line) {
    if (line.size() != 3 || line[0] != '$')
        return std::nullopt;
    return HexByte(line, 1);
}

QByteArray Frame(uint8_t type, const QByteArray &payload = {}, uint8_t start = Start) {
    QByteArray frame;
    frame.reserve(2 + payload.size());
    frame.append(char(start)).append(char(type)).append(payload);
    return frame;
}

QByteArray SyncFrame(uint8_t start = Start) {
    return Frame(FrameReceiver::SyncType, QByteArray(FrameReceiver::SyncFrameLength - 2, '\0'),
                 start);
}

struct PrintFrame {
    uint8_t type;
    QByteArray payload;
};

std::deque<PrintFrame> PrintFrames(const QByteArray &printData) {
    std::deque<PrintFrame> frames;
    int textLines = 0;
    const QList<QByteArray> lines = SplitLines(printData);
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines[n];
        if (const auto code = MarkerCode(line)) {
            frames.push_back({SectionType, QByteArray(1, char(*code))});
        } else if (line == " Optionen ") {
            frames.push_back({OptionsType, QByteArray(128, '\0')});
        } else {
            if (line.size() > TextLength)
                throw KovaError(QStringLiteral("print data line %1 \"%2\" is longer than the "
                                               "16 characters of a printout line")
                                    .arg(n + 1)
                                    .arg(Quoted(line)));
            if (line.contains('\0'))
                throw KovaError(QStringLiteral("print data line %1 holds a zero byte, which ends "
                                               "a printout line")
                                    .arg(n + 1));
            QByteArray payload = line;
            payload.append(QByteArray(TextLength - line.size(), '\0'));
            frames.push_back({TextType, payload});
            ++textLines;
        }
    }
    if (textLines < MinPrintLines)
        throw KovaError(QStringLiteral("the print data holds %1 printout lines; capture stores a "
                                       "test only with at least %2")
                            .arg(textLines)
                            .arg(MinPrintLines));
    return frames;
}

struct CurveBlock {
    int number; // 1-based, for messages
    int channel;
    std::array<int, SampleCount> samples;
};

std::vector<CurveBlock> CurveBlocks(const QByteArray &curveData) {
    const QList<QByteArray> lines = SplitLines(curveData);
    if (lines.size() % CurveLinesPerBlock != 0)
        throw KovaError(QStringLiteral("the curve data has %1 lines, not whole blocks of %2")
                            .arg(lines.size())
                            .arg(CurveLinesPerBlock));
    std::vector<CurveBlock> blocks;
    for (int first = 0; first < lines.size(); first += CurveLinesPerBlock) {
        CurveBlock block{};
        block.number = first / CurveLinesPerBlock + 1;
        const auto channel = MarkerCode(lines[first]);
        if (!channel)
            throw KovaError(QStringLiteral("curve block %1: \"%2\" is not a channel header")
                                .arg(block.number)
                                .arg(Quoted(lines[first])));
        block.channel = *channel;
        for (int k = 0; k < CurveLinesPerBlock - 1; ++k) {
            const QByteArray &line = lines[first + 1 + k];
            bool wellFormed = line.size() == 3 * SamplesPerLine;
            for (int j = 0; wellFormed && j < SamplesPerLine; ++j) {
                const auto value = HexByte(line, 3 * j);
                wellFormed = value && line[3 * j + 2] == ' ';
                if (value)
                    block.samples[size_t(k * SamplesPerLine + j)] = *value;
            }
            if (!wellFormed)
                throw KovaError(QStringLiteral("curve block %1 (channel $%2): line %3 \"%4\" is "
                                               "not 16 samples written as \"XX \"")
                                    .arg(block.number)
                                    .arg(Hex2(block.channel))
                                    .arg(first + 2 + k)
                                    .arg(Quoted(line)));
        }
        blocks.push_back(block);
    }
    return blocks;
}

// The bytes that carry a block's samples: the frame and the start and type byte behind it.
struct CurveLayout {
    QByteArray frame;  // 513 bytes
    uint8_t nextStart; // start byte of the following frame
};

// Lays a block out for a following frame of the given type, or says that it cannot be done.
std::optional<CurveLayout> LayOut(const CurveBlock &block, uint8_t nextType) {
    const auto &v = block.samples;
    const int last = v[SampleCount - 1];
    const int beforeLast = v[SampleCount - 2];
    int zero = 0;
    if (block.channel >= ZeroReferenceChannels) {
        if (last != nextType)
            return std::nullopt;
    } else {
        // The lane's sample 0 is the zero reference itself, so it always reads 0.
        if (v[0] != 0)
            return std::nullopt;
        zero = last > 0 ? nextType - last : nextType;
        if (zero < 0)
            return std::nullopt;
        const int highest = *std::max_element(v.begin(), v.end() - 1);
        if (highest + zero > 255)
            return std::nullopt;
    }
    CurveLayout layout;
    layout.frame.reserve(FrameReceiver::FrameLength(CurveType));
    layout.frame.append(char(Start)).append(char(CurveType)).append(char(block.channel));
    layout.frame.append(char(block.channel >= ZeroReferenceChannels ? v[0] : zero));
    for (int i = 1; i < SamplesInFrame; ++i)
        layout.frame.append(char(v[size_t(i)] > 0 ? v[size_t(i)] + zero : 0));
    layout.nextStart = uint8_t(beforeLast > 0 ? beforeLast + zero : 0);
    return layout;
}

class StreamWriter {
public:
    StreamWriter(std::deque<PrintFrame> print, std::vector<CurveBlock> curves)
        : m_print(std::move(print)), m_curves(std::move(curves)) {}

    QByteArray run() {
        m_out = SyncFrame() + SyncFrame();
        for (size_t c = 0; c < m_curves.size(); ++c)
            writeCurve(c);
        while (!m_print.empty())
            writePrintFrame();
        m_out += Frame(EndType, {}, takeStart());
        // A frame is handled only once more bytes than its own length stand behind the frame
        // handled before it, so a stream that ends right after the end-of-test frame would leave
        // it (and the frames before it) waiting. The lane idles with sync frames; enough of them
        // (more than the longest frame) make sure that the whole test is handled.
        for (int i = 0; i < TrailingSyncFrames; ++i)
            m_out += SyncFrame();
        return m_out;
    }

private:
    // The next frame's start byte, fixed by a curve frame in front of it.
    uint8_t takeStart() { return std::exchange(m_nextStart, Start); }

    void writePrintFrame() {
        const PrintFrame frame = m_print.front();
        m_print.pop_front();
        m_out += Frame(frame.type, frame.payload, takeStart());
    }

    // Print frames that must be out before the curve about to be written. While that curve has
    // to follow the curve before it directly, they go in front of the run of curves it belongs to
    // (only curves stand there, so the print frames keep their order).
    void writeAhead(size_t count) {
        if (!m_curveFollows) {
            for (size_t i = 0; i < count; ++i)
                writePrintFrame();
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            const PrintFrame frame = m_print.front();
            m_print.pop_front();
            const QByteArray bytes = Frame(frame.type, frame.payload);
            m_out.insert(m_chainStart, bytes);
            m_chainStart += bytes.size();
        }
    }

    void writeCurve(size_t c) {
        const CurveBlock &block = m_curves[c];
        const bool lastCurve = c + 1 == m_curves.size();
        std::vector<uint8_t> candidates{0x04, 0x08, 0x09, 0x0A};
        if (!lastCurve)
            candidates.push_back(CurveType);
        if (lastCurve)
            candidates.push_back(EndType);
        for (uint8_t type : {TextType, OptionsType, SectionType})
            candidates.push_back(type);

        for (uint8_t type : candidates) {
            const bool isPrintType = type == TextType || type == OptionsType || type == SectionType;
            const auto printAt =
                std::find_if(m_print.begin(), m_print.end(),
                             [type](const PrintFrame &f) { return f.type == type; });
            if (isPrintType && printAt == m_print.end())
                continue;
            const auto layout = LayOut(block, type);
            if (!layout)
                continue;
            // The print frames that must come before the following one go ahead of the curve.
            size_t ahead = 0;
            if (isPrintType)
                ahead = size_t(printAt - m_print.begin());
            else if (type == EndType)
                ahead = m_print.size();
            writeAhead(ahead);
            if (!m_curveFollows)
                m_chainStart = m_out.size();
            QByteArray frame = layout->frame;
            frame[0] = char(takeStart());
            m_out += frame;
            m_nextStart = layout->nextStart;
            m_curveFollows = type == CurveType;
            if (isPrintType)
                writePrintFrame();
            else if (type != CurveType && type != EndType)
                m_out += Frame(type, QByteArray(FrameReceiver::FrameLength(type) - 2, '\0'),
                               takeStart());
            // A following curve or the end-of-test frame takes m_nextStart itself.
            return;
        }
        throw KovaError(QStringLiteral("curve block %1 (channel $%2): its last two samples %3 %4 "
                                       "cannot be the start and type byte of a following frame")
                            .arg(block.number)
                            .arg(Hex2(block.channel))
                            .arg(Hex2(block.samples[SampleCount - 2]))
                            .arg(Hex2(block.samples[SampleCount - 1])));
    }

    std::deque<PrintFrame> m_print;
    std::vector<CurveBlock> m_curves;
    QByteArray m_out;
    uint8_t m_nextStart = Start;
    bool m_curveFollows = false; // the last curve written needs the next curve right behind it
    qsizetype m_chainStart = 0;  // where the run of curves that follow each other directly began
};

} // namespace

QByteArray MakeLaneStream(const QByteArray &printData, const QByteArray &curveData) {
    return StreamWriter(PrintFrames(printData), CurveBlocks(curveData)).run();
}
