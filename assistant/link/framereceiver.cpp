#include "framereceiver.h"

#include "comport.h"

#include <algorithm>
#include <cstring>

// Overflow policy. The buffer holds at most BufferSize bytes, whatever arrives:
// - While synchronised nothing can pile up: a poll ends only when the bytes left are fewer than
//   the frame just looked at, so at most 513 bytes wait, and a chunk of 4096 comes on top.
// - While searching, a failed search proves that no pattern begins before the last 11 bytes
//   (the pattern needs bytes i .. i + 11). When a chunk would not fit, those bytes are dropped
//   and the last 11 kept, so a pattern that is still arriving is never cut.
// - Should a handler keep its frame tick after tick until the buffer is full, synchronisation
//   is dropped and the oldest bytes give way, so the receiver recovers at the next pattern.
namespace {
constexpr int PatternSpan = 12; // bytes i .. i + 11 of the two sync frame starts
constexpr int MinBufferedToSearch = 31;
constexpr int BufferSlack = 16; // room behind the last byte for the 0 and a curve's tail
} // namespace

void IgnoringFrameHandler::HandleFrame(uint8_t type, FrameReceiver &receiver) {
    receiver.ConsumeFrame(FrameReceiver::FrameLength(type));
}

FrameReceiver::FrameReceiver(FrameHandler &handler)
    : m_handler(&handler), m_buffer(BufferSize + BufferSlack, 0),
      m_pollChunk(PollChunkSize + 1, 0) {}

int FrameReceiver::FrameLength(uint8_t type) {
    switch (type) {
    case FrameType::Sync:
        return 10;
    case FrameType::TextLine:
        return 18;
    case FrameType::Options:
        return 130;
    case FrameType::EndOfTest:
        return 2;
    case 0x08:
        return 2;
    case 0x09:
        return 2;
    case 0x0A:
        return 3;
    case FrameType::Curve:
        return 513;
    case FrameType::Section:
        return 3;
    default:
        return 0;
    }
}

void FrameReceiver::Poll(TComport &port) {
    const int n = port.Read(m_pollChunk.data(), PollChunkSize);
    if (n < 1)
        return;
    ReceiveBytes(m_pollChunk.data(), std::min(n, PollChunkSize));
}

void FrameReceiver::ReceiveBytes(const uint8_t *data, int count) {
    while (count > 0) {
        const int chunk = std::min(count, PollChunkSize);
        receiveChunk(data, chunk);
        data += chunk;
        count -= chunk;
    }
}

void FrameReceiver::receiveChunk(const uint8_t *data, int count) {
    compact();
    makeRoom(count);
    std::memcpy(m_buffer.data() + m_count, data, static_cast<size_t>(count));
    m_count += count;
    m_buffer[static_cast<size_t>(m_count)] = 0;
    if (!m_synchronised)
        FindSync();
    if (m_synchronised)
        handleFrames();
}

void FrameReceiver::HandleBufferedFrames() {
    for (;;) {
        const int before = m_count;
        if (!m_synchronised)
            FindSync();
        if (m_synchronised)
            handleFrames();
        if (m_count == before)
            return;
    }
}

void FrameReceiver::handleFrames() {
    for (;;) {
        // The type byte has not arrived yet: the frame waits for the next poll.
        if (m_count < 2)
            return;
        const uint8_t type = ReceiveBuffer()[1];
        const int length = FrameLength(type);
        if (length == 0) {
            DispatchFrame(type); // drops synchronisation, the bytes stay
            return;
        }
        if (length >= m_count)
            return;
        const int before = m_count;
        DispatchFrame(type);
        // A handler that kept its frame gets it again on the next poll rather than looping here.
        if (m_count >= before)
            return;
        if (!(length < m_count && m_synchronised))
            return;
    }
}

void FrameReceiver::HandleWaitingFrames() {
    while (m_synchronised && m_count >= 2) {
        // The two bytes behind the data (a curve frame's last samples) have not arrived.
        m_buffer[size_t(m_start + m_count)] = 0;
        m_buffer[size_t(m_start + m_count + 1)] = 0;
        const uint8_t type = ReceiveBuffer()[1];
        if (FrameLength(type) > m_count)
            return;
        const int before = m_count;
        DispatchFrame(type);
        if (m_count >= before)
            return;
    }
}

bool FrameReceiver::FindSync() {
    if (m_synchronised || m_count < MinBufferedToSearch)
        return m_synchronised;
    const int found = findPattern(m_searchFrom);
    if (found < 0) {
        m_searchFrom = std::max(0, m_count - (PatternSpan - 1));
        return false;
    }
    m_synchronised = true;
    m_start += found;
    m_count -= found;
    m_searchFrom = 0;
    return true;
}

int FrameReceiver::findPattern(int from) const {
    const uint8_t *buffer = ReceiveBuffer();
    for (int i = from; i + PatternSpan - 1 < m_count; ++i) {
        if (buffer[i] == StartByte && buffer[i + 1] == SyncType &&
            buffer[i + SyncFrameLength] == StartByte && buffer[i + SyncFrameLength + 1] == SyncType)
            return i;
    }
    return -1;
}

void FrameReceiver::DispatchFrame(uint8_t type) {
    const int length = FrameLength(type);
    if (length == 0) {
        m_synchronised = false;
        m_searchFrom = 0;
        return;
    }
    if (length > m_count)
        return; // the frame is not complete; the handler may only see whole frames
    m_handler->HandleFrame(type, *this);
}

void FrameReceiver::ConsumeFrame(int length) {
    length = std::clamp(length, 0, m_count);
    m_start += length;
    m_count -= length;
    m_searchFrom = std::max(0, m_searchFrom - length);
}

void FrameReceiver::compact() {
    if (m_start == 0)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + m_start, static_cast<size_t>(m_count));
    m_start = 0;
    m_buffer[static_cast<size_t>(m_count)] = 0;
}

void FrameReceiver::makeRoom(int incoming) {
    if (m_count + incoming <= BufferSize)
        return;
    if (m_synchronised) {
        m_synchronised = false;
        m_searchFrom = 0;
    }
    int drop = m_searchFrom;
    if (m_count - drop + incoming > BufferSize)
        drop = m_count + incoming - BufferSize;
    ConsumeFrame(drop);
    compact();
}
