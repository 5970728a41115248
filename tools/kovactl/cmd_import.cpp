// kovactl import: lane bytes from a file or a serial device through the station's receiver and
// capture into the test table, as the assistant receives them.
#include "app/appstate.h"
#include "app/currenttest.h"
#include "app/station.h"
#include "base/error.h"
#include "base/userfile.h"
#include "filereader.h"
#include "kovactl.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "options.h"
#include "output.h"
#include "settings/say.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <limits>

namespace {

constexpr int DefaultIdleMs = 2000;
// How long, once the source ended, tests wait for a database server that cannot be reached.
constexpr int DefaultWaitMs = 60000;
constexpr int PollIntervalMs = 100;
// The receiver searches for the synchronisation pattern only once more bytes are buffered.
constexpr int MaxBufferedWithoutSearch = 30;

// Counts the bytes handed to the station, so that what came after the last stored test can be
// told at the end.
class CountingFeed {
public:
    explicit CountingFeed(Station &station) : m_station(station) {}
    void feed(const uint8_t *data, int count) {
        m_fed += count;
        m_station.ReceiveBytes(data, count);
    }
    // Bytes the station read from its port itself.
    void count(int count) { m_fed += count; }
    FrameReceiver &receiver() const { return m_station.receiver(); }
    qint64 fed() const { return m_fed; }
    // Stream position right behind the frame at the front of the receive buffer.
    qint64 behindFrontFrame(int length) const {
        return m_fed - m_station.receiver().ReceiveCount() + length;
    }

private:
    Station &m_station;
    qint64 m_fed = 0;
};

// What the station tells: each stored test is announced on standard output at once, so a caller
// sees it even if kovactl is stopped right after; a dropped test is said on standard error, and
// so is a database server that goes away and comes back; an error is kept, for the end.
class ImportListener : public StationListener {
public:
    void TestStored(int32_t id, const QString &registration) override {
        PrintLine(QStringLiteral("stored %1 %2").arg(id).arg(EscapeControls(registration)));
        ++m_count;
        // Capture consumes the end-of-test frame before it stores the test.
        if (m_feed)
            m_storedUpTo = m_feed->behindFrontFrame(0);
    }
    void TestDropped(const Said &notice) override { PrintNotice(notice); }
    void DatabaseReachable(bool reachable) override {
        PrintNotice(reachable ? QStringLiteral("the database server can be reached again")
                              : QStringLiteral("the database server cannot be reached; received "
                                               "tests wait and are tried again every %1 ms")
                                    .arg(Station::RetryIntervalMs));
    }
    // A database that refuses the tests is said at the end, when they are still not stored;
    // anything else is said as it comes.
    void StationError(const Said &error) override {
        if (m_station && m_station->WaitingTests() > 0)
            m_lastError = error;
        else
            PrintNotice(error);
    }

    void setStation(const Station &station, const CountingFeed &feed) {
        m_station = &station;
        m_feed = &feed;
    }
    int count() const { return m_count; }
    // Stream position behind the last stored test; 0 before the first.
    qint64 storedUpTo() const { return m_storedUpTo; }
    const Said &lastError() const { return m_lastError; }

private:
    const Station *m_station = nullptr;
    const CountingFeed *m_feed = nullptr;
    int m_count = 0;
    qint64 m_storedUpTo = 0;
    Said m_lastError;
};

struct ImportOptions {
    QString source;
    int idleMs = DefaultIdleMs;
    int waitMs = DefaultWaitMs;
    int tests = 0; // 0: no limit
};

int NumberOption(const QStringList &args, int &i, int minimum) {
    const QString option = args[i];
    if (i + 1 >= args.size())
        throw UsageError(QStringLiteral("%1 needs a number").arg(option).toStdString());
    return IntegerOption(option, args[++i], minimum, std::numeric_limits<int>::max());
}

bool IsComName(const QString &source) {
    static const QRegularExpression comName(QStringLiteral("^COM[1-9][0-9]{0,2}:$"));
    return comName.match(source).hasMatch();
}

// A serial device: "COMn:" or a device file (a path to nothing is told as missing by the port's
// reading). A regular file and a pipe (a FIFO, standard input) are read as a stream of lane bytes.
bool IsPortName(const QString &source) {
    return IsComName(source) || !QFileInfo::exists(source) ||
           NonRegularKind(source) == QLatin1String("a device");
}

ImportOptions ParseOptions(const QStringList &args, const QString &callerDir) {
    ImportOptions options;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--idle-ms"))
            options.idleMs = NumberOption(args, i, 0);
        else if (args[i] == QLatin1String("--wait-ms"))
            options.waitMs = NumberOption(args, i, 0);
        else if (args[i] == QLatin1String("--tests"))
            options.tests = NumberOption(args, i, 1);
        else if (args[i].startsWith(QLatin1String("--")) || !options.source.isEmpty())
            throw UsageError(QStringLiteral("unexpected argument %1").arg(args[i]).toStdString());
        else
            options.source = args[i];
    }
    if (options.source.isEmpty())
        throw UsageError("SOURCE is missing");
    // A path is the user's, typed where kovactl was started; a COMn: name belongs to the working
    // directory's ports/ folder.
    if (!IsComName(options.source))
        options.source = CallerPath(callerDir, options.source);
    if (QFileInfo(options.source).isDir())
        throw KovaError(Say(txtImportSourceIsAFolder, QDir::toNativeSeparators(options.source)));
    return options;
}

