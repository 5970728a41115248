#include "lineplayer.h"

#include "base/error.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int BytesPerSecond = 960;
constexpr int WaitStepMs = 10;

QString SystemError(const QString &what) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

void MakeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return; // not a terminal: bytes pass unchanged anyway
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    ::tcsetattr(fd, TCSANOW, &tio);
}

bool HungUp(int master) {
    pollfd state{master, 0, 0};
    ::poll(&state, 1, 0);
    return (state.revents & POLLHUP) != 0;
}

// Writes the bytes, at 960 bytes per second when paced. Returns how many were written before
// stop() said to give up.
template <typename Stop>
qsizetype WriteAll(int fd, const QByteArray &bytes, const PlayOptions &options, Stop stop) {
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (stop())
            break;
        qsizetype allowed = bytes.size() - done;
        if (options.pace) {
            const qsizetype due = clock.elapsed() * BytesPerSecond / 1000 + 1;
            allowed = std::min(allowed, due - done);
            if (allowed <= 0) {
                QThread::msleep(1);
                continue;
            }
        }
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(allowed));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
            throw KovaError(SystemError(QStringLiteral("writing to the line")));
        pollfd writable{fd, POLLOUT, 0};
        ::poll(&writable, 1, WaitStepMs);
    }
    return done;
}

} // namespace

void PlayToDevice(const QString &path, const QByteArray &bytes, const PlayOptions &options) {
    Fd fd(::open(path.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY));
    if (fd.get() < 0)
        throw KovaError(SystemError(path));
    MakeRaw(fd.get());
    WriteAll(fd.get(), bytes, options, [] { return false; });
    if (::isatty(fd.get()))
        ::tcdrain(fd.get());
}

void PlayToPty(const QByteArray &bytes, const PlayOptions &options) {
    Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        throw KovaError(SystemError(QStringLiteral("creating a pseudo-terminal")));
    const char *name = ::ptsname(master.get());
    if (!name)
        throw KovaError(SystemError(QStringLiteral("naming the pseudo-terminal")));
    const QByteArray slavePath(name);
    {
        // Raw mode on the slave side before anyone reads: no echo, no CR/LF translation. Closing
        // it again lets the master see when a reader opens and closes the line.
        Fd slave(::open(slavePath.constData(), O_RDWR | O_NOCTTY));
        if (slave.get() < 0)
            throw KovaError(SystemError(QString::fromLocal8Bit(slavePath)));
        MakeRaw(slave.get());
    }
    std::printf("pty %s\n", slavePath.constData());
    std::fflush(stdout);

    while (HungUp(master.get()))
        QThread::msleep(WaitStepMs);

    const qsizetype sent =
        WriteAll(master.get(), bytes, options, [&] { return HungUp(master.get()); });
    if (sent < bytes.size())
        throw KovaError(QStringLiteral("the reader closed the line after %1 of %2 bytes")
                            .arg(sent)
                            .arg(bytes.size()));

    // Keep the line up until the reader has taken everything: its input queue stayed empty over
    // two looks, or it closed the line. Where the reader holds the line exclusively and the queue
    // cannot be looked at, only its closing ends the wait.
    int emptyLooks = 0;
    while (!HungUp(master.get()) && emptyLooks < 2) {
        QThread::msleep(WaitStepMs * 5);
        Fd look(::open(slavePath.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
        int queued = 0;
        if (look.get() >= 0 && ::ioctl(look.get(), FIONREAD, &queued) == 0)
            emptyLooks = queued == 0 ? emptyLooks + 1 : 0;
    }
}
