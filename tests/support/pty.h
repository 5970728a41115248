// A real pseudo-terminal for tests of the serial line: the test writes the lane's bytes into the
// master side; the code under test opens the slave side as its port.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class PseudoTerminal {
public:
    // Creates the pair in raw mode (no echo, no CR/LF translation). Fails the running test when
    // no pseudo-terminal can be made.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_master >= 0; }
    // The device that a reader opens, e.g. "/dev/pts/3".
    QString slavePath() const { return m_slavePath; }
    // Writes every byte into the master side; false when that fails.
    bool write(const QByteArray &bytes);
    // Bytes that arrived at the slave side and are not read yet.
    int pendingAtSlave() const;
    // Takes what a program wrote into the slave side (the line as seen from the far end); empty
    // when nothing is waiting.
    QByteArray readAtMaster();

private:
    int m_master = -1;
    int m_slave = -1; // kept open so that a reader closing its port does not hang the line up
    QString m_slavePath;
};

// Polls condition every few milliseconds (processing Qt events) until it holds or timeoutMs
// passed; returns its last value.
bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
