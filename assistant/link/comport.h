// The receive-only serial line from the test lane.
#pragma once

#include "base/clock.h"
#include "base/said.h"

#include <QString>
#include <cstdint>
#include <memory>

class QSerialPort;

// Thin wrapper over the serial port through which the lane's bytes arrive. Nothing is ever
// written to the line. Failed port calls are never reported: a port that cannot be opened leaves
// the instance closed, and a closed port reports zero bytes waiting.
//
// A port that could not be opened, or whose device went away while open (an adapter unplugged,
// the line hung up), is tried again: BytesWaiting opens the same name once every
// ReopenIntervalMs, so receiving starts or resumes by itself when a device is there under that
// name. Close ends the tries.
class TComport {
public:
    static constexpr int InvalidHandle = -1;
    static constexpr int ReopenIntervalMs = 1000;

    // clock times the tries to open the port again.
    explicit TComport(MonotonicClock clock = &SteadyMs);
    ~TComport();
    TComport(const TComport &) = delete;
    TComport &operator=(const TComport &) = delete;

    // Opens the named port at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control,
    // DTR and RTS off. Returns the handle, InvalidHandle on failure. An open port is closed
    // first. See ResolvePortName for how names are looked up.
    int Open(const QString &portName);
    // Received bytes waiting to be read; 0 when the port is not open. Never waits.
    int BytesWaiting();
    // Reads min(BytesWaiting(), maxCount) bytes into buffer and stores a zero byte right behind
    // them, so buffer must hold maxCount + 1 bytes. Returns the count; never blocks.
    int Read(uint8_t *buffer, int maxCount);
    // Closes the port if open. Harmless when called again.
    void Close();
    // The operating system's handle of the open port, or InvalidHandle.
    int Handle() const;
    // A port was asked for but is not open (no device under its name, or the device went away):
    // it is tried again.
    bool Waiting() const { return m_wanted; }
    // The last try to open the port failed because the user may not open the device (on Linux
    // serial devices belong to the group dialout); OpenErrorText then says what to do. Cleared
    // by a successful open and by Close.
    bool PermissionDenied() const { return m_permissionDenied; }
    Said OpenErrorText() const { return m_permissionDenied ? PermissionText(m_device) : Said(); }
    // "The serial port <device> cannot be opened: permission denied. Add the user <user> to the
    // group dialout and log in again."
    static Said PermissionText(const QString &device);

    // The device that a port name stands for. "COMn:" (n >= 1) names the device that the entry
    // ports/COMn in the current working directory points to: either a symbolic link to the
    // device, or a regular file whose first line holds the device path (a relative path in
    // either is taken relative to the ports folder). Without such an entry "COMn:" is
    // /dev/ttyS<n-1>. Any other name is used as a device path as it stands.
    static QString ResolvePortName(const QString &portName);

private:
    bool openDevice(const QString &portName);
    void tryReopen();

    std::unique_ptr<QSerialPort> m_port;
    QString m_name;        // of the last Open, while it is not closed
    bool m_wanted = false; // open was asked for but the port is not open: it is tried again
    MonotonicClock m_clock;
    qint64 m_lastTry = 0;
    bool m_permissionDenied = false;
    QString m_device; // the device of the last try
};
