// The database engine's configuration: aliases (name, path, driver) and driver settings, kept in
// a small text file in the user's configuration folder. The assistant reads it to find its
// tables; the configuration utility repairs it through the same code.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The alias under which the assistant opens its tables, and its built-in default.
inline const QString KovaAliasName = QStringLiteral("kovadb");
inline const QString KovaDefaultAliasPath = QStringLiteral(".\\kovadb");
inline const QString LocalTableDriver = QStringLiteral("PARADOX");
// The shared database server that several workstations use at once.
inline const QString SharedServerDriver = QStringLiteral("POSTGRESQL");

// Where a server alias finds its database. Empty entries are left to the server's client library
// and its environment (PGHOST, PGPORT, PGUSER, ...). The password is never kept here: the client
// library reads it from the user's password file (~/.pgpass, PGPASSFILE) or connection service
// file (pg_service.conf) named by SERVICE.
struct ServerConnection {
    QString host; // a host name or address, or the folder of the server's Unix socket
    int port = 0; // 0: the client library's default
    QString database;
    QString user;
    QString service; // a section of the connection service file

    // "POSTGRESQL kovadb on host:port as user (service station)", for captions and errors.
    QString Description(const QString &driver) const;
};

struct EngineAlias {
    QString name;
    QString path;   // as configured: backslashes separate folders, relative to the working dir
    QString driver; // "PARADOX": the local-table driver; "POSTGRESQL": a shared server
    ServerConnection server; // the server driver's connection

    bool IsLocal() const;
};

// The file looks like this; names of sections and entries match without regard to case, values
// are kept exactly as written (blanks included), comments start with '#' or ';':
//
//   [ALIAS kovadb]
//   PATH=.\kovadb
//   DEFAULT DRIVER=PARADOX
//
//   [ALIAS station]
//   DEFAULT DRIVER=POSTGRESQL
//   HOST=db.lane.local
//   PORT=5432
//   DATABASE NAME=kova
//   USER NAME=lane1
//   SERVICE=
//
//   [DRIVER PARADOX]
//   NET DIR=C:\Windows\Temp
//
//   [DRIVE C]
//   PATH=/srv/lane/c
//
// A [DRIVE x] section names the folder that stands for a Windows drive on other systems (drive C:
// is the file system root when none is named); on Windows the real drives are used.
class EngineConfig {
public:
    // The file the programs read: the user's when it exists, else the system-wide one when that
    // exists, else the user's (a missing file is the built-in default).
    static QString DefaultFilePath();
    // $XDG_CONFIG_HOME/kova/engine.conf, or ~/.config/kova/engine.conf: the user's own, which the
    // configuration utility writes.
    static QString UserFilePath();
    // The first kova/engine.conf in $XDG_CONFIG_DIRS (default /etc/xdg) that exists, the
    // administrator's for every user of the PC; empty when there is none.
    static QString SystemFilePath();
    // A missing file gives an empty configuration; an unreadable or malformed one throws.
    static EngineConfig Load(const QString &filePath);
    // Writes atomically (temporary file, then rename); creates the folder when missing. Every line
    // of the file it was loaded from that no change concerns is written as it was (comments,
    // blank lines, spelling and spacing, CR LF line breaks) and in its place: a changed entry is
    // rewritten in its line, a removed entry or section loses its lines, an added entry follows
    // the last entry of its section, an added section goes to the end.
    void Save(const QString &filePath) const;

    bool IsAlias(const QString &name) const;
    std::optional<EngineAlias> Alias(const QString &name) const;
    // The alias parameters, "NAME=VALUE", the path line ("PATH=...") first.
    QStringList GetAliasParams(const QString &name) const;
    void DeleteAlias(const QString &name);
    // Replaces an alias of that name.
    void AddStandardAlias(const QString &name, const QString &path, const QString &driver);
    // Replaces an alias of that name with one of the server driver; empty entries are not written.
    void AddServerAlias(const QString &name, const ServerConnection &server);

    // Entry names of a driver's settings, in file order.
    QStringList DriverEntries(const QString &driver) const;
    std::optional<QString> DriverEntry(const QString &driver, const QString &entry) const;
    void SetDriverEntry(const QString &driver, const QString &entry, const QString &value);

    // The folder named for a drive letter ("C"), trimmed; none when it is not named or empty.
    std::optional<QString> DriveFolder(const QString &letter) const;
    void SetDriveFolder(const QString &letter, const QString &folder);

private:
    struct Section {
        QString kind; // "ALIAS", "DRIVER" or "DRIVE"
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };
    const Section *find(const QString &kind, const QString &name) const;
    Section &findOrAdd(const QString &kind, const QString &name);
    // The lines Save writes.
    QStringList lines() const;

    std::vector<Section> m_sections;
    // The file as loaded, each line without its line break; empty for a new configuration.
    QStringList m_fileLines;
    bool m_crlf = false;
};

// The alias as configured, or the built-in default when the alias kovadb is not configured.
// Any other missing alias throws.
EngineAlias ResolveAlias(const EngineConfig &config, const QString &name);
// The alias folder as a path of this system: backslashes become separators, a relative path is
// taken relative to workDir.
QString AliasFolder(const EngineAlias &alias, const QString &workDir);
