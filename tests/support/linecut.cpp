// The relay: one thread, poll() over the listening socket and both ends of every link.
#include "linecut.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The socket file of a server in folder host ("/tmp/x/.s.PGSQL.5432").
QByteArray SocketPath(const QString &host, int port) {
    // A port of 0 or less falls back to 5432, the default socket name.
    return (host + QStringLiteral("/.s.PGSQL.%1").arg(port > 0 ? port : 5432)).toLocal8Bit();
}

bool FillAddress(sockaddr_un &address, const QByteArray &path) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path must leave room for a terminating zero, which the memset has already written.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool WriteAll(int fd, const char *data, ssize_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE; partial
        // sends loop until every byte is out.
        const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

// One relayed connection: the accepted client socket and the relay's own socket connected to the
// server.
struct LineCut::Link {
    int client = -1;
    int server = -1;
    bool dropAnswer = false; // the statement went through; its answer is not passed on
};

LineCut::LineCut(const ServerConnection &server)
    : m_server(server), m_dir(QStringLiteral("/tmp/kova-cut-XXXXXX")) {
    sockaddr_un address;
    // The relay's socket keeps the server's port but lies in the temporary folder, so connection()
    // changes only the host.
    if (!m_dir.isValid() || !FillAddress(address, SocketPath(m_dir.path(), m_server.port))) {
        m_error = QStringLiteral("no folder for the relay's socket");
        return;
    }
    m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0) {
        m_error = QStringLiteral("the relay cannot listen: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The thread starts only once the listener is ready; after any earlier failure no thread runs
    // and error() is set.
    m_thread = std::thread([this] { relay(); });
}

LineCut::~LineCut() {
    // relay() checks m_stop after every poll, and each poll waits at most 50 ms.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

ServerConnection LineCut::connection() const {
    ServerConnection through = m_server;
    through.host = m_dir.path();
    return through;
}

void LineCut::cutAt(Moment moment, const QByteArray &marker) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed = true;
    m_moment = moment;
    m_marker = marker;
    m_cut = false;
}

bool LineCut::pass(Link &link, bool fromClient) {
    char buffer[65536];
    const int from = fromClient ? link.client : link.server;
    const ssize_t size = ::recv(from, buffer, sizeof buffer, 0);
    // A read of 0 means that side hung up; a read error drops the link too.
    if (size <= 0)
        return false;
    if (!fromClient) {
        // This is the answer to a marked statement: its bytes are thrown away and the link is
        // dropped.
        if (link.dropAnswer) {
            m_cut = true;
            return false;
        }
        return WriteAll(link.client, buffer, size);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Disarming under the lock makes exactly one statement, on whichever link sends it first,
        // trigger the cut.
        if (m_armed && QByteArray::fromRawData(buffer, int(size)).contains(m_marker)) {
            m_armed = false;
            if (m_moment == Moment::BeforeStatement) {
                m_cut = true;
                return false;
            }
            // With BeforeAnswer the statement still reaches the server; the server's next data
            // then ends the link.
            link.dropAnswer = true;
        }
    }
    return WriteAll(link.server, buffer, size);
}

void LineCut::relay() {
    std::vector<Link> links;
    const QByteArray serverPath = SocketPath(m_server.host, m_server.port);
    while (!m_stop) {
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
        for (const Link &link : links) {
            fds.push_back({link.client, POLLIN, 0});
            fds.push_back({link.server, POLLIN, 0});
        }
        // The fd list is rebuilt on every pass because links come and go; the timeout lets the
        // loop see m_stop when no traffic arrives.
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        std::vector<bool> drop(links.size(), false);
        for (size_t i = 0; i < links.size(); ++i)
            for (int side = 0; side < 2 && !drop[i]; ++side) {
                // fds[0] is the listener; link i has its client at 1 + 2i and its server at 2 +
                // 2i.
                const short events = fds[1 + 2 * i + size_t(side)].revents;
                // Hang-ups and errors also go through pass(), whose recv then returns 0 or fails,
                // and the link is dropped.
                if (events & (POLLIN | POLLHUP | POLLERR))
                    drop[i] = !pass(links[i], side == 0);
            }
        // Erasing from the back keeps the lower indexes of links and drop aligned.
        for (size_t i = links.size(); i-- > 0;)
            if (drop[i]) {
                ::close(links[i].client);
                ::close(links[i].server);
                links.erase(links.begin() + long(i));
            }
        if (fds[0].revents & POLLIN) {
            Link link;
            // Each client gets its own new connection to the real server socket; if that fails,
            // both sockets are closed and the client sees a hang-up.
            link.client = ::accept(m_listener, nullptr, nullptr);
            sockaddr_un address;
            link.server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (link.client >= 0 && link.server >= 0 && FillAddress(address, serverPath) &&
                ::connect(link.server, reinterpret_cast<sockaddr *>(&address), sizeof address) ==
                    0) {
                links.push_back(link);
            } else {
                if (link.client >= 0)
                    ::close(link.client);
                if (link.server >= 0)
                    ::close(link.server);
            }
        }
    }
    for (const Link &link : links) {
        ::close(link.client);
        ::close(link.server);
    }
}
