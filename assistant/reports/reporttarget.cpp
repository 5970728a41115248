#include "reports/reporttarget.h"

#include "base/error.h"
#include "settings/say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

[[noreturn]] void Refuse(const QString &path, const Said &why) {
    throw KovaError(Say(txtReportCannotGoTo, QDir::toNativeSeparators(path), why));
}

#ifdef Q_OS_UNIX
// The kind of a file that is not a regular one; nothing for a regular file.
std::optional<NonRegularFile> NotRegular(const struct stat &info) {
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return NonRegularFile::Device;
    if (S_ISFIFO(info.st_mode))
        return NonRegularFile::Fifo;
    if (S_ISSOCK(info.st_mode))
        return NonRegularFile::Socket;
    if (S_ISDIR(info.st_mode))
        return NonRegularFile::Folder;
    return NonRegularFile::Other;
}
#endif

} // namespace

void CheckReportTarget(const QString &path, const QStringList &protectedFiles) {
    const QFileInfo target(path);
    // The database's side files (its journal, write-ahead log and index) come and go: they are
    // refused by name as well, whether they exist at this moment or not, since the engine would
    // take or delete a file put there.
    const QString targetPath =
        QFileInfo(target.absolutePath()).canonicalFilePath() + QLatin1Char('/') + target.fileName();
    for (const QString &file : protectedFiles) {
        const QFileInfo other(file);
        const QString folder = QFileInfo(other.absolutePath()).canonicalFilePath();
        if (!folder.isEmpty() && folder + QLatin1Char('/') + other.fileName() == targetPath)
            Refuse(path, Say(txtIsTheDatabaseInUse));
    }
    if (!target.exists())
        return; // a new file (a dangling link is followed and the file made where it points)
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return; // gone meanwhile: it will be made new
    if (const std::optional<NonRegularFile> kind = NotRegular(info))
        Refuse(path, NotRegularReason(*kind));
    for (const QString &file : protectedFiles) {
        struct stat other {};
        if (::stat(QFile::encodeName(file).constData(), &other) == 0 &&
            other.st_dev == info.st_dev && other.st_ino == info.st_ino)
            Refuse(path, Say(txtIsTheDatabaseInUse));
    }
#else
    if (target.isDir())
        Refuse(path, NotRegularReason(NonRegularFile::Folder));
    if (!target.isFile())
        Refuse(path, NotRegularReason(NonRegularFile::Other));
    for (const QString &file : protectedFiles)
        if (QFileInfo(file).exists() &&
            QFileInfo(file).canonicalFilePath() == target.canonicalFilePath())
            Refuse(path, Say(txtIsTheDatabaseInUse));
#endif
}
