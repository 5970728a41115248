// The sqlite3 shell as another program on a station's database, holding a lock until release()
// or the end.
#pragma once

#include <QProcess>
#include <QString>

class LockingShell {
public:
    // begin: "BEGIN EXCLUSIVE" or "BEGIN IMMEDIATE". Fails the running test when the shell cannot
    // take the lock.
    LockingShell(const QString &databaseFile, const QString &begin);
    ~LockingShell();
    LockingShell(const LockingShell &) = delete;
    LockingShell &operator=(const LockingShell &) = delete;

    void release();

private:
    QProcess m_shell;
};
