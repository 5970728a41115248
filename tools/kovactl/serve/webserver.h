// The web face's HTTP server: Qt HTTP Server parses each request; this class checks the token,
// reads the request's route and parameters, and has a worker thread answer it through its own
// read-only connection to the station, so that a slow report never stops the other connections.
// Answers on one connection go out in the order of its requests.
#pragma once

#include "guardedserver.h"
#include "webreply.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QThreadPool>
#include <deque>
#include <map>
#include <memory>
#include <optional>

struct AppState;
class QHttpServerResponder;

struct WebServerSetup {
    QString workDir;
    // The state after start-up; it must outlive the server.
    const AppState *ready = nullptr;
    // Empty: no token is asked for.
    QByteArray token;
    ConnectionLimits limits;
    std::optional<QSslConfiguration> tls;
    int workers = 4;
    // Requests waiting for a worker beyond this number are answered 503 at once.
    int maxWaiting = 256;
};

class WebServer : public QAbstractHttpServer {
public:
    explicit WebServer(WebServerSetup setup, QObject *parent = nullptr);
    ~WebServer() override;

    // Starts listening; throws with the system's reason when it cannot. Returns the port.
    quint16 start(const QHostAddress &address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Pending;
    bool authorised(const QHttpServerRequest &request) const;
    void answerLater(const std::shared_ptr<Pending> &pending);
    // Writes the answers of the socket that are ready, in the order of its requests.
    void flush(QTcpSocket *socket);

    WebServerSetup m_setup;
    QByteArray m_tokenDigest;
    GuardedServer *m_listener = nullptr;
    std::map<QTcpSocket *, std::deque<std::shared_ptr<Pending>>> m_queues;
    int m_waiting = 0;
    QThreadPool m_pool;
};

// The token as read from its file: the first line, without surrounding blanks. Throws when the
// file may be read or written by anyone but its owner, belongs to another user, is not a regular
// file, or holds a token shorter than 16 characters.
QByteArray ReadTokenFile(const QString &path);
