#include "receivepoll.h"

#include "errorbox.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"

ReceivePoll::ReceivePoll(FrameReceiver &receiver, TestCapture &capture, TComport &port,
                         ShowError show)
    : m_receiver(receiver), m_capture(capture), m_port(port), m_show(std::move(show)) {}

void ReceivePoll::Tick() {
    if (m_capture.WaitingTests() > 0 && m_sinceFailure.isValid() &&
        m_sinceFailure.elapsed() >= RetryIntervalMs)
        step([this] { m_capture.StoreWaitingTests(); });
    // A store that failed inside the poll stops its frame loop: the frames behind go on now,
    // not when the lane's next bytes arrive.
    bool failed = !step([this] { m_receiver.Poll(m_port); });
    for (int round = 0; failed && round < MaxRounds; ++round)
        failed = !step([this] { m_receiver.HandleBufferedFrames(); });
}

void ReceivePoll::Finish() {
    for (int round = 0; round < MaxRounds; ++round)
        if (step([this] { m_receiver.HandleWaitingFrames(); }))
            break;
    step([this] { m_capture.StoreWaitingTests(); });
}

bool ReceivePoll::step(const std::function<void()> &work) {
    const std::optional<QString> error = CaughtError(work);
    const bool waiting = m_capture.WaitingTests() > 0;
    if (!error) {
        if (!waiting)
            m_failing = false;
        return true;
    }
    if (!waiting) {
        // Not a test left unstored (a print that failed, say): said as it comes.
        m_show(*error);
        return false;
    }
    m_sinceFailure.restart();
    if (!m_failing) {
        m_failing = true;
        m_show(*error);
    }
    return false;
}
