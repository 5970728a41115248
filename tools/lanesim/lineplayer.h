// Sends bytes down a line as a test lane would: to a serial device, or to a pseudo-terminal that
// the player creates and a reader opens.
#pragma once

#include <QByteArray>
#include <QString>

struct PlayOptions {
    bool pace = false; // 960 bytes per second, the pace of 9600 baud 8N1
};

// Writes bytes to the device and waits until they left. Throws KovaError on failure.
void PlayToDevice(const QString &path, const QByteArray &bytes, const PlayOptions &options);

// Creates a pseudo-terminal in raw mode, prints "pty <slave path>" as a line on standard output,
// waits until a reader has opened the slave side, sends the bytes, and returns once the reader
// has taken them (its input queue is empty) or has closed the line. Throws KovaError when the
// reader closes the line before every byte was sent.
void PlayToPty(const QByteArray &bytes, const PlayOptions &options);
