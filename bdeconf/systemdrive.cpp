// Finding and creating folders of drive C: without regard to the case of their names.
#include "systemdrive.h"

#include "store/engineconfig.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

SystemDrive SystemDrive::ForConfig([[maybe_unused]] const EngineConfig &config) {
#ifdef Q_OS_WIN
    return SystemDrive(QStringLiteral("C:/"));
#else
    return SystemDrive(config.DriveFolder(QStringLiteral("C")).value_or(QDir::rootPath()));
#endif
}

// cleanPath removes doubled separators and "." steps from the root before any name is joined to
// it.
SystemDrive::SystemDrive(const QString &root) : m_root(QDir::cleanPath(root)) {}

std::optional<QStringList> SystemDrive::Components(const QString &drivePath) {
    if (!drivePath.startsWith(QLatin1String("c:"), Qt::CaseInsensitive))
        return std::nullopt;
    QStringList components;
    // Example: "c:\windows\temp" gives "\windows\temp" after the drive, splitting into "",
    // "windows" and "temp"; empty and "." parts are skipped, and "c:" alone gives no components,
    // which names the root.
    const QStringList parts = drivePath.mid(2).split(QLatin1Char('\\'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // A parent step or a separator of this system inside a name would leave the drive.
        if (part == QLatin1String("..") || part.contains(QLatin1Char('/')))
            return std::nullopt;
        components.append(part);
    }
    return components;
}

std::pair<QString, int> SystemDrive::Resolve(const QStringList &components) const {
    QString folder = m_root;
    int matched = 0;
    for (const QString &name : components) {
        const QDir dir(folder);
        // An exact name is tried first; only when it is not a folder are the entries scanned, in
        // name order, for the first one equal without regard to case.
        if (QFileInfo(dir.filePath(name)).isDir()) {
            folder = dir.filePath(name);
        } else {
            const QStringList entries =
                dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
            auto found = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
                return entry.compare(name, Qt::CaseInsensitive) == 0;
            });
            // The walk stops at the first missing folder; matched then counts the components found
            // before it.
            if (found == entries.end())
                break;
            folder = dir.filePath(*found);
        }
        ++matched;
    }
    return {folder, matched};
}

std::optional<QString> SystemDrive::FindFolder(const QString &drivePath) const {
    const std::optional<QStringList> components = Components(drivePath);
    if (!components || !QFileInfo(m_root).isDir())
        return std::nullopt;
    const auto [folder, matched] = Resolve(*components);
    if (matched < components->size())
        return std::nullopt;
    return folder;
}

bool SystemDrive::MakeFolder(const QString &drivePath) const {
    const std::optional<QStringList> components = Components(drivePath);
    if (!components || !QFileInfo(m_root).isDir())
        return false;
    const auto [folder, matched] = Resolve(*components);
    // Example: the root has "Windows" but no temp folder for "c:\windows\temp": matched is 1, so
    // "temp" is created inside the existing "Windows".
    const QString missing = components->mid(matched).join(QLatin1Char('/'));
    // Everything already exists: nothing is created and the result is true.
    if (missing.isEmpty())
        return true;
    const QString path = QDir(folder).filePath(missing);
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}
