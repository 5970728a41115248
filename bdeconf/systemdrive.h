// Drive C: of the workstation, where the utility looks for the system folders and creates the
// network directory. On Windows it is the real drive; elsewhere it is a folder named in the engine
// configuration, so the checks and repairs behave the same way on any machine.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class EngineConfig;

class SystemDrive {
public:
    // Windows: "C:/". Elsewhere: the folder of the configuration's [DRIVE C] section, else the
    // file system root.
    static SystemDrive ForConfig(const EngineConfig &config);
    explicit SystemDrive(const QString &root);

    QString root() const { return m_root; }
    // The existing folder that a drive path such as "c:\windows\temp" names, each folder matched
    // without regard to case (an exact match wins). None when a folder is missing or the path is
    // not on drive C:.
    std::optional<QString> FindFolder(const QString &drivePath) const;
    // Creates the folders of a drive path that are missing, matching existing ones without regard
    // to case. False when the path is not on drive C: or a folder cannot be created.
    bool MakeFolder(const QString &drivePath) const;

private:
    // The folder names below the drive's root; none when the path is not on drive C:.
    static std::optional<QStringList> Components(const QString &drivePath);
    // Walks down from the root as far as the folders exist; returns the folder reached and how
    // many components it matched.
    std::pair<QString, int> Resolve(const QStringList &components) const;

    QString m_root;
};
