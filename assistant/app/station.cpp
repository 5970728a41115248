#include "app/station.h"

#include "app/appstate.h"
#include "app/currenttest.h"
#include "app/printservice.h"
#include "base/error.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/streammaker.h"
#include "link/testcapture.h"
#include "settings/say.h"
#include "statistics/keptresults.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/schema.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

// Capture's hand-over of every stored test: told to the listener, then printed at once.
class Station::StoredTests : public NewTestPrinter {
public:
    explicit StoredTests(Station &station) : m_station(station) {}
    void PrintNewTest(int32_t Id) override {
        m_station.testStored(Id);
        m_station.printNewTest(Id);
    }

private:
    Station &m_station;
};

Station::Station(AppState &state, KovaDatabase &database, CurrentTest &current,
                 StationListener &listener, ReportPrinter *printer, StationClock clock)
    : m_state(state), m_database(database), m_current(current), m_listener(listener),
      m_printer(printer), m_clock(std::move(clock)),
      m_port(std::make_unique<TComport>(m_clock.steadyMs)),
      m_captureTable(std::make_unique<KovaTable>(database, MessungenTable())),
      m_storedTests(std::make_unique<StoredTests>(*this)),
      m_chunk(FrameReceiver::PollChunkSize + 1) { // the port writes a 0 behind what it read
    m_captureTable->open();
    m_capture = std::make_unique<TestCapture>(m_state.capture, m_state.curves, *m_captureTable,
                                              m_storedTests.get(), m_clock.now);
    m_capture->setDropNotice([this](const Said &notice) { m_listener.TestDropped(notice); });
    // Each test is judged as it is stored, in the settings of that moment, and kept with its row.
    m_kept = std::make_unique<KeptResults>(database, m_state);
    m_capture->setStoredTestCompanion(
        &database, [this](int32_t id, const QByteArray &printData, const QByteArray &curveData) {
            m_kept->useContext(m_state);
            m_keepError = m_kept->keepStoredTest(id, StoredTexts{printData, curveData});
        });
    m_capture->ResetCapture();
    m_receiver = std::make_unique<FrameReceiver>(*m_capture);

    m_receiveTimer.setInterval(ReceiveIntervalMs);
    QObject::connect(&m_receiveTimer, &QTimer::timeout, &m_receiveTimer, [this] { Poll(); });
    m_housekeepingTimer.setInterval(HousekeepingIntervalMs);
    QObject::connect(&m_housekeepingTimer, &QTimer::timeout, &m_housekeepingTimer,
                     [this] { HousekeepingTick(); });
}

int64_t Station::MaxTestTextBytes() {
    return MaxCapturedTextBytes;
}

Station::~Station() {
    m_receiveTimer.stop();
    m_housekeepingTimer.stop();
    m_port->Close();
}

void Station::OpenPort(const QString &portName) {
    m_port->Open(portName);
    m_permissionTold = false;
    notePortState();
}

void Station::ClosePort() {
    m_port->Close();
    notePortState();
}

PortState Station::portState() const {
    if (m_port->Handle() != TComport::InvalidHandle)
        return PortState::Open;
    return m_port->Waiting() ? PortState::Waiting : PortState::Closed;
}

void Station::notePortState() {
    // A port the user may not open is tried again every second; saying so once is enough.
    if (m_port->PermissionDenied() && !m_permissionTold) {
        m_permissionTold = true;
        m_listener.StationError(m_port->OpenErrorText());
    }
    const PortState now = portState();
    if (now == m_portState)
        return;
    m_portState = now;
    m_listener.PortStateChanged(now);
}

bool Station::retryDue() const {
    return m_clock.steadyMs() - m_lastFailure >= RetryIntervalMs;
}

int Station::Poll() {
    if (retryDue()) {
        if (m_capture->WaitingTests() > 0 && m_failing)
            RetryWaitingTests();
        else if (!m_database.connected())
            reconnectDatabase();
    }
    noteDatabaseState();
    int count = 0;
    step([this, &count] { count = m_port->Read(m_chunk.data(), FrameReceiver::PollChunkSize); });
    notePortState();
    if (count > 0)
        receive(m_chunk.data(), count);
    return count;
}

void Station::ReceiveBytes(const uint8_t *data, int count) {
    while (count > 0) {
        const int chunk = std::min(count, FrameReceiver::PollChunkSize);
        receive(data, chunk);
        data += chunk;
        count -= chunk;
    }
}

