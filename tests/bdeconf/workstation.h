// A workstation in a temporary folder for the utility's tests: the engine configuration file and
// the folder that stands for drive C:.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <sys/resource.h>

// Failure messages show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

class EngineConfig;

class Workstation {
public:
    Workstation();

    // <tmp>/config/kova/engine.conf, as $XDG_CONFIG_HOME/kova/engine.conf would be.
    QString configHome() const;
    QString configFile() const;
    QString driveC() const;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes the configuration: the given sections, then a [DRIVE C] section naming driveC().
    void writeConfig(const QByteArray &sections) const;
    QByteArray configBytes() const;
    EngineConfig config() const;
    // Creates folders below drive C: such as "Windows/TEMP".
    void makeFolders(const QStringList &paths) const;
    // Everything below drive C:, relative and sorted; files end in " (file)".
    QStringList driveTree() const;

private:
    QTemporaryDir m_dir;
};

// While it lives, the file system refuses every byte this process writes to a file (a file size
// limit of zero), as a locked or full configuration file would; root is held to it too.
class WritesRefused {
public:
    WritesRefused();
    ~WritesRefused();
    WritesRefused(const WritesRefused &) = delete;
    WritesRefused &operator=(const WritesRefused &) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
