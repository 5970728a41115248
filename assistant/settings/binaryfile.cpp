// Reading and writing the settings' fixed-size binary files.
#include "settings/binaryfile.h"

#include "base/error.h"
#include "base/userfile.h"

#include <QDir>
#include <QSaveFile>

namespace {

QString FileError(const QString &path, const QString &what, const QString &reason) {
    return QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(path), reason);
}

} // namespace

QByteArray ReadFixedSizeFile(const QString &path, int size) {
    // Read as a user's file: a FIFO or device in its place is refused, not waited for.
    const UserFileRead read = ReadUserFile(path, size, true);
    if (!read.ok())
        throw KovaError(FileError(path, QStringLiteral("Cannot read"), read.error));
    const QByteArray &bytes = read.bytes;
    if (bytes.size() != size)
        throw KovaError(
            FileError(path, QStringLiteral("Cannot read"),
                      QStringLiteral("the file holds %1 of %2 bytes").arg(bytes.size()).arg(size)));
    return bytes;
}

void WriteFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // A failed flush (full disk, file size limit) does not fail commit(), which would then replace
    // the file with an empty one; flushing first keeps the old file in that case.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        throw KovaError(FileError(path, QStringLiteral("Cannot write"), file.errorString()));
}
