// Frame handlers and stream pieces shared by the link tests.
#pragma once

#include "link/framereceiver.h"

#include <QByteArray>
#include <QStringList>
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
