// The settings' fixed-size binary files: read whole or not at all, replaced in one step.
#pragma once

#include <QByteArray>
#include <QString>

// The first size bytes of the file at path. A file that cannot be opened, is not a regular file
// (a FIFO, a device, a folder) or holds fewer bytes throws KovaError naming the file and the
// reason; bytes behind the first size are never read.
QByteArray ReadFixedSizeFile(const QString &path, int size);

// Replaces the file at path by bytes through a temporary file and a rename, so a failure or a
// crash never leaves a torn file: the old one stays whole. A failure throws KovaError naming
// the file and the reason.
void WriteFileAtomically(const QString &path, const QByteArray &bytes);
