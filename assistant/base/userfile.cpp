// Reading a user's file as a regular file of bounded size.
#include "base/userfile.h"

#include "base/controltext.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// English wording of each kind, used inside the refusal text that RefuseAs builds.
QString KindText(NonRegularFile kind) {
    switch (kind) {
    case NonRegularFile::Fifo:
        return QStringLiteral("a FIFO");
    case NonRegularFile::Device:
        return QStringLiteral("a device");
    case NonRegularFile::Folder:
        return QStringLiteral("a folder");
    case NonRegularFile::Socket:
        return QStringLiteral("a socket");
    case NonRegularFile::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

#ifdef Q_OS_UNIX
// Nothing for a regular file, so an empty result means readable. Character and block devices share
// one kind, and an unknown mode is Other.
std::optional<NonRegularFile> KindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISFIFO(mode))
        return NonRegularFile::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NonRegularFile::Device;
    if (S_ISDIR(mode))
        return NonRegularFile::Folder;
    if (S_ISSOCK(mode))
        return NonRegularFile::Socket;
    return NonRegularFile::Other;
}

QString KindOf(mode_t mode) {
    const std::optional<NonRegularFile> kind = KindOfMode(mode);
    return kind ? KindText(*kind) : QString();
}

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
#endif

// Records the kind and an English reason on the result, leaving bytes empty.
void RefuseAs(UserFileRead &read, NonRegularFile kind) {
    read.notRegular = kind;
    read.error = kind == NonRegularFile::Other
                     ? QStringLiteral("it is not a regular file")
                     : QStringLiteral("it is %1, not a regular file").arg(KindText(kind));
}

// Records the cap in passedCap, so a caller can tell an overlong file from other failures.
void RefuseAsTooLong(UserFileRead &read, qint64 maxBytes) {
    read.passedCap = maxBytes;
    read.error =
        QStringLiteral("it holds more than %1 bytes, more than any such file").arg(maxBytes);
}

} // namespace

// Empty when stat fails (missing or unreachable path) or the path is a regular file. stat follows
// symbolic links, so a link to a regular file counts as regular.
QString NonRegularKind(const QString &path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    return KindOf(info.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? QStringLiteral("a folder") : QStringLiteral("not a regular file");
#endif
}

UserFileRead ReadUserFile(const QString &path, qint64 maxBytes, bool firstBytesOnly) {
    UserFileRead read;
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting: a FIFO would otherwise hold the open until some writer came. The
    // kind is then asked of the opened file, so that nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.error = SystemText(errno);
        return read;
    }
    struct stat info {};
    // If fstat fails, the mode stays zero, matches no kind and is refused as Other.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        RefuseAs(read, KindOfMode(info.st_mode).value_or(NonRegularFile::Other));
        ::close(fd);
        return read;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor is back in blocking mode here, so reads wait for data as on any regular file.
    // AutoCloseHandle lets the QFile close it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        read.error = file.errorString();
        ::close(fd);
        return read;
    }
#else
    const QFileInfo info(path);
    // A missing path passes this check and fails at open, which supplies the system's error text.
    if (info.exists() && !info.isFile()) {
        RefuseAs(read, info.isDir() ? NonRegularFile::Folder : NonRegularFile::Other);
        return read;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
#endif
    // Read in blocks up to one byte past the cap, which tells a file that is too long whatever
    // its size claims; memory follows what the file holds, not the cap.
    const qint64 limit = firstBytesOnly ? maxBytes : maxBytes + 1;
    constexpr qint64 Block = 64 * 1024;
    // With maxBytes 100, limit is 101: a 150-byte file stops at 101 bytes and is refused as too
    // long. With firstBytesOnly, reading stops at 100 bytes and the file passes.
    while (read.bytes.size() < limit) {
        const QByteArray block = file.read(std::min(Block, limit - read.bytes.size()));
        // An empty block means end of file or a read error. The error is told apart after the
        // loop.
        if (block.isEmpty())
            break;
        read.bytes += block;
    }
    // On an error or an overlong file the bytes are dropped, so a caller gets either the content
    // or an error, never a partial read.
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        read.bytes.clear();
    } else if (read.bytes.size() > maxBytes) {
        RefuseAsTooLong(read, maxBytes);
        read.bytes.clear();
    }
    return read;
}

// Cuts before a high surrogate so the piece never ends in half a pair: with maxChars 5 and a
// surrogate pair at positions 4 and 5, four characters are kept. The count shown is the whole
// text's length in UTF-16 units.
QString QuotedPiece(const QString &text, int maxChars) {
    if (text.size() <= maxChars)
        return EscapeControls(text);
    qsizetype cut = maxChars;
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return EscapeControls(text.left(cut)) + QStringLiteral("… (%1 characters)").arg(text.size());
}
