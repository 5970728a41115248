#include "comport.h"

#include "base/userfile.h"
#include "settings/say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The device hung up or is gone: a terminal whose far end closed (an adapter unplugged, the
// pseudo-terminal's master closed) polls as hung up, and reading it fails for good.
bool DeviceGone(QSerialPort &port) {
    const QSerialPort::SerialPortError error = port.error();
    if (error == QSerialPort::ResourceError)
        return true;
    if (error != QSerialPort::ReadError)
        return false;
    pollfd descriptor{int(port.handle()), POLLIN, 0};
    return ::poll(&descriptor, 1, 0) > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Bytes that arrived since the last look are moved into the port's own buffer without an event
// loop. A few rounds at most, so a line that never stops sending cannot hold the caller.
void Pump(QSerialPort &port) {
    for (int round = 0; round < 4 && port.waitForReadyRead(0); ++round) {
    }
}

} // namespace

TComport::TComport(MonotonicClock clock) : m_clock(std::move(clock)) {}

TComport::~TComport() {
    Close();
}

QString TComport::ResolvePortName(const QString &portName) {
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,2}):$"));
    const QRegularExpressionMatch match = comName.match(portName);
    if (!match.hasMatch())
        return portName;
    const int number = match.captured(1).toInt();
    const QDir portsDir(QDir::current().absoluteFilePath(QStringLiteral("ports")));
    const QString entry = portsDir.absoluteFilePath(QStringLiteral("COM%1").arg(number));
    const QFileInfo info(entry);
    if (info.isSymLink())
        return portsDir.absoluteFilePath(info.symLinkTarget());
    if (info.isFile()) {
        // Read as a user's file: a FIFO put there is not waited for.
        const UserFileRead read = ReadUserFile(entry, MaxPortLinkBytes, true);
        const QString path = QString::fromUtf8(read.bytes.left(read.bytes.indexOf('\n'))).trimmed();
        if (!path.isEmpty())
            return portsDir.absoluteFilePath(path);
    }
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

Said TComport::PermissionText(const QString &device) {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? Say(txtPortPermission, device)
                          : Say(txtPortPermissionUser, device, user);
}

int TComport::Open(const QString &portName) {
    Close();
    m_name = portName;
    m_wanted = !openDevice(portName) && !portName.isEmpty();
    m_lastTry = m_clock();
    return Handle();
}

bool TComport::openDevice(const QString &portName) {
    const QString device = ResolvePortName(portName);
    if (device.isEmpty())
        return false;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    m_device = device;
    if (!port->open(QIODevice::ReadWrite)) {
        // Qt reports a lock file it could not make as a permission error too: only a device the
        // user may not read and write is a question of the group.
        m_permissionDenied = port->error() == QSerialPort::PermissionError &&
                             ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(),
                                         R_OK | W_OK, AT_EACCESS) != 0 &&
                             errno == EACCES;
        return false;
    }
    m_permissionDenied = false;
    // Line parameters; results are not looked at, a device that refuses keeps its own.
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setDataTerminalReady(false);
    port->setRequestToSend(false);
    m_port = std::move(port);
    return true;
}

void TComport::tryReopen() {
    if (!m_wanted || m_clock() - m_lastTry < ReopenIntervalMs)
        return;
    m_lastTry = m_clock();
    if (openDevice(m_name))
        m_wanted = false;
}

int TComport::BytesWaiting() {
    tryReopen();
    if (!m_port || !m_port->isOpen())
        return 0;
    Pump(*m_port);
    if (DeviceGone(*m_port)) {
        // The device went away: the bytes it delivered are read first, then the port closes.
        if (m_port->bytesAvailable() == 0) {
            m_port->close();
            m_port.reset();
            m_wanted = true;
            m_lastTry = m_clock();
            return 0;
        }
    } else {
        m_port->clearError();
    }
    return static_cast<int>(std::min<qint64>(m_port->bytesAvailable(), INT32_MAX));
}

int TComport::Read(uint8_t *buffer, int maxCount) {
    maxCount = std::max(maxCount, 0);
    int n = std::min(BytesWaiting(), maxCount);
    if (n > 0) {
        const qint64 got = m_port->read(reinterpret_cast<char *>(buffer), n);
        n = got > 0 ? static_cast<int>(got) : 0;
    }
    buffer[n] = 0;
    return n;
}

void TComport::Close() {
    m_name.clear();
    m_wanted = false;
    m_permissionDenied = false;
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
}

int TComport::Handle() const {
    if (!m_port || !m_port->isOpen())
        return InvalidHandle;
    const auto handle = m_port->handle();
    return handle >= 0 ? static_cast<int>(handle) : InvalidHandle;
}
