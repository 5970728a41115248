/*
 * Starts sqlite3 on the database file and sends the begin statement followed by SELECT 'held'. The
 * constructor returns only once "held" is printed, so the lock is already held by then. release()
 * rolls back and quits.
 */
#include "lockingshell.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

LockingShell::LockingShell(const QString &databaseFile, const QString &begin) {
    m_shell.setProgram(QStringLiteral("sqlite3"));
    m_shell.setArguments({databaseFile});
    m_shell.start();
    EXPECT_TRUE(m_shell.waitForStarted()) << "the sqlite3 shell is missing";
    m_shell.write((begin + QStringLiteral(";\nSELECT 'held';\n")).toUtf8());
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // Reads in 500 ms waits for at most 10 s; a wait that times out also ends the loop.
    while (!out.contains("held") && timer.elapsed() < 10000 && m_shell.waitForReadyRead(500))
        out += m_shell.readAllStandardOutput();
    EXPECT_TRUE(out.contains("held")) << out.data() << m_shell.readAllStandardError().data();
}

LockingShell::~LockingShell() {
    release();
}

void LockingShell::release() {
    // Once the shell has finished, a second release(), or the destructor, does nothing.
    if (m_shell.state() == QProcess::NotRunning)
        return;
    m_shell.write("ROLLBACK;\n.quit\n");
    m_shell.closeWriteChannel();
    EXPECT_TRUE(m_shell.waitForFinished(10000));
}
