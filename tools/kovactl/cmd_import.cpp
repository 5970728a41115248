// kovactl import: lane bytes from a file or a serial device through the receiver and capture into
// the test table.
#include "app/appstate.h"
#include "base/error.h"
#include "filereader.h"
#include "kovactl.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "options.h"
#include "output.h"
#include "store/dataset.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int DefaultIdleMs = 2000;
constexpr int PollIntervalMs = 100;
// The receiver searches for the synchronisation pattern only once more bytes are buffered.
constexpr int MaxBufferedWithoutSearch = 30;

// Hands the receiver its bytes and counts them, so that what came after the last stored test
// can be told at the end.
class CountingFeed {
public:
    explicit CountingFeed(FrameReceiver &receiver) : m_receiver(receiver) {}
    void feed(const uint8_t *data, int count) {
        m_fed += count;
        m_receiver.ReceiveBytes(data, count);
    }
    FrameReceiver &receiver() const { return m_receiver; }
    qint64 fed() const { return m_fed; }
    // Stream position right behind the frame at the front of the receive buffer.
    qint64 behindFrontFrame(int length) const { return m_fed - m_receiver.ReceiveCount() + length; }

private:
    FrameReceiver &m_receiver;
    qint64 m_fed = 0;
};

// Announces each stored test on standard output at once, so a caller sees it even if kovactl is
// stopped right after.
class StoredTestAnnouncer : public NewTestPrinter {
public:
    StoredTestAnnouncer(KovaTable &messungen, const CountingFeed &feed)
        : m_messungen(messungen), m_feed(feed) {}
    void PrintNewTest(int32_t Id) override {
        PrintLine(QStringLiteral("stored %1 %2")
                      .arg(Id)
                      .arg(EscapeControls(m_messungen.fieldText(QStringLiteral("Kennzeichen")))));
        ++m_count;
        // Capture consumes the end-of-test frame before it stores the test.
        m_storedUpTo = m_feed.behindFrontFrame(0);
    }
    int count() const { return m_count; }
    // Stream position behind the last stored test; 0 before the first.
    qint64 storedUpTo() const { return m_storedUpTo; }

private:
    KovaTable &m_messungen;
    const CountingFeed &m_feed;
    int m_count = 0;
    qint64 m_storedUpTo = 0;
};

struct ImportOptions {
    QString source;
    int idleMs = DefaultIdleMs;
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

bool IsPortName(const QString &source) {
    return IsComName(source) || !QFileInfo(source).isFile();
}

ImportOptions ParseOptions(const QStringList &args, const QString &callerDir) {
    ImportOptions options;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--idle-ms"))
            options.idleMs = NumberOption(args, i, 0);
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

// Reads the file a block at a time; memory does not grow with the file.
void ImportFile(const QString &path, CountingFeed &feed) {
    ChunkedFileReader file(path);
    while (!file.atEnd()) {
        qsizetype available = 0;
        const char *ahead = file.ahead(FrameReceiver::PollChunkSize, available);
        const int count =
            int(std::min<qsizetype>(NextFileChunk(feed.receiver(), ahead, available), available));
        feed.feed(reinterpret_cast<const uint8_t *>(ahead), count);
        file.skip(count);
    }
    feed.receiver().HandleWaitingFrames();
}

void ImportDevice(const ImportOptions &options, CountingFeed &feed,
                  const StoredTestAnnouncer &announcer) {
    const QString device = TComport::ResolvePortName(options.source);
    if (!QFileInfo::exists(device))
        throw KovaError(QStringLiteral("There is no file or serial device %1").arg(device));
    TComport port;
    if (port.Open(options.source) == TComport::InvalidHandle)
        throw KovaError(QStringLiteral("Cannot open the serial port %1").arg(device));
    QElapsedTimer sinceLastByte;
    sinceLastByte.start();
    std::vector<uint8_t> chunk(FrameReceiver::PollChunkSize + 1); // Read writes a 0 behind
    for (;;) {
        if (port.BytesWaiting() > 0) {
            // One poll: what is waiting, at most one chunk.
            const int count = port.Read(chunk.data(), FrameReceiver::PollChunkSize);
            if (count > 0)
                feed.feed(chunk.data(), count);
            sinceLastByte.restart();
        }
        if (options.tests > 0 && announcer.count() >= options.tests)
            return;
        const qint64 idle = sinceLastByte.elapsed();
        if (idle >= options.idleMs) {
            // The line fell silent: no byte comes to release the frames that wait for one, such
            // as the end of the last test.
            feed.receiver().HandleWaitingFrames();
            return;
        }
        QThread::msleep(ulong(std::min<qint64>(PollIntervalMs, options.idleMs - idle)));
    }
}

// The source was read to its end, but not everything became a stored test: said on standard
// error, while the exit status stays 0.
void TellWhatWasNotStored(const CaptureState &capture, const StoredTestAnnouncer &announcer,
                          const CountingFeed &feed) {
    if (!capture.PrintData.isEmpty() || !capture.CurveData.isEmpty())
        PrintNotice(QStringLiteral("an unfinished test at the end was dropped (%1 bytes)")
                        .arg(feed.fed() - announcer.storedUpTo()));
    else if (announcer.count() == 0)
        PrintNotice(QStringLiteral("no test found"));
}

int RunImport(KovactlContext &context, const QStringList &args) {
    const ImportOptions options = ParseOptions(args, context.callerDir);
    AppState &state = context.prepareState();
    KovaTable messungen(context.openDatabase(), MessungenTable());
    messungen.open();
    IgnoringFrameHandler noHandler;
    FrameReceiver receiver(noHandler);
    CountingFeed feed(receiver);
    StoredTestAnnouncer announcer(messungen, feed);
    TestCapture capture(state.capture, state.curves, messungen, &announcer);
    capture.setDropNotice([](const QString &message) { PrintNotice(message); });
    receiver.setHandler(capture);
    if (IsPortName(options.source))
        ImportDevice(options, feed, announcer);
    else
        ImportFile(options.source, feed);
    TellWhatWasNotStored(state.capture, announcer, feed);
    return 0;
}

const KovactlRegistration registration({
    "import",
    "import SOURCE [--idle-ms N] [--tests N]",
    "store the tests of a lane byte stream (a file, a serial device or COMn:)",
    &RunImport,
});

} // namespace
