// The receiving core of one workstation: the serial port, the frame receiver, test capture and
// the table it stores into, the tests waiting to be stored, the immediate print and the
// housekeeping. The main window and kovactl import each drive one, so both receive, drop, retry
// and report alike. It never waits for a person: what goes wrong is told to its listener and
// receiving goes on.
#pragma once

#include "app/testlistops.h"
#include "base/clock.h"
#include "base/said.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class CurrentTest;
class FrameReceiver;
class KeptResults;
class KovaDatabase;
class KovaTable;
class ReportPrinter;
class TComport;
class TestCapture;
struct AppState;

enum class PortState {
    Closed,  // no port asked for, or closed
    Open,    // the device is open and read
    Waiting, // a port was asked for, but its device is not there (yet, or any more)
};

// What the station tells the window or kovactl. Every call comes from inside one of the
// station's own calls (a poll, a housekeeping tick, Finish); none may call back into them.
class StationListener {
public:
    virtual ~StationListener() = default;
    // Capture stored a test as an unprocessed row, in the order the lane sent them.
    virtual void TestStored(int32_t id, const QString &registration) {
        (void)id;
        (void)registration;
    }
    // The immediate print made this test the current test (before printing it).
    virtual void CurrentTestChanged(int32_t id) { (void)id; }
    // A test was dropped because a text of it grew past the cap; capture goes on with the next.
    virtual void TestDropped(const Said &notice) { (void)notice; }
    // An error of storing, printing, reading or the housekeeping, in its own words. A database
    // that keeps refusing the waiting tests is told once, until they are all stored.
    virtual void StationError(const Said &error) { (void)error; }
    virtual void PortStateChanged(PortState state) { (void)state; }
    // The database's server cannot be reached (false: the connection broke and is tried again
    // every RetryIntervalMs, with the waiting tests) or can be again (true). Told when it changes.
    virtual void DatabaseReachable(bool reachable) { (void)reachable; }
    // The housekeeping ran (once per rounded day) and deleted this many tests.
    virtual void HousekeepingDone(const HousekeepingResult &result) { (void)result; }
};

class Station {
public:
    static constexpr int ReceiveIntervalMs = 100;
    static constexpr int HousekeepingIntervalMs = 60000;
    // The housekeeping runs when the tick counter exceeds this: on every 101st minute.
    static constexpr int HousekeepingTicks = 100;
    // A waiting test is tried again this long after a failed try. Each try may wait for the
    // engine's lock time-out, so trying at every poll would keep the window from answering.
    static constexpr int RetryIntervalMs = 2000;

    // The most a text of a test may hold; a test that grows past it is dropped.
    static int64_t MaxTestTextBytes();

    // printer may be null: no immediate print (kovactl). The station keeps references to all
    // but the clock; they must outlive it.
    Station(AppState &state, KovaDatabase &database, CurrentTest &current,
            StationListener &listener, ReportPrinter *printer = nullptr, StationClock clock = {});
    ~Station();
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    // The serial port under this name ("COMn:" or a device path), closed first if open. A device
    // that is not there is tried again at every poll, once a second.
    void OpenPort(const QString &portName);
    void ClosePort();
    PortState portState() const;
    TComport &port() { return *m_port; }
    const TComport &port() const { return *m_port; }

    // One receive tick: the waiting tests are tried again when the retry is due (or, with none
    // waiting, a broken connection to the database's server), then at most one chunk is read
    // from the port and handled. Returns the bytes read.
    int Poll();
    // Bytes that came another way (a file), handled in chunks as polls would handle them.
    void ReceiveBytes(const uint8_t *data, int count);
    // At the end of the stream (the window closes, a file or a silent line is read to its end)
    // no further byte comes: what the port has delivered is read, the frames that wait for a
    // next byte (the end of the last test) are handled and the waiting tests tried a last time.
    // True when none is left waiting.
    bool Finish();
    // The waiting tests tried again now, whether or not the retry is due; a broken connection to
    // the database's server is opened again first.
    void RetryWaitingTests();
    // Writes the waiting tests into path as the lane's byte stream, which kovactl import (or
    // another station) stores again; the file is replaced only when written whole. The tests
    // stay waiting. Throws when the file cannot be written.
    void SaveWaitingTests(const QString &path) const;

    // One housekeeping tick; every 101st runs the housekeeping.
    void HousekeepingTick();
    // The housekeeping now (once per rounded day; see Housekeeping in testlistops.h).
    void Housekeeping();

    // The timers of the window: receiving every ReceiveIntervalMs, housekeeping ticks every
    // HousekeepingIntervalMs. Both need an event loop; kovactl and the tests call Poll and
    // HousekeepingTick themselves.
    void StartReceiving();
    void StopReceiving();
    void StartHousekeeping();
    QTimer &receiveTimer() { return m_receiveTimer; }
    QTimer &housekeepingTimer() { return m_housekeepingTimer; }

    // Finished tests that the database has not taken yet.
    int WaitingTests() const;
    // True from a failed store until every waiting test is stored.
    bool StoreFailing() const { return m_failing; }
    // False while the connection to the database's server is broken, as last told.
    bool DatabaseReachable() const { return m_databaseReachable; }
    // Why the waiting tests were last refused; empty when none was.
    const Said &LastStoreError() const { return m_lastStoreError; }
    int housekeepingTicks() const { return m_ticks; }
    const HousekeepingState &housekeepingState() const { return m_housekeeping; }
    FrameReceiver &receiver() { return *m_receiver; }

private:
    class StoredTests;
    // Frames handled again after a failure within one receive, at most: each round consumes the
    // frame whose handler threw, so a few suffice; the bound keeps a poll short.
    static constexpr int MaxRounds = 64;
    // Polls that Finish reads the port for, at most: a line that keeps sending cannot hold the
    // end (4 MB at most; at line speed the lane sends 960 bytes a second).
    static constexpr int MaxFinishPolls = 1024;

    void receive(const uint8_t *data, int count);
    void testStored(int32_t id);
    void printNewTest(int32_t id);
    // Runs work; an error is told (a store failure once until the tests are stored). False when
    // work threw.
    bool step(const std::function<void()> &work);
    void notePortState();
    // Tells a change of the database's reachability.
    void noteDatabaseState();
    bool retryDue() const;
    // With no test waiting, a broken connection is tried again by itself: the window shows when
    // the server is back. Its failures were said with the error that broke the connection.
    void reconnectDatabase();

    AppState &m_state;
    KovaDatabase &m_database;
    CurrentTest &m_current;
    StationListener &m_listener;
    ReportPrinter *m_printer;
    StationClock m_clock;
    std::unique_ptr<TComport> m_port;
    std::unique_ptr<KovaTable> m_captureTable;
    std::unique_ptr<StoredTests> m_storedTests;
    // Every test is stored with its kept judgement; why the last one could not be kept, to be
    // told after it is stored.
    std::unique_ptr<KeptResults> m_kept;
    QString m_keepError;
    std::unique_ptr<TestCapture> m_capture;
    std::unique_ptr<FrameReceiver> m_receiver;
    std::vector<uint8_t> m_chunk;
    bool m_failing = false;
    // The immediate print failed and has not worked since: said once, not for every test.
    bool m_printFailing = false;
    qint64 m_lastFailure = 0;
    Said m_lastStoreError;
    PortState m_portState = PortState::Closed;
    bool m_permissionTold = false; // the port's permission failure was told
    bool m_databaseReachable = true;
    HousekeepingState m_housekeeping;
    int m_ticks = 0;
    QTimer m_receiveTimer;
    QTimer m_housekeepingTimer;
};
