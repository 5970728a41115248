// kovactl import: lane bytes from a file or a serial device through the receiver and capture into
// the test table.
#include "base/error.h"
#include "kovactl.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "store/dataset.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace {

constexpr int DefaultIdleMs = 2000;
constexpr int PollIntervalMs = 100;

// Announces each stored test on standard output at once, so a caller sees it even if kovactl is
// stopped right after.
class StoredTestAnnouncer : public NewTestPrinter {
public:
    explicit StoredTestAnnouncer(KovaTable &messungen) : m_messungen(messungen) {}
    void PrintNewTest(int32_t Id) override {
        PrintLine(QStringLiteral("stored %1 %2")
                      .arg(Id)
                      .arg(m_messungen.fieldText(QStringLiteral("Kennzeichen"))));
        ++m_count;
    }
    int count() const { return m_count; }

private:
    KovaTable &m_messungen;
    int m_count = 0;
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
    bool ok = false;
    const int value = args[++i].toInt(&ok);
    if (!ok || value < minimum)
        throw UsageError(QStringLiteral("%1 takes a number of at least %2")
                             .arg(option)
                             .arg(minimum)
                             .toStdString());
    return value;
}

ImportOptions ParseOptions(const QStringList &args) {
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
    return options;
}

bool IsPortName(const QString &source) {
    static const QRegularExpression comName(QStringLiteral("^COM[1-9][0-9]{0,2}:$"));
    return comName.match(source).hasMatch() || !QFileInfo(source).isFile();
}

// How many bytes of a file to hand the receiver next, as one poll. A poll ends at a long frame
// while shorter complete frames wait behind it for the next bytes; at the end of a file no next
// bytes come, and such frames would be stranded. So each chunk completes the frame at the front
// plus the two bytes behind it (a curve frame's last two samples); while the receiver searches for
// the synchronisation pattern, bytes come one at a time. The frame that ends the file waits for
// a byte like any other; at the end of the file it is released.
int NextFileChunk(const FrameReceiver &receiver) {
    if (!receiver.Synchronised() || receiver.ReceiveCount() < 2)
        return 1;
    const int length = FrameReceiver::FrameLength(receiver.ReceiveBuffer()[1]);
    if (length == 0)
        return 1;
    return std::clamp(length + 2 - receiver.ReceiveCount(), 1, FrameReceiver::PollChunkSize);
}

void ImportFile(const QString &path, FrameReceiver &receiver) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KovaError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const int count = int(std::min<qsizetype>(NextFileChunk(receiver), bytes.size() - offset));
        receiver.ReceiveBytes(data + offset, count);
        offset += count;
    }
    receiver.HandleWaitingFrames();
}

void ImportDevice(const ImportOptions &options, FrameReceiver &receiver,
                  const StoredTestAnnouncer &announcer) {
    const QString device = TComport::ResolvePortName(options.source);
    if (!QFileInfo::exists(device))
        throw KovaError(QStringLiteral("There is no file or serial device %1").arg(device));
    TComport port;
    if (port.Open(options.source) == TComport::InvalidHandle)
        throw KovaError(QStringLiteral("Cannot open the serial port %1").arg(device));
    QElapsedTimer sinceLastByte;
    sinceLastByte.start();
    for (;;) {
        if (port.BytesWaiting() > 0) {
            receiver.Poll(port);
            sinceLastByte.restart();
        }
        if (options.tests > 0 && announcer.count() >= options.tests)
            return;
        const qint64 idle = sinceLastByte.elapsed();
        if (idle >= options.idleMs) {
            // The line fell silent: no byte comes to release the frames that wait for one, such
            // as the end of the last test.
            receiver.HandleWaitingFrames();
            return;
        }
        QThread::msleep(ulong(std::min<qint64>(PollIntervalMs, options.idleMs - idle)));
    }
}

int RunImport(KovactlContext &context, const QStringList &args) {
    const ImportOptions options = ParseOptions(args);
    AppState &state = context.prepareState();
    KovaTable messungen(context.openDatabase(), MessungenTable());
    messungen.open();
    StoredTestAnnouncer announcer(messungen);
    TestCapture capture(state.capture, state.curves, messungen, &announcer);
    FrameReceiver receiver(capture);
    if (IsPortName(options.source))
        ImportDevice(options, receiver, announcer);
    else
        ImportFile(options.source, receiver);
    return 0;
}

const KovactlRegistration registration({
    "import",
    "import SOURCE [--idle-ms N] [--tests N]",
    "store the tests of a lane byte stream (a file, a serial device or COMn:)",
    &RunImport,
});

} // namespace
