// Finding the program's files and the station folder.
#include "app/stationfolder.h"

#include "base/error.h"
#include "settings/say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// A station folder is recognised by this settings file or by the database folder below.
const QString SettingsFileName = QStringLiteral("KOVA_Assistant.ini");
const QString DatabaseFolderName = QStringLiteral("kovadb");
// Taken relative to each folder of ConfigDirs, so the first match wins in XDG order.
const QString StationConfigName = QStringLiteral("kova/station.conf");

// A folder that must exist (created when missing), made absolute.
QString MadeFolder(const QString &path) {
    const QFileInfo info(path);
    // An existing file of this name is refused here, so the message names the real cause instead
    // of a failed creation.
    if (info.exists() && !info.isDir())
        throw KovaError(Say(txtStationNotAFolder, QDir::toNativeSeparators(path)));
    // mkpath also succeeds when the folder already exists, so an existing station passes
    // unchanged.
    if (!QDir().mkpath(path))
        throw KovaError(Say(txtCannotCreateStationFolder, QDir::toNativeSeparators(path)));
    return QDir(path).absolutePath();
}

// Relative entries of XDG_CONFIG_DIRS are dropped; when none remain (unset, or only relative
// entries), /etc/xdg is searched.
QStringList ConfigDirs() {
    QStringList dirs;
    for (const QString &dir :
         qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    if (dirs.isEmpty())
        dirs << QStringLiteral("/etc/xdg");
    return dirs;
}

// STATION=/path in the file; comments start with '#'. Empty when not named.
QString StationNamedIn(const QString &file) {
    QFile config(file);
    if (!config.open(QIODevice::ReadOnly))
        throw KovaError(QStringLiteral("%1: %2").arg(file, config.errorString()));
    QString station;
    // Every STATION line is read and the last one wins; the key is matched without regard to case,
    // so "station = /srv/kova" gives "/srv/kova".
    for (const QByteArray &raw : config.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('=')))
            continue;
        // Split at the first '=' so the folder name itself may contain '='.
        const int equals = line.indexOf(QLatin1Char('='));
        if (line.left(equals).trimmed().compare(QLatin1String("STATION"), Qt::CaseInsensitive) == 0)
            station = line.mid(equals + 1).trimmed();
    }
    // A relative STATION throws instead of being resolved against whatever folder the program was
    // started in.
    if (!station.isEmpty() && !QDir::isAbsolutePath(station))
        throw KovaError(Say(txtStationNotAbsolute, file, station));
    return station;
}

} // namespace

ProgramFiles FindProgramFiles(const QString &applicationDir) {
    const QDir dir(applicationDir);
    // bmpsScreen beside the program marks a build tree; only without it is ../share/kova-assistant
    // tried, and if that is no folder the program's own folder is used with installed false.
    if (!dir.exists(QStringLiteral("bmpsScreen"))) {
        const QString shared = QDir::cleanPath(dir.filePath(QStringLiteral("../share/")) +
                                               QLatin1Char('/') + KovaDataName);
        if (QFileInfo(shared).isDir())
            return {shared + QLatin1Char('/'), true};
    }
    return {dir.absolutePath() + QLatin1Char('/'), false};
}

bool IsStationFolder(const QString &folder) {
    const QDir dir(folder);
    return QFileInfo(dir.filePath(SettingsFileName)).isFile() ||
           QFileInfo(dir.filePath(DatabaseFolderName)).isDir();
}

QString SharedStationConfigFile() {
    // The first existing file is taken even when it names no station; ChooseStation then falls
    // through to the user's station.
    for (const QString &dir : ConfigDirs()) {
        const QString file = dir + QLatin1Char('/') + StationConfigName;
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

QString UserStationFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or relative XDG_DATA_HOME falls back to ~/.local/share.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QLatin1Char('/') + KovaDataName + QStringLiteral("/station");
}

StationChoice ChooseStation(const QString &option, const QString &currentDir, bool installed) {
    // A relative option is resolved against currentDir, not the process folder, and the folder is
    // made when missing.
    if (!option.isEmpty())
        return {MadeFolder(QDir(currentDir).absoluteFilePath(option)), StationSource::Option};
    // Here the current folder is only made absolute, not created: it already exists.
    if (!installed || IsStationFolder(currentDir))
        return {QDir(currentDir).absolutePath(), StationSource::CurrentFolder};
    const QString config = SharedStationConfigFile();
    if (!config.isEmpty()) {
        const QString shared = StationNamedIn(config);
        // A configuration without STATION falls through to the user's station below.
        if (!shared.isEmpty())
            return {MadeFolder(shared), StationSource::SharedConfig};
    }
    return {MadeFolder(UserStationFolder()), StationSource::UserDefault};
}