void Station::receive(const uint8_t *data, int count) {
    // A store that failed inside the chunk stops its frame loop: the frames behind go on now,
    // not when the lane's next bytes arrive.
    bool failed = !step([this, data, count] { m_receiver->ReceiveBytes(data, count); });
    for (int round = 0; failed && round < MaxRounds; ++round)
        failed = !step([this] { m_receiver->HandleBufferedFrames(); });
}

bool Station::Finish() {
    // What the port has delivered is read and handled first: nothing delivered is dropped.
    for (int poll = 0; poll < MaxFinishPolls && Poll() > 0; ++poll) {
    }
    for (int round = 0; round < MaxRounds; ++round)
        if (step([this] { m_receiver->HandleWaitingFrames(); }))
            break;
    RetryWaitingTests();
    return m_capture->WaitingTests() == 0;
}

void Station::RetryWaitingTests() {
    if (m_capture->WaitingTests() > 0)
        step([this] {
            m_database.reconnect();
            m_capture->StoreWaitingTests();
        });
}

void Station::reconnectDatabase() {
    if (CaughtError([this] { m_database.reconnect(); }))
        m_lastFailure = m_clock.steadyMs();
    noteDatabaseState();
}

void Station::noteDatabaseState() {
    const bool reachable = m_database.connected();
    if (reachable == m_databaseReachable)
        return;
    m_databaseReachable = reachable;
    // The first try comes one interval after the break was seen.
    if (!reachable)
        m_lastFailure = m_clock.steadyMs();
    m_listener.DatabaseReachable(reachable);
}

void Station::SaveWaitingTests(const QString &path) const {
    QByteArray stream;
    for (const auto &[printData, curveData] : m_capture->WaitingTestTexts())
        stream += MakeLaneStream(printData, curveData);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size() || !file.commit())
        throw KovaError(Say(txtCannotWrite, QDir::toNativeSeparators(path), file.errorString()));
}

int Station::WaitingTests() const {
    return m_capture->WaitingTests();
}

bool Station::step(const std::function<void()> &work) {
    const std::optional<Said> error = CaughtSaid(work);
    noteDatabaseState();
    const bool waiting = m_capture->WaitingTests() > 0;
    if (!error) {
        if (!waiting)
            m_failing = false;
        return true;
    }
    if (!waiting) {
        // Not a test left unstored (a print that failed, say): told as it comes.
        m_listener.StationError(*error);
        return false;
    }
    m_lastFailure = m_clock.steadyMs();
    m_lastStoreError = *error;
    if (!m_failing) {
        m_failing = true;
        m_listener.StationError(*error);
    }
    return false;
}

void Station::testStored(int32_t id) {
    if (m_keepError.isEmpty())
        m_keepError = m_capture->TakeCompanionError();
    if (!m_keepError.isEmpty()) {
        // The test is stored; its judgement is made when it is first read.
        m_listener.StationError(Say(txtJudgementNotKept, id, m_keepError));
        m_keepError.clear();
    }
    m_listener.TestStored(id, m_captureTable->fieldText(QStringLiteral("Kennzeichen")));
}

// With print mode 1 ("Sofort Drucken") a newly stored test becomes the current test and its
// numeric report is printed at once; with any other mode the current test stays. The views follow
// the new test before the print, so an error of the printer leaves them right. A printer that
// keeps failing is said once, until a print works again: the test is stored either way.
void Station::printNewTest(int32_t id) {
    if (!m_printer || m_state.settings.PrintMode != 1)
        return;
    if (!m_current.load(id))
        throw KovaError(Say(txtStoredTestGone, id));
    m_state.AutoPrinted = true;
    m_listener.CurrentTestChanged(id);
    const std::optional<Said> error = CaughtSaid([this] {
        PrintReport(m_state, m_current.evaluated(), ReportKind::Numeric, CurveSelection::BothAxles,
                    m_current.registration(), *m_printer);
    });
    const bool first = !m_printFailing;
    m_printFailing = error.has_value();
    if (error && first)
        throw KovaError(*error);
}

void Station::HousekeepingTick() {
    if (++m_ticks > HousekeepingTicks) {
        m_ticks = 0;
        Housekeeping();
    }
}

void Station::Housekeeping() {
    HousekeepingResult result;
    const std::optional<Said> error = CaughtSaid([this, &result] {
        result = ::Housekeeping(m_database, m_state.settings.DeletePeriod, m_housekeeping,
                                m_clock.now());
    });
    if (error)
        m_listener.StationError(*error);
    else if (result.Ran)
        m_listener.HousekeepingDone(result);
}

void Station::StartReceiving() {
    m_receiveTimer.start();
}

void Station::StopReceiving() {
    m_receiveTimer.stop();
}

void Station::StartHousekeeping() {
    m_housekeepingTimer.start();
}
