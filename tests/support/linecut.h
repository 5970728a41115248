// A break in the line between a workstation and its PostgreSQL server, at a moment the test names:
// a relay in front of the server's Unix socket passes every byte both ways until a statement
// holding a marker comes by; then it drops that connection, either before the statement reaches
// the server or after the server has carried it out but before its answer reaches the client.
// Connections made afterwards are relayed whole. The server stays up: the relay does to one
// connection what a failing network or a server crash does, at a moment that can be chosen.
#pragma once

#include "store/engineconfig.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class LineCut {
public:
    enum class Moment {
        BeforeStatement, // the statement never reaches the server
        BeforeAnswer,    // the server carries the statement out; its answer never comes back
    };

    // Relays to this server (its host is the folder of its socket).
    explicit LineCut(const ServerConnection &server);
    ~LineCut();
    LineCut(const LineCut &) = delete;
    LineCut &operator=(const LineCut &) = delete;

    // Empty when the relay listens; else why not.
    const QString &error() const { return m_error; }
    // The same server and database, reached through the relay.
    ServerConnection connection() const;
    // The next statement whose text holds marker breaks its connection at that moment, once.
    void cutAt(Moment moment, const QByteArray &marker);
    // The break was made.
    bool cut() const { return m_cut; }

private:
    struct Link;
    void relay();
    // Passes data from one side of a link to the other; false when the link is to be dropped.
    bool pass(Link &link, bool fromClient);

    ServerConnection m_server;
    QTemporaryDir m_dir;
    QString m_error;
    int m_listener = -1;
    std::mutex m_mutex;
    bool m_armed = false;
    Moment m_moment = Moment::BeforeStatement;
    QByteArray m_marker;
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
