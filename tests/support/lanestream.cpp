/*
 * Each builder call appends one frame to m_frames and returns the stream, so that calls can be
 * chained. A frame is the byte 0x02, a type byte and a payload of that type's size. bytes() joins
 * the frames, and feed() hands them to a FrameReceiver one ReceiveBytes call per frame.
 */
#include "lanestream.h"

#include "link/framereceiver.h"

namespace {
QByteArray Frame(uint8_t type, const QByteArray &payload) {
    // For example, a sync frame is 2 + 8 = 10 bytes.
    return QByteArray(1, '\x02') + char(type) + payload;
}
} // namespace

LaneStream &LaneStream::syncPattern() {
    return sync().sync();
}

LaneStream &LaneStream::sync() {
    m_frames << Frame(0x04, QByteArray(8, '\0'));
    return *this;
}

LaneStream &LaneStream::section(uint8_t tag) {
    m_frames << Frame(0xE7, QByteArray(1, char(tag)));
    return *this;
}

LaneStream &LaneStream::text(const QByteArray &line) {
    // The true argument cuts lines longer than 16 bytes as well as padding short ones.
    m_frames << Frame(0x05, line.leftJustified(16, ' ', true));
    return *this;
}

LaneStream &LaneStream::options() {
    m_frames << Frame(0x06, QByteArray(128, '\x55'));
    return *this;
}

LaneStream &LaneStream::curve(uint8_t channel, const QByteArray &samples) {
    // The channel byte comes first, then exactly 510 samples: longer data is cut and shorter data
    // is padded with zeros.
    m_frames << Frame(0xA5, char(channel) + samples.leftJustified(510, '\0', true));
    return *this;
}

LaneStream &LaneStream::endOfTest() {
    m_frames << Frame(0x07, QByteArray());
    return *this;
}

LaneStream &LaneStream::ignored(uint8_t type) {
    // The payload takes the receiver's frame length for the type, minus the start byte and the
    // type byte.
    m_frames << Frame(type, QByteArray(FrameReceiver::FrameLength(type) - 2, '\0'));
    return *this;
}

LaneStream &LaneStream::vehicleBlock(const QByteArray &kmLine, const QByteArray &plateLine,
                                     const QByteArray &datesLine) {
    text("AUFTRAG 4711");
    text("FAHRZ.TYP  PKW");
    const QByteArray block[10] = {"L1", "L2", "L3",      kmLine,    "L5",
                                  "L6", "L7", plateLine, datesLine, "L10"};
    for (const QByteArray &line : block)
        text(line);
    return *this;
}

QByteArray LaneStream::bytes() const {
    QByteArray all;
    for (const QByteArray &frame : m_frames)
        all += frame;
    return all;
}

void LaneStream::feed(FrameReceiver &receiver) const {
    QList<QByteArray> frames = m_frames;
    // The extra sync frame goes only to the receiver; m_frames and bytes() are left as they were.
    frames << Frame(0x04, QByteArray(8, '\0'));
    for (const QByteArray &frame : frames)
        receiver.ReceiveBytes(reinterpret_cast<const uint8_t *>(frame.constData()),
                              int(frame.size()));
}

LaneStream NumberedTest(int n) {
    LaneStream stream;
    stream.section(0x31).text("      " + QByteArray::number(n));
    // For n = 3 this gives the lines "KM  1003" and "  T-3".
    stream.vehicleBlock("KM  " + QByteArray::number(1000 + n), "  T-" + QByteArray::number(n),
                        "HU/AU     065075");
    stream.curve(8, QByteArray(1, char(n))).section(0x00).endOfTest();
    return stream;
}
