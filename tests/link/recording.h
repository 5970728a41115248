// Frame handlers and stream pieces shared by the link tests.
#pragma once

#include "link/framereceiver.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <vector>

// One handled frame: its type and its bytes, plus the byte behind it (which has always arrived).
struct HandledFrame {
    uint8_t type;
    QByteArray bytes;
    bool operator==(const HandledFrame &other) const {
        return type == other.type && bytes == other.bytes;
    }
};

// Records every frame it is handed, then consumes it.
class RecordingHandler : public FrameHandler {
public:
    void HandleFrame(uint8_t type, FrameReceiver &receiver) override {
        const int length = FrameReceiver::FrameLength(type);
        frames.push_back(
            {type, QByteArray(reinterpret_cast<const char *>(receiver.ReceiveBuffer()), length)});
        receiver.ConsumeFrame(length);
    }
    std::vector<uint8_t> types() const {
        std::vector<uint8_t> result;
        for (const HandledFrame &frame : frames)
            result.push_back(frame.type);
        return result;
    }
    std::vector<HandledFrame> frames;
};

// A frame of the given type: start byte, type byte, then payload bytes fill, fill + 1, ...
inline QByteArray MakeFrame(uint8_t type, uint8_t fill = 0x30) {
    QByteArray frame(FrameReceiver::FrameLength(type), '\0');
    frame[0] = char(FrameReceiver::StartByte);
    frame[1] = char(type);
    for (int i = 2; i < frame.size(); ++i)
        frame[i] = char(uint8_t(fill + i));
    return frame;
}

inline QByteArray Sync() {
    QByteArray frame(FrameReceiver::SyncFrameLength, '\0');
    frame[0] = char(FrameReceiver::StartByte);
    frame[1] = char(FrameReceiver::SyncType);
    return frame;
}

inline void Feed(FrameReceiver &receiver, const QByteArray &bytes) {
    receiver.ReceiveBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()));
}

// Builds the two texts of a test from the frames the way capture writes them, and keeps every
// test that an end-of-test frame closed; a yardstick for streams that must store given texts.
class TextsFromFrames : public FrameHandler {
public:
    struct Texts {
        QByteArray printData;
        QByteArray curveData;
    };

    void HandleFrame(uint8_t type, FrameReceiver &receiver) override {
        const uint8_t *frame = receiver.ReceiveBuffer();
        if (type == 0xE7) {
            m_current.printData += QByteArray("$") + hex(frame[2]) + "\r\n";
        } else if (type == 0x05) {
            const QByteArray line(reinterpret_cast<const char *>(frame) + 2, 16);
            m_current.printData += line.left(line.indexOf('\0') < 0 ? 16 : line.indexOf('\0'));
            m_current.printData += "\r\n";
            ++m_textLines;
        } else if (type == 0x06) {
            m_current.printData += " Optionen \r\n";
        } else if (type == 0xA5) {
            const int zero = frame[2] < 40 ? frame[3] : 0;
            m_current.curveData += QByteArray("$") + hex(frame[2]) + "\r\n";
            for (int i = 0; i < 512; ++i) {
                m_current.curveData += hex(uint8_t(std::max(0, frame[3 + i] - zero))) + " ";
                if (i % 16 == 15)
                    m_current.curveData += "\r\n";
            }
        } else if (type == 0x07 && m_textLines > 8) {
            stored.push_back(m_current);
            m_current = {};
            m_textLines = 0;
        }
        receiver.ConsumeFrame(FrameReceiver::FrameLength(type));
    }

    std::vector<Texts> stored;

private:
    static QByteArray hex(uint8_t value) {
        return QByteArray::number(value + 256, 16).toUpper().mid(1);
    }
    Texts m_current;
    int m_textLines = 0;
};
