/*
 * Serves the web face over Qt's HTTP server. handleRequest checks the Host header or the token,
 * reads the request, and either answers at once or hands it to a thread pool whose worker threads
 * each keep their own StationReader. Every request joins its socket's queue in arrival order, and
 * flush writes only from the queue's front, so pipelined requests are answered in order even when
 * workers finish out of order. Worker replies return to the server's thread through a queued call.
 * m_waiting counts the jobs in the pool and is capped by maxWaiting.
 */
#include "webserver.h"

#include "base/error.h"
#include "kovactl.h"
#include "stationreader.h"
#include "store/database.h"
#include "webrequest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QThread>
#include <unistd.h>

namespace {

// Hashing gives both sides the same 32-byte length, so tokens of any lengths are compared without
// the comparison depending on where they differ.
QByteArray Digest(const QByteArray &text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

// Equal digests, compared in a time that does not depend on where they differ.
bool SameDigest(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    // The OR of all byte XORs stays zero only if every byte is equal; the loop always runs to the
    // end.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Without a token only this machine is let in; a page elsewhere could still have the browser on
// this machine ask a name of its own that it points at 127.0.0.1 (DNS rebinding), so the request
// must name this machine: an IP address, or localhost.
bool LocalHost(const QByteArray &host) {
    // The port is stripped: "[::1]:8080" gives "::1" and "localhost:8080" gives "localhost". An
    // unbracketed name with several colons is kept whole, so a bare IPv6 address is still read as
    // an address.
    QByteArray name = host.trimmed().toLower();
    if (name.startsWith('[')) {
        const qsizetype close = name.indexOf(']');
        // "[" without "]" leaves an empty name, which is neither localhost nor an address, so it
        // is refused.
        name = close > 0 ? name.mid(1, close - 1) : QByteArray();
    } else if (name.count(':') == 1) {
        name = name.left(name.indexOf(':'));
    }
    return name == "localhost" || !QHostAddress(QString::fromLatin1(name)).isNull();
}

QByteArray MethodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}

// The reader of the worker thread that runs this: its own connection and state, made on its first
// request and kept for the next.
thread_local std::unique_ptr<StationReader> t_reader;

WebReply Answer(const WebServerSetup &setup, const WebRequest &request) {
    try {
        // The reader is made in the worker thread on its first job. Each catch below resets it, so
        // the next request on that thread builds a new one.
        if (!t_reader)
            t_reader = std::make_unique<StationReader>(setup.workDir, *setup.ready);
        return t_reader->answer(request);
    } catch (const KovaEngineError &error) {
        // The connection may be gone (a server restarted, a file replaced): the next request
        // connects anew.
        t_reader.reset();
        // An engine error becomes 503; any other failure becomes 500, and flush prints both as
        // warnings.
        return ErrorReply(503, error.text());
    } catch (const KovaError &error) {
        t_reader.reset();
        return ErrorReply(500, error.text());
    } catch (const std::exception &error) {
        t_reader.reset();
        return ErrorReply(500, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

// One request's place in its socket's queue. reply is set either at once in handleRequest or later
// by a worker. The socket is held weakly, so it reads null once destroyed.
struct WebServer::Pending {
    QPointer<QTcpSocket> socket;
    std::optional<QHttpServerResponder> responder;
    std::optional<WebRequest> request;
    std::optional<WebReply> reply;
    bool head = false;
};

WebServer::WebServer(WebServerSetup setup, QObject *parent)
    : QAbstractHttpServer(parent), m_setup(std::move(setup)) {
    // An empty token means that no token is used; the digest is made once, here.
    if (!m_setup.token.isEmpty())
        m_tokenDigest = Digest(m_setup.token);
    m_pool.setMaxThreadCount(m_setup.workers);
    // Workers keep their connection for the whole run.
    m_pool.setExpiryTimeout(-1);
}

WebServer::~WebServer() {
    // Running jobs use this object, so they are waited for before the members go.
    m_pool.waitForDone();
}

quint16 WebServer::start(const QHostAddress &address, quint16 port) {
    m_listener = new GuardedServer(m_setup.limits, m_setup.tls, this);
    if (!m_listener->listen(address, port))
        throw KovaError(QStringLiteral("cannot listen on %1 port %2: %3")
                            .arg(address.toString())
                            .arg(port)
                            .arg(m_listener->errorString()));
    // The listener is handed to the HTTP server only after it listens, so a failure to listen
    // throws before anything is bound.
    bind(m_listener);
    return m_listener->serverPort();
}

bool WebServer::authorised(const QHttpServerRequest &request) const {
    // Without a token everything is authorised here; handleRequest then limits such requests to
    // local Host names.
    if (m_tokenDigest.isEmpty())
        return true;
    // "Bearer TOKEN" from programs; "Basic" from a browser's login box, the token as password.
    const QByteArray header = request.value(QByteArrayLiteral("authorization")).trimmed();
    QByteArray given;
    if (header.startsWith("Bearer ")) {
        // 7 and 6 are the lengths of "Bearer " and "Basic ". For Basic, the user name is ignored
        // and the password is what follows the first colon. A missing or other header leaves given
        // empty, whose digest is still compared.
        given = header.mid(7).trimmed();
    } else if (header.startsWith("Basic ")) {
        const QByteArray pair = QByteArray::fromBase64(header.mid(6).trimmed());
        const qsizetype colon = pair.indexOf(':');
        given = colon >= 0 ? pair.mid(colon + 1) : QByteArray();
    }
    return SameDigest(Digest(given), m_tokenDigest);
}

bool WebServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    if (ConnectionGuard *guard = ConnectionGuard::Of(socket))
        guard->requestRead();
    auto pending = std::make_shared<Pending>();
    pending->socket = socket;
    pending->responder.emplace(makeResponder(request, socket));
    pending->head = request.method() == QHttpServerRequest::Method::Head;
    // The map's operator[] makes an empty queue for a new socket. The property ensures the
    // destroyed handler that removes the queue is connected only once per socket, even after its
    // queue has emptied.
    auto &queue = m_queues[socket];
    if (queue.empty() && !socket->property("kovaQueued").toBool()) {
        socket->setProperty("kovaQueued", true);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_queues.erase(socket); });
    }
    queue.push_back(pending);

    // Checks run in order: the Host header (only without a token), then the token, then the
    // request's form, then the busy cap. An early answer is still queued, so it waits behind
    // earlier requests on the same socket.
    if (m_tokenDigest.isEmpty() && !LocalHost(request.value(QByteArrayLiteral("host")))) {
        pending->reply = ErrorReply(
            403, QStringLiteral("without a token only requests to an address of this machine or "
                                "to localhost are answered"));
    } else if (!authorised(request)) {
        WebReply reply = ErrorReply(401, QStringLiteral("a valid token is needed"));
        reply.headers.emplace_back("WWW-Authenticate",
                                   "Basic realm=\"KOVA Assistant\", charset=\"UTF-8\"");
        pending->reply = std::move(reply);
    } else {
        auto read = ReadWebRequest(MethodName(request.method()), request.url());
        if (auto *refused = std::get_if<WebReply>(&read))
            pending->reply = std::move(*refused);
        else if (m_waiting >= m_setup.maxWaiting) {
            WebReply busy = ErrorReply(503, QStringLiteral("the station is busy; try again"));
            busy.headers.emplace_back("Retry-After", "1");
            pending->reply = std::move(busy);
        } else {
            pending->request = std::get<WebRequest>(std::move(read));
            answerLater(pending);
        }
    }
    // This writes the answer at once if it was made here and everything ahead of it is answered.
    flush(socket);
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest &, QTcpSocket *) {
    // handleRequest answers every request.
}

void WebServer::answerLater(const std::shared_ptr<Pending> &pending) {
    ++m_waiting;
    // The worker gets its own copy of the request; the shared Pending is written only on the
    // server's thread.
    const WebRequest request = *pending->request;
    m_pool.start([this, pending, request] {
        WebReply reply = Answer(m_setup, request);
        // A queued call runs on this object's thread, so m_waiting, the replies and the queues
        // change only there.
        QMetaObject::invokeMethod(
            this,
            [this, pending, reply = std::move(reply)]() mutable {
                --m_waiting;
                pending->reply = std::move(reply);
                // If the socket has gone, the reply is dropped; its queue was already erased when
                // the socket was destroyed.
                if (pending->socket)
                    flush(pending->socket);
            },
            Qt::QueuedConnection);
    });
}

void WebServer::flush(QTcpSocket *socket) {
    const auto found = m_queues.find(socket);
    if (found == m_queues.end())
        return;
    auto &queue = found->second;
    // Writing stops at the first request still without a reply, keeping answers in request order.
    while (!queue.empty() && queue.front()->reply) {
        const std::shared_ptr<Pending> pending = queue.front();
        queue.pop_front();
        // On a socket no longer connected, each answered request is taken from the queue without
        // being written.
        if (!socket->isOpen() || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        const WebReply &reply = *pending->reply;
        // A fault of the station or the server is said where the operator sees it.
        if (reply.status >= 500)
            PrintWarning(QString::fromUtf8(reply.body).trimmed());
        QHttpServerResponder &responder = *pending->responder;
        responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        responder.writeHeader("Content-Type", reply.contentType);
        // Content-Length gives the body's size even for HEAD, where the body itself is left out.
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        bool cacheSet = false;
        for (const auto &[name, value] : reply.headers) {
            responder.writeHeader(name, value);
            cacheSet = cacheSet || name == "Cache-Control";
        }
        // no-store is the default, used unless the reply sets its own Cache-Control.
        if (!cacheSet)
            responder.writeHeader("Cache-Control", "no-store");
        responder.writeHeader("X-Content-Type-Options", "nosniff");
        responder.writeHeader("Referrer-Policy", "no-referrer");
        // Only HTML pages get a content policy and frame refusal; JSON, PDF, PNG and CSS replies
        // do not.
        if (reply.contentType.startsWith("text/html")) {
            responder.writeHeader("Content-Security-Policy",
                                  "default-src 'none'; style-src 'self'; img-src 'self'; "
                                  "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
            responder.writeHeader("X-Frame-Options", "DENY");
        }
        if (reply.close)
            responder.writeHeader("Connection", "close");
        if (pending->head)
            responder.writeBody("", 0);
        else
            responder.writeBody(reply.body);
        if (reply.close)
            socket->disconnectFromHost();
    }
}

// The file must exist, be a regular file, have no group or other permission bits, and belong to
// the effective user. Only its first line is used, trimmed, and it must have at least 16
// characters.
QByteArray ReadTokenFile(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw KovaError(QStringLiteral("the token file %1 does not exist").arg(path));
    if (!info.isFile())
        throw KovaError(QStringLiteral("the token file %1 is not a regular file").arg(path));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (info.permissions() & others)
        throw KovaError(QStringLiteral("the token file %1 may be read or written by others than "
                                       "its owner; allow its owner alone (chmod 600)")
                            .arg(path));
    if (info.ownerId() != uint(geteuid()))
        throw KovaError(QStringLiteral("the token file %1 belongs to another user").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(
            QStringLiteral("cannot read the token file %1: %2").arg(path, file.errorString()));
    const QByteArray token = file.readLine(4096).trimmed();
    if (token.size() < 16)
        throw KovaError(QStringLiteral("the token in %1 is shorter than 16 characters").arg(path));
    // Bytes up to 0x20 include the space, so a blank inside the token is refused, while blanks at
    // its ends were already trimmed.
    for (const char c : token)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            throw KovaError(
                QStringLiteral("the token in %1 holds a blank or control character").arg(path));
    return token;
}
