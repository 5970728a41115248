// A server of the test's own, run by the script that also runs the shared one.
#include "ownserver.h"

#include "serverconnection.h"
#include "testsupport.h"

#include <QProcess>

namespace {

// The server's socket lies in its folder, whose path must stay short (a socket path holds at
// most 107 bytes) and, for a server run as "nobody" by root, reachable by that user: /tmp.
QString FolderTemplate() {
    return QStringLiteral("/tmp/kova-own-pg-XXXXXX");
}

} // namespace

OwnTestServer::OwnTestServer() : m_dir(FolderTemplate()) {
    if (!m_dir.isValid()) {
        m_error =
            QStringLiteral("cannot make a folder for the server: %1").arg(m_dir.errorString());
        return;
    }
    m_error = run(QStringLiteral("init"));
    if (m_error.isEmpty())
        m_error = start();
    if (!m_error.isEmpty())
        return;
    m_connection.host = m_dir.path();
    m_connection.port = 5432;
    m_connection.user = QStringLiteral("kova");
    m_error = CreateServerDatabase(m_connection, QStringLiteral("kovaown_"));
}

OwnTestServer::~OwnTestServer() {
    if (m_running)
        stop();
}

QString OwnTestServer::stop() {
    const QString error = run(QStringLiteral("stop"));
    if (error.isEmpty())
        m_running = false;
    return error;
}

QString OwnTestServer::start() {
    const QString error = run(QStringLiteral("start"));
    if (error.isEmpty())
        m_running = true;
    return error;
}

QString OwnTestServer::run(const QString &command) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 {SourceDir() + QStringLiteral("/tests/pg/server.sh"), command, m_dir.path()});
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return QStringLiteral("server.sh %1 failed: %2")
            .arg(command, QString::fromLocal8Bit(script.readAll()).trimmed());
    return QString();
}
