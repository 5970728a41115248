// A PostgreSQL server of one test's own, for the tests that take the server away while a station
// works: made and started in a temporary folder, stopped and started again by the test (pg_ctl on
// its data folder, through tests/pg/server.sh), stopped and removed at the end. The server that
// the other tests share (KOVA_TEST_POSTGRES) stays up meanwhile.
#pragma once

#include "store/engineconfig.h"

#include <QString>
#include <QTemporaryDir>

class OwnTestServer {
public:
    // Makes and starts the server, with one database for the test; error() says why not.
    OwnTestServer();
    ~OwnTestServer();
    OwnTestServer(const OwnTestServer &) = delete;
    OwnTestServer &operator=(const OwnTestServer &) = delete;

    // Why the server could not be made or started; empty when it runs.
    const QString &error() const { return m_error; }
    // The server and the test's database on it.
    const ServerConnection &connection() const { return m_connection; }

    // Stops the server, ending its connections as an administrator's fast shutdown does, and
    // starts it again on the same data. The error's text, empty when it went.
    QString stop();
    QString start();

private:
    QString run(const QString &command);

    QTemporaryDir m_dir;
    ServerConnection m_connection;
    QString m_error;
    bool m_running = false;
};
