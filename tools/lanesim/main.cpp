// lanesim: plays raw lane byte streams to a serial device or a pseudo-terminal, and makes such a
// stream from a stored test's print-data and curve-data texts.
#include "base/error.h"
#include "lineplayer.h"
#include "link/framereceiver.h"
#include "link/streammaker.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

namespace {

// Printed to standard output for --help, and to standard error with exit code 2 whenever the
// arguments do not parse.
const char Usage[] =
    "usage: lanesim [--device PATH | --pty] [--baud-pace] [--noise N] [--repeat N] STREAM...\n"
    "       lanesim --make-stream PRINTDATA.txt CURVEDATA.txt > STREAM\n"
    "\n"
    "Plays raw lane byte streams to a serial device, or to a pseudo-terminal that it creates\n"
    "(the default) and names on its first output line as \"pty /dev/pts/N\"; sending starts\n"
    "once a reader has opened it.\n"
    "  --baud-pace  send at 960 bytes per second (9600 baud 8N1)\n"
    "  --noise N    N random bytes before the first sync pattern\n"
    "  --repeat N   play the streams N times\n"
    "--make-stream writes the frames a lane would have sent for a stored test's two texts.\n";

class UsageError {};

QByteArray ReadWhole(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Consumes the next argument as a count; a missing, non-numeric or negative value is a usage
// error, while 0 is accepted, so "--repeat 0" plays only the noise.
int CountArgument(QStringList &args) {
    if (args.isEmpty())
        throw UsageError();
    bool ok = false;
    const int value = args.takeFirst().toInt(&ok);
    if (!ok || value < 0)
        throw UsageError();
    return value;
}

// Line noise that can never hold the start of a sync pattern, so the receiver finds the
// stream's own sync frames.
QByteArray Noise(int count) {
    QByteArray noise(count, '\0');
    // Each byte is drawn again until it differs from the receiver's start byte, so no noise byte
    // can begin a sync pattern.
    for (char &byte : noise) {
        do
            byte = char(QRandomGenerator::global()->bounded(256));
        while (uint8_t(byte) == FrameReceiver::StartByte);
    }
    return noise;
}

int MakeStream(const QStringList &args) {
    if (args.size() != 2)
        throw UsageError();
    const QByteArray stream = MakeLaneStream(ReadWhole(args[0]), ReadWhole(args[1]));
    // A short write or a failed flush is reported, so a full disk or closed pipe does not leave a
    // silently truncated stream.
    if (std::fwrite(stream.constData(), 1, size_t(stream.size()), stdout) !=
            size_t(stream.size()) ||
        std::fflush(stdout) != 0)
        throw KovaError(QStringLiteral("cannot write the stream to standard output"));
    return 0;
}

int Play(QStringList args) {
    QString device;
    PlayOptions options;
    int noise = 0;
    int repeat = 1;
    QStringList streams;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // A trailing "--device" with no path after it falls through to the unknown-option branch
        // and is a usage error; "--device" and "--pty" may repeat, and the last one wins.
        if (arg == QLatin1String("--device") && !args.isEmpty())
            device = args.takeFirst();
        else if (arg == QLatin1String("--pty"))
            device.clear();
        else if (arg == QLatin1String("--baud-pace"))
            options.pace = true;
        else if (arg == QLatin1String("--noise"))
            noise = CountArgument(args);
        else if (arg == QLatin1String("--repeat"))
            repeat = CountArgument(args);
        else if (arg.startsWith(QLatin1String("--")))
            throw UsageError();
        else
            streams << arg;
    }
    if (streams.isEmpty())
        throw UsageError();
    QByteArray once;
    // The named streams are joined in order and the join is repeated, while noise comes once at
    // the front: streams A and B with "--repeat 2" play as noise, A, B, A, B.
    for (const QString &stream : streams)
        once += ReadWhole(stream);
    const QByteArray bytes = Noise(noise) + once.repeated(repeat);
    // No device left after parsing means a pseudo-terminal, which is the default.
    if (device.isEmpty())
        PlayToPty(bytes, options);
    else
        PlayToDevice(device, bytes, options);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    try {
        // Help and version are looked for anywhere among the arguments, help first, before any
        // other argument is checked.
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (args.contains(QLatin1String("--version"))) {
            std::printf("lanesim %s\n", KOVA_VERSION);
            return 0;
        }
        // "--make-stream" counts only as the first argument; anywhere else it is an unknown option
        // and a usage error.
        if (!args.isEmpty() && args.first() == QLatin1String("--make-stream"))
            return MakeStream(args.mid(1));
        return Play(args);
    } catch (const UsageError &) {
        std::fputs(Usage, stderr);
        return 2;
    } catch (const KovaError &error) {
        std::fprintf(stderr, "lanesim: %s\n", error.text().toLocal8Bit().constData());
        return 1;
    }
}
