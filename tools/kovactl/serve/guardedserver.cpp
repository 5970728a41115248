#include "guardedserver.h"

#include "webreply.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

// After a refusal, what the client still sends is read and dropped for this long at most, and
// this much at most, before the connection is closed.
constexpr int DrainMs = 3000;
constexpr qint64 DrainBytes = 32 * 1024 * 1024;

const char *const GuardProperty = "kovaConnectionGuard";

} // namespace

void WriteClosingAnswer(QTcpSocket *socket, int status, const QString &text) {
    const WebReply reply = ErrorReply(status, text);
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + StatusPhrase(status) +
                        "\r\nContent-Type: " + reply.contentType +
                        "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(answer);
}

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits, int &open)
    : QObject(socket), m_socket(socket), m_limits(limits), m_open(open) {
    ++m_open;
    socket->setProperty(GuardProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    // Whoever else watches the socket, a closed connection goes.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // Connected before the HTTP server connects its own reader: the guard counts every byte
    // before it is parsed.
    connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::bytesArrived);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionGuard::timedOut);
    m_timer.start(m_limits.idleTimeoutMs);
}

ConnectionGuard::~ConnectionGuard() {
    --m_open;
}

void ConnectionGuard::close() {
    m_timer.stop();
    m_socket->abort();
    m_socket->deleteLater();
}

ConnectionGuard *ConnectionGuard::Of(QTcpSocket *socket) {
    return static_cast<ConnectionGuard *>(socket->property(GuardProperty).value<QObject *>());
}

void ConnectionGuard::requestRead() {
    m_inRequest = false;
    m_requestBytes = 0;
    if (!m_refused)
        m_timer.start(m_limits.idleTimeoutMs);
}

void ConnectionGuard::bytesArrived() {
    if (m_refused) {
        m_requestBytes += m_socket->readAll().size();
        if (m_requestBytes > DrainBytes)
            close();
        return;
    }
    if (!m_inRequest) {
        m_inRequest = true;
        m_timer.start(m_limits.requestTimeoutMs);
    }
    // Bytes not yet read by the HTTP server: those that came since its last read.
    m_requestBytes += m_socket->bytesAvailable();
    if (m_requestBytes > m_limits.maxRequestBytes)
        refuse(413,
               QStringLiteral("a request may have at most %1 bytes").arg(m_limits.maxRequestBytes));
}

void ConnectionGuard::timedOut() {
    if (m_refused) {
        close();
        return;
    }
    if (m_inRequest)
        refuse(408, QStringLiteral("the request did not arrive whole within %1 s")
                        .arg(m_limits.requestTimeoutMs / 1000.0));
    else
        m_socket->disconnectFromHost();
}

void ConnectionGuard::refuse(int status, const QString &text) {
    m_refused = true;
    // The HTTP server reads this connection no more; what is buffered is dropped.
    disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    connect(m_socket, &QIODevice::readyRead, this, &ConnectionGuard::bytesArrived);
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->readAll();
    m_requestBytes = 0;
    WriteClosingAnswer(m_socket, status, text);
    m_timer.start(DrainMs);
}

GuardedServer::GuardedServer(const ConnectionLimits &limits, std::optional<QSslConfiguration> tls,
                             QObject *parent)
    : QTcpServer(parent), m_limits(limits), m_tls(std::move(tls)) {}

GuardedServer::~GuardedServer() {
    // The connections (and their guards, which count them) go before the count does.
    qDeleteAll(findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly));
}

void GuardedServer::incomingConnection(qintptr descriptor) {
    QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_open >= m_limits.maxConnections) {
        WriteClosingAnswer(socket, 503, QStringLiteral("too many connections; try again later"));
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(DrainMs, socket, &QObject::deleteLater);
        return;
    }
    new ConnectionGuard(socket, m_limits, m_open);
    if (m_tls) {
        auto *tls = static_cast<QSslSocket *>(socket);
        tls->setSslConfiguration(*m_tls);
        // A failed handshake ends the connection; the guard's timer ends one that never starts.
        connect(tls, &QSslSocket::sslErrors, tls,
                [tls](const QList<QSslError> &) { tls->abort(); });
        tls->startServerEncryption();
    }
    addPendingConnection(socket);
}
