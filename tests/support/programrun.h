// Runs one of the built programs (kovactl, lanesim) as a real process, with a private runtime and
// configuration folder so that neither Qt's notices nor a user's engine configuration get in.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not end normally
    QByteArray out;
    QByteArray err;
    long peakMemoryKb = 0; // the child's peak resident set (only with PeakMemory)
};

struct ProgramOptions {
    QString currentDir;             // where the program starts; empty: the test's own
    std::function<void()> inChild;  // runs in the child between fork and exec
    bool measurePeakMemory = false; // fills peakMemoryKb (the program is waited for by wait4)
};

ProgramRun RunProgram(const QString &name, const QStringList &args,
                      const ProgramOptions &options = {});

// In the child: gives up root (becomes the user nobody) so that file permissions count; does
// nothing for an ordinary user. The child ends with status 125 when the switch fails.
void DropRootInChild();
// True when the tests run as root.
bool RunningAsRoot();
