// One tick of the receive timer: the tests that wait to be stored are tried again, then the port
// is read. A database that refuses the tests (locked by another program, a full disk) is said
// once, not at every tick, and the finished tests wait in memory until it takes them.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

class FrameReceiver;
class TComport;
class TestCapture;

class ReceivePoll {
public:
    // A waiting test is tried again this long after a failed try. Each try may wait for the
    // engine's lock time-out, so trying at every tick would keep the window from answering.
    static constexpr int RetryIntervalMs = 2000;

    using ShowError = std::function<void(const QString &text)>;
    ReceivePoll(FrameReceiver &receiver, TestCapture &capture, TComport &port, ShowError show);

    void Tick();
    // At the end of the program no further byte comes: the frames that wait for one (the end of
    // the last test) are handled, and the waiting tests are tried a last time.
    void Finish();
    // True from a failed store until every waiting test is stored.
    bool StoreFailing() const { return m_failing; }

private:
    // Frames handled again after a failure within one tick, at most: each round consumes the
    // frame whose handler threw, so a few suffice; the bound keeps a tick short.
    static constexpr int MaxRounds = 64;
    // Runs work; an error is shown (a store failure once until the tests are stored). False
    // when work threw.
    bool step(const std::function<void()> &work);

    FrameReceiver &m_receiver;
    TestCapture &m_capture;
    TComport &m_port;
    ShowError m_show;
    bool m_failing = false;
    QElapsedTimer m_sinceFailure;
};