// How many bytes of a file to hand the receiver next, as one poll. A poll ends at a long frame
// while shorter complete frames wait behind it for the next bytes; at the end of a file no next
// bytes come, and such frames would be stranded. So each chunk completes the frame at the front
// plus the two bytes behind it (a curve frame's last two samples). The frame that ends the file
// waits for a byte like any other; at the end of the file it is released.
//
// While the receiver searches for the synchronisation pattern, bytes come one at a time, except
// where that cannot change the outcome: once a search of the buffered bytes has failed, a run of
// bytes that holds no start byte (0x02) and no sync type byte (0x04) cannot complete a pattern,
// so it goes in whole. Noise, or a file that is no lane stream at all, is read at full speed.
int NextFileChunk(FrameReceiver &receiver, const char *ahead, qsizetype available) {
    if (!receiver.Synchronised() && !receiver.FindSync()) {
        if (receiver.ReceiveCount() <= MaxBufferedWithoutSearch)
            return 1;
        const qsizetype limit = std::min<qsizetype>(available, FrameReceiver::PollChunkSize);
        qsizetype run = 0;
        while (run < limit && uint8_t(ahead[run]) != FrameReceiver::StartByte &&
               uint8_t(ahead[run]) != FrameReceiver::SyncType)
            ++run;
        return int(std::max<qsizetype>(run, 1));
    }
    if (receiver.ReceiveCount() < 2)
        return 1;
    const int length = FrameReceiver::FrameLength(receiver.ReceiveBuffer()[1]);
    if (length == 0)
        return 1;
    return std::clamp(length + 2 - receiver.ReceiveCount(), 1, FrameReceiver::PollChunkSize);
}

// Reads the file or pipe a block at a time; memory does not grow with the file. Reads to its end
// (true), or until tests tests were stored when tests is not 0 (false): a pipe that never ends is
// left there.
bool ImportFile(const QString &path, CountingFeed &feed, const ImportListener &listener,
                int tests) {
    ChunkedFileReader file(path);
    while (!file.atEnd()) {
        if (tests > 0 && listener.count() >= tests)
            return false;
        qsizetype available = 0;
        const char *ahead = file.ahead(FrameReceiver::PollChunkSize, available);
        const int count =
            int(std::min<qsizetype>(NextFileChunk(feed.receiver(), ahead, available), available));
        feed.feed(reinterpret_cast<const uint8_t *>(ahead), count);
        file.skip(count);
    }
    return true;
}

// Tests wait for a database server that cannot be reached (stopped, restarting): the source is
// not over for them while it comes back within the wait.
bool WaitingForTheServer(const Station &station, const KovaDatabase &database) {
    return station.WaitingTests() > 0 && !database.connected();
}

// Polls the station's port as the window's receive timer does, until the line falls silent (true)
// or enough tests were stored (false). Waiting tests are tried again meanwhile, as in the window;
// while they wait for the database's server, a silent line is read on for up to waitMs more.
bool ImportDevice(const ImportOptions &options, Station &station, const KovaDatabase &database,
                  CountingFeed &feed, const ImportListener &listener) {
    const QString device = TComport::ResolvePortName(options.source);
    if (!QFileInfo::exists(device))
        throw KovaError(Say(txtNoFileOrDevice, device));
    station.OpenPort(options.source);
    if (station.portState() != PortState::Open)
        throw KovaError(Say(txtCannotOpenPort, device));
    QElapsedTimer sinceLastByte;
    sinceLastByte.start();
    for (;;) {
        // One poll: what is waiting, at most one chunk.
        const int count = station.Poll();
        if (count > 0) {
            feed.count(count);
            sinceLastByte.restart();
        }
        if (options.tests > 0 && listener.count() >= options.tests)
            return false;
        const qint64 idle = sinceLastByte.elapsed();
        const qint64 end =
            options.idleMs +
            (WaitingForTheServer(station, database) ? qint64(options.waitMs) : qint64(0));
        if (idle >= end)
            return true;
        if (count == 0)
            QThread::msleep(ulong(std::min<qint64>(PollIntervalMs, end - idle)));
    }
}

