// Reading and writing the settings' fixed-size binary files.
#include "settings/binaryfile.h"

#include "base/error.h"
#include "base/userfile.h"
#include "settings/say.h"

#include <QDir>
#include <QSaveFile>

namespace {

// txtCannotReadFile or txtCannotWriteFile.
Said FileError(const QString &path, LangRow what, const Said &reason) {
    return Say(what, QDir::toNativeSeparators(path), reason);
}

} // namespace

QByteArray ReadFixedSizeFile(const QString &path, int size) {
    // Read as a user's file: a FIFO or device in its place is refused, not waited for.
    const UserFileRead read = ReadUserFile(path, size, true);
    if (!read.ok())
        throw KovaError(FileError(path, txtCannotReadFile, UserFileReason(read)));
    const QByteArray &bytes = read.bytes;
    if (bytes.size() != size)
        throw KovaError(
            FileError(path, txtCannotReadFile, Say(txtFileHoldsFewerBytes, bytes.size(), size)));
    return bytes;
}

void WriteFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // A failed flush (full disk, file size limit) does not fail commit(), which would then replace
    // the file with an empty one; flushing first keeps the old file in that case.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        throw KovaError(FileError(path, txtCannotWriteFile, file.errorString()));
}
