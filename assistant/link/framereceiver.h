// Frame boundaries in the lane's byte stream: synchronisation, frame lengths, dispatch.
#pragma once

#include <cstdint>
#include <vector>

class FrameReceiver;
class TComport;

// Receives each complete frame of a listed type.
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    // Called only when the whole frame lies at receiver.ReceiveBuffer()[0 .. length - 1]. Must
    // call receiver.ConsumeFrame(length) exactly once and touch nothing behind the frame except
    // by reading (a curve frame's last two samples are the two bytes after it; the first of them
    // has always arrived, a byte not yet received reads as 0).
    virtual void HandleFrame(uint8_t type, FrameReceiver &receiver) = 0;
};

// Consumes every frame and does nothing else.
class IgnoringFrameHandler : public FrameHandler {
public:
    void HandleFrame(uint8_t type, FrameReceiver &receiver) override;
};

// Type bytes of the frames that carry a test; the type alone fixes a frame's length.
namespace FrameType {
constexpr uint8_t Sync = 0x04;
constexpr uint8_t TextLine = 0x05;
constexpr uint8_t Options = 0x06;
constexpr uint8_t EndOfTest = 0x07;
constexpr uint8_t Curve = 0xA5;
constexpr uint8_t Section = 0xE7;
} // namespace FrameType

// Collects the lane's bytes, finds the synchronisation pattern (two sync frames ten bytes apart),
// and hands every complete frame of a listed type to the handler, front to back.
class FrameReceiver {
public:
    static constexpr int BufferSize = 65536;
    static constexpr int PollChunkSize = 4096;
    static constexpr uint8_t StartByte = 0x02;
    static constexpr uint8_t SyncType = FrameType::Sync;
    static constexpr int SyncFrameLength = 10;

    explicit FrameReceiver(FrameHandler &handler);

    // One receive-timer tick: reads at most PollChunkSize waiting bytes from the port and
    // handles them. A tick that reads nothing ends at once.
    void Poll(TComport &port);
    // Handles bytes already read, as a poll that read them would. Chunks longer than
    // PollChunkSize are handled as consecutive polls of PollChunkSize bytes.
    void ReceiveBytes(const uint8_t *data, int count);
    // Hands on every frame already buffered that has at least one byte behind it, as polls would
    // once more bytes came: after a handler threw out of a poll, the frames behind the one it was
    // handling go on at once. (A poll itself ends once the bytes left are fewer than the frame
    // it just handled.)
    void HandleBufferedFrames();
    // At the end of a stream (a file read to its end, a line that fell silent) no further byte
    // comes to release the frames that wait for one: hands every complete frame still buffered
    // to the handler, front to back. A curve frame's tail that never arrived reads as 0.
    void HandleWaitingFrames();
    // Searches the buffer for the synchronisation pattern once more than 30 bytes are buffered,
    // and aligns the buffer to it. Returns Synchronised().
    bool FindSync();
    // Total length of a frame of this type; 0 for an unlisted type.
    static int FrameLength(uint8_t type);
    // Calls the handler for a listed type; an unlisted type drops synchronisation.
    void DispatchFrame(uint8_t type);
    // Removes length bytes from the front of the buffer (clamped to what is buffered).
    void ConsumeFrame(int length);

    // Received bytes not yet consumed, oldest first; once synchronised a frame starts at [0].
    // The byte at [ReceiveCount()] is always 0.
    const uint8_t *ReceiveBuffer() const { return m_buffer.data() + m_start; }
    int ReceiveCount() const { return m_count; }
    bool Synchronised() const { return m_synchronised; }
    void setHandler(FrameHandler &handler) { m_handler = &handler; }

private:
    void receiveChunk(const uint8_t *data, int count);
    void handleFrames();
    void compact();
    void makeRoom(int incoming);
    int findPattern(int from) const;

    FrameHandler *m_handler;
    std::vector<uint8_t> m_buffer; // BufferSize valid bytes at most, plus slack for the 0 behind
    int m_start = 0;               // first unconsumed byte
    int m_count = 0;               // unconsumed bytes from m_start on
    int m_searchFrom = 0;          // no pattern starts before this position (relative to m_start)
    bool m_synchronised = false;
    std::vector<uint8_t> m_pollChunk; // PollChunkSize + 1 bytes
};
