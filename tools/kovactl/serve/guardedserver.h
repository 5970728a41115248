// The listening socket of the web face and the guard of every connection: it accepts at most so
// many connections, wraps each in TLS when a certificate is given, and holds each request to a
// size and a time. A request that grows too large or does not arrive whole in time is answered
// with its error and the connection closed; a client that sends one byte a second holds only its
// own connection, since every connection is read as its bytes come, on one event loop.
#pragma once

#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>
#include <optional>

class QTcpSocket;

struct ConnectionLimits {
    qint64 maxRequestBytes = 64 * 1024; // request line, headers and body of one request
    int requestTimeoutMs = 10000;       // from a request's first byte to its last
    int idleTimeoutMs = 30000;          // a kept-alive connection without a request
    int maxConnections = 256;
};

// Watches one connection; lives as a child of its socket.
class ConnectionGuard : public QObject {
public:
    // open counts the guarded connections; the guard counts its own for as long as it lives.
    ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits, int &open);
    ~ConnectionGuard() override;
    // The connection's current request was read whole: the next one starts its own count.
    void requestRead();
    // The guard of a connection, or null.
    static ConnectionGuard *Of(QTcpSocket *socket);

private:
    void bytesArrived();
    void timedOut();
    // Answers with the error, reads and drops what the client still sends for a short while (so
    // that it can read the answer), then closes.
    void refuse(int status, const QString &text);

    // Ends the connection at once; the socket goes when the event loop next runs.
    void close();

    QTcpSocket *m_socket;
    ConnectionLimits m_limits;
    int &m_open;
    qint64 m_requestBytes = 0;
    bool m_inRequest = false;
    bool m_refused = false;
    QTimer m_timer;
};

class GuardedServer : public QTcpServer {
public:
    GuardedServer(const ConnectionLimits &limits, std::optional<QSslConfiguration> tls,
                  QObject *parent = nullptr);
    ~GuardedServer() override;
    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
    std::optional<QSslConfiguration> m_tls;
    int m_open = 0;
};

// Writes a whole answer with "Connection: close" straight onto a socket (for connections that no
// request handler owns: refused, timed out, too many).
void WriteClosingAnswer(QTcpSocket *socket, int status, const QString &text);
