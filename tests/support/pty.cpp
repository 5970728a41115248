/*
 * Creates and drives a pseudo-terminal pair for serial-line tests. The constructor opens a
 * non-blocking master, unlocks it, opens the slave and switches it to raw mode. write pushes bytes
 * in at the master, readAtMaster drains what arrived from the slave side, and pendingAtSlave
 * counts bytes still unread at the slave. WaitFor polls a condition while pumping Qt events, so
 * that queued signals of the code under test can fire between checks.
 */
#include "pty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// The system's <pty.h> is hidden behind this folder's pty.h, so the pair is made by hand.
PseudoTerminal::PseudoTerminal() {
    // O_NONBLOCK on the master lets readAtMaster stop at EAGAIN and makes write wait through poll;
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // ptsname is only asked once grantpt and unlockpt succeeded; any failure along the way leaves
    // name null and m_slave at -1.
    const char *name = m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0
                           ? ::ptsname(m_master)
                           : nullptr;
    if (name)
        m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    // On any failure the master is closed and set to -1, so isOpen reports false and write and
    // readAtMaster do nothing; an already opened slave is left for the destructor.
    if (m_slave < 0 || ::tcgetattr(m_slave, &raw) != 0) {
        ADD_FAILURE() << "cannot create a pseudo-terminal: errno " << errno;
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    m_slavePath = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

bool PseudoTerminal::write(const QByteArray &bytes) {
    qsizetype done = 0;
    // A partial write advances done; EINTR, EAGAIN (buffer full on the non-blocking master) or a
    // zero result waits up to 100 ms for room and retries.
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        } else {
            pollfd writable{m_master, POLLOUT, 0};
            ::poll(&writable, 1, 100);
        }
    }
    return done == bytes.size();
}

int PseudoTerminal::pendingAtSlave() const {
    int count = 0;
    if (m_slave < 0 || ::ioctl(m_slave, FIONREAD, &count) != 0)
        return -1;
    return count;
}

QByteArray PseudoTerminal::readAtMaster() {
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        // With the non-blocking master, read gives -1 once nothing is waiting, which ends the
        // loop; a closed master ends it at once.
        const ssize_t n = m_master >= 0 ? ::read(m_master, chunk, sizeof chunk) : -1;
        if (n <= 0)
            return bytes;
        bytes.append(chunk, n);
    }
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (condition())
            return true;
        // The condition is checked once more after the timeout, so a state reached during the last
        // sleep still counts.
        if (timer.elapsed() > timeoutMs)
            return condition();
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}