// After the end of a file: tests that wait for the database's server are tried again every retry
// interval, for at most waitMs, and a last time at its end.
void WaitForTheServer(const ImportOptions &options, Station &station,
                      const KovaDatabase &database) {
    if (!WaitingForTheServer(station, database))
        return;
    QElapsedTimer waited;
    waited.start();
    while (WaitingForTheServer(station, database) && waited.elapsed() < options.waitMs) {
        QThread::msleep(ulong(std::min<qint64>(PollIntervalMs, options.waitMs - waited.elapsed())));
        station.Poll();
    }
    station.RetryWaitingTests();
}

// Tests that are still not stored at the end go into a lane stream in the working directory, as
// the window saves them when it closes; the error says how many, why, and where they are.
[[noreturn]] void FailWithUnstoredTests(const Station &station, const ImportListener &listener,
                                        const QString &workDir) {
    const int waiting = station.WaitingTests();
    // The last refusal, on one line.
    QString reason =
        (!station.LastStoreError().isEmpty() ? station.LastStoreError() : listener.lastError())
            .English();
    reason = reason.simplified();
    if (reason.isEmpty())
        reason = QStringLiteral("the database did not take them");
    QString text = QStringLiteral("%1 of %2 tests could not be stored (%3)")
                       .arg(waiting)
                       .arg(waiting + listener.count())
                       .arg(reason);
    const QString path = QDir(workDir).filePath(
        QStringLiteral("unstored-tests-%1.lane")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
    const std::optional<QString> error =
        CaughtError([&station, &path] { station.SaveWaitingTests(path); });
    if (error)
        text += QStringLiteral("; saving them failed too: %1").arg(*error);
    else
        text += QStringLiteral("; they were saved to %1, which \"kovactl import\" stores later")
                    .arg(QDir::toNativeSeparators(path));
    throw KovaError(text);
}

// The source was read to its end, but not everything became a stored test: said on standard
// error, while the exit status stays 0.
void TellWhatWasNotStored(const CaptureState &capture, const ImportListener &listener,
                          const CountingFeed &feed) {
    if (!capture.PrintData.isEmpty() || !capture.CurveData.isEmpty())
        PrintNotice(Say(txtUnfinishedTestDropped, feed.fed() - listener.storedUpTo()));
    else if (listener.count() == 0)
        PrintNotice(Say(txtNoTestFound));
}

int RunImport(KovactlContext &context, const QStringList &args) {
    const ImportOptions options = ParseOptions(args, context.callerDir);
    AppState &state = context.prepareState();
    KovaDatabase &database = context.openDatabase();
    CurrentTest current(state, database);
    ImportListener listener;
    // No printer: kovactl never prints a test it stores.
    Station station(state, database, current, listener);
    CountingFeed feed(station);
    listener.setStation(station, feed);
    const bool device = IsPortName(options.source);
    const bool streamEnded = device ? ImportDevice(options, station, database, feed, listener)
                                    : ImportFile(options.source, feed, listener, options.tests);
    // At the end of the stream no byte comes to release the frames that wait for one, such as
    // the end of the last test. The tests the database refused are tried a last time; a file's
    // tests wait for a server that cannot be reached until it is back or the wait is over (a
    // line's waited while the line was read on).
    if (streamEnded)
        station.Finish();
    else
        station.RetryWaitingTests();
    if (!device)
        WaitForTheServer(options, station, database);
    station.ClosePort();
    if (station.WaitingTests() > 0)
        FailWithUnstoredTests(station, listener, context.workDir);
    TellWhatWasNotStored(state.capture, listener, feed);
    return 0;
}

const KovactlRegistration registration({
    "import",
    "import SOURCE [--idle-ms N] [--wait-ms N] [--tests N]",
    "store the tests of a lane byte stream: a file or a pipe (a FIFO, /dev/stdin), read to its "
    "end unless --tests N tests were stored first; or a serial device or COMn:, read until it "
    "was idle for --idle-ms N milliseconds (2000) or --tests N tests were stored. Tests that "
    "wait for a database server that cannot be reached are tried again every 2 seconds, for up "
    "to --wait-ms N milliseconds (60000) after the source ended; tests still not stored then "
    "are saved to unstored-tests-DATE-TIME.lane in the working directory and the call fails",
    &RunImport,
});

} // namespace
