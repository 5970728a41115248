// Backing a station up into one SQLite file and restoring it into an empty station.
#include "app/stationbackup.h"

#include "base/error.h"
#include "settings/binaryfile.h"
#include "settings/say.h"
#include "store/database.h"
#include "store/engineconfig.h"
#include "store/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Written into the backup's KovaBackup table under the name "Format"; RestoreStation refuses any
// file whose Format value differs from this text.
const QString BackupFormat = QStringLiteral("1");
// The only top-level files a backup takes and a restore accepts; IsStationMemberPath matches them
// as exact strings, with no folder part.
const QStringList TopLevelMembers = {QStringLiteral("KOVA_Assistant.ini"),
                                     QStringLiteral("Params.ini"), QStringLiteral("languages.tsv")};
const QString PortsFolder = QStringLiteral("ports");
// A station file larger than this is not one of ours (the largest, Params.ini, has 7968 bytes).
constexpr qint64 MaxMemberBytes = 16 * 1024 * 1024;
// Tries of the copy while the database is busy with another program's writes.
constexpr int VacuumAttempts = 30;

// The progress callback is optional: with none given, the step is not reported.
void Tell(const StationProgress &progress, int percent, const char *step) {
    if (progress)
        progress(percent, QString::fromLatin1(step));
}

// A connection of its own to one SQLite file, closed and removed with the object.
class SqliteFile {
public:
    // Each object registers its own Qt connection under a UUID name, so two of them, or the
    // station's own connection, never share a name in the process-wide registry; a file that
    // cannot be opened throws with its path.
    SqliteFile(const QString &path, bool readOnly)
        : m_path(path),
          m_name(QStringLiteral("kovabackup-") + QUuid::createUuid().toString(QUuid::Id128)) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!m_db.open())
            ThrowEngineError(m_db.lastError(), QDir::toNativeSeparators(path));
    }
    // The handle is released before removeDatabase, so no QSqlDatabase of this name is still in
    // use when the connection is removed.
    ~SqliteFile() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // Values are bound by position in list order, one per "?"; a failed prepare or exec throws
    // with the file's path, so callers never see a failed query.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery query(m_db);
        if (!query.prepare(sql))
            ThrowEngineError(query.lastError(), QDir::toNativeSeparators(m_path));
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec())
            ThrowEngineError(query.lastError(), QDir::toNativeSeparators(m_path));
        return query;
    }
    // The first column of the first row, or an invalid QVariant when there is no row: a missing
    // Format row reads as an empty string, which then differs from BackupFormat.
    QVariant value(const QString &sql) {
        QSqlQuery query = run(sql);
        return query.next() ? query.value(0) : QVariant();
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_path;
    QString m_name;
    QSqlDatabase m_db;
};

// The size is checked before anything is read, so an oversized file is refused without loading it;
// a file that cannot be opened throws with the system's error text.
QByteArray ReadMember(const QString &path) {
    QFile file(path);
    if (file.size() > MaxMemberBytes)
        throw KovaError(Say(txtStationFileTooLarge, QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

// The station's own files, by their path inside the station.
std::vector<std::pair<QString, QByteArray>> StationFiles(const QString &workDir) {
    // Top-level files come first, in TopLevelMembers order, then the ports entries sorted by name.
    std::vector<std::pair<QString, QByteArray>> files;
    const QDir station(workDir);
    // A top-level file that is absent is left out rather than treated as an error.
    for (const QString &name : TopLevelMembers)
        if (QFileInfo(station.filePath(name)).isFile())
            files.emplace_back(name, ReadMember(station.filePath(name)));
    const QDir ports(station.filePath(PortsFolder));
    // QDir::System lists non-regular entries too (device nodes, links whose target is missing), so
    // the port links are seen; the name check below then filters them.
    const QFileInfoList entries =
        ports.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = PortsFolder + QLatin1Char('/') + entry.fileName();
        // Names the pattern refuses are skipped, for example ".lock" or "COM 1", so a backup never
        // holds a path a restore would reject.
        if (!IsStationMemberPath(path))
            continue;
        // A link to a device is kept as the text of its target, which a port entry may hold
        // instead of being the link itself.
        if (entry.isSymLink())
            files.emplace_back(path, entry.symLinkTarget().toUtf8() + '\n');
        else if (entry.isFile())
            files.emplace_back(path, ReadMember(entry.filePath()));
    }
    return files;
}

// Server aliases cannot be copied with VACUUM, so the error carries a pg_dump command line
// instead. A service replaces the database name; with host "db", no port, user "kova" and database
// "kova" the line is "pg_dump --format=custom --file=kova.dump --host=db --username=kova kova",
// and with no database name the word DATABASE stands in its place.
Said PgDumpAdvice(const EngineAlias &alias) {
    const ServerConnection &server = alias.server;
    QStringList args{QStringLiteral("pg_dump --format=custom --file=kova.dump")};
    if (!server.service.isEmpty())
        args << QStringLiteral("\"service=%1\"").arg(server.service);
    if (!server.host.isEmpty())
        args << QStringLiteral("--host=%1").arg(server.host);
    if (server.port > 0)
        args << QStringLiteral("--port=%1").arg(server.port);
    if (!server.user.isEmpty())
        args << QStringLiteral("--username=%1").arg(server.user);
    if (server.service.isEmpty())
        args << (server.database.isEmpty() ? QStringLiteral("DATABASE") : server.database);
    return Say(txtPgDumpAdvice, alias.name, server.Description(alias.driver),
               args.join(QLatin1Char(' ')));
}

// Opening reads the tables (and creates missing ones), which waits for a writer's commit; a
// station storing tests back to back may hold it past the engine's busy time-out. SQLite says
// "database is locked" for exactly that.
std::unique_ptr<KovaDatabase> OpenWhenNotBusy(const QString &folder) {
    // Only an error ending in "database is locked" is retried, up to VacuumAttempts tries in all;
    // there is no pause of its own, since each try already waits out the engine's busy time-out.
    // Any other error, or the last try, is rethrown.
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<KovaDatabase>(folder);
        } catch (const KovaEngineError &error) {
            if (attempt == VacuumAttempts ||
                !error.text().endsWith(QLatin1String("database is locked")))
                throw;
        }
    }
}

// Hidden and system entries count, so a folder holding only a dot file is not empty.
bool FolderIsEmpty(const QString &folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .isEmpty();
}

// Everything in folder removed, the folder itself kept.
void EmptyFolder(const QString &folder) {
    // A link to a folder is removed as a link, never followed, so nothing outside the station is
    // deleted.
    QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace

// A port entry is a single name under ports/ whose first character is not a dot, so "ports/COM1"
// passes while "ports/../x", "ports/a/b" and "ports/.x" do not.
bool IsStationMemberPath(const QString &path) {
    if (TopLevelMembers.contains(path))
        return true;
    static const QRegularExpression portEntry(
        QStringLiteral("^ports/[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return portEntry.match(path).hasMatch();
}

// Only a local (SQLite) alias can be backed up. The copy is written to a hidden part file beside
// the target and renamed over it only when complete; any failure removes the part file.
StationBackupResult BackupStation(const QString &workDir, const QString &configFile,
                                  const QString &file, const StationProgress &progress) {
    const EngineAlias alias = ResolveAlias(EngineConfig::Load(configFile), KovaAliasName);
    if (!alias.IsLocal())
        throw KovaError(PgDumpAdvice(alias));
    const QFileInfo target(file);
    if (target.isDir())
        throw KovaError(Say(txtIsAFolder, QDir::toNativeSeparators(target.filePath())));
    if (!target.absoluteDir().exists())
        throw KovaError(Say(txtFolderMissing, QDir::toNativeSeparators(target.absolutePath())));
    const QString finalPath = target.absoluteFilePath();
    // The part file sits in the target's own folder so the final rename stays on one file system:
    // "b.kova" is built as ".b.kova.<32 hex digits>.part".
    const QString partPath = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    StationBackupResult result;
    result.file = finalPath;
    Tell(progress, 0, "copying the database");
    try {
        {
            const std::unique_ptr<KovaDatabase> opened =
                OpenWhenNotBusy(AliasFolder(alias, workDir));
            KovaDatabase &database = *opened;
            // Canonical paths resolve links and relative parts; a target that does not exist yet
            // has an empty canonical path and can never match the database's.
            if (QFileInfo(database.filePath()).canonicalFilePath() ==
                QFileInfo(finalPath).canonicalFilePath())
                throw KovaError(Say(txtBackupIsTheDatabase, QDir::toNativeSeparators(finalPath)));
            // One read transaction of the station's own connection: the copy is the database at
            // one moment, whatever the assistant stores meanwhile.
            // A station storing tests back to back holds its lock most of the time; the copy
            // waits for a gap (each try waits the engine's busy time-out) a few times over.
            for (int attempt = 1;; ++attempt) {
                // VACUUM INTO writes a compacted copy of the whole database into the part file,
                // inside one read transaction of the station's connection.
                QSqlQuery vacuum(database.connection());
                vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
                vacuum.bindValue(0, partPath);
                if (vacuum.exec())
                    break;
                // SQLITE_BUSY, also as an extended code (its low byte).
                const bool busy = (vacuum.lastError().nativeErrorCode().toInt() & 0xff) == 5;
                if (!busy || attempt == VacuumAttempts)
                    database.throwError(vacuum.lastError());
                // A partly written copy is removed so the next try starts with no file at the
                // target path.
                QFile::remove(partPath);
            }
        }
        Tell(progress, 80, "adding the station's files");
        {
            // The copy is reopened writable; DELETE journal mode leaves the finished backup as a
            // single file with no write-ahead side files.
            SqliteFile backup(partPath, false);
            backup.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
            // The metadata and station files go in as one transaction, committed below, so the
            // file never holds half of them.
            backup.db().transaction();
            backup.run(
                QStringLiteral("CREATE TABLE KovaBackup (Name TEXT PRIMARY KEY, Value TEXT)"));
            backup.run(QStringLiteral(
                "CREATE TABLE KovaStationFiles (Path TEXT PRIMARY KEY, Data BLOB NOT NULL)"));
            std::vector<std::pair<QString, QString>> info{
                {QStringLiteral("Format"), BackupFormat},
                {QStringLiteral("Program"), QStringLiteral("KOVA Assistant")},
                {QStringLiteral("Created"),
                 QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                {QStringLiteral("Station"), QDir(workDir).absolutePath()}};
            // Row counts are read from the copy, not from the live database, so they describe
            // exactly what the file holds; the Messungen count is reported as the number of tests.
            for (const TableDef *table : AllTables()) {
                const qint64 rows =
                    backup.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table->name))
                        .toLongLong();
                if (table->name == QLatin1String("Messungen"))
                    result.tests = rows;
                info.emplace_back(QStringLiteral("Rows ") + table->name, QString::number(rows));
            }
            for (const auto &[name, value] : info)
                backup.run(QStringLiteral("INSERT INTO KovaBackup (Name, Value) VALUES (?, ?)"),
                           {name, value});
            // Each station file becomes one blob row, and its path is reported as a member of the
            // backup.
            for (const auto &[path, data] : StationFiles(workDir)) {
                backup.run(
                    QStringLiteral("INSERT INTO KovaStationFiles (Path, Data) VALUES (?, ?)"),
                    {path, data});
                result.members << path;
            }
            if (!backup.db().commit())
                ThrowEngineError(backup.db().lastError(), QDir::toNativeSeparators(partPath));
        }
        // The finished file takes the name in one step: an older backup of that name stays whole
        // until then.
        if (std::rename(QFile::encodeName(partPath).constData(),
                        QFile::encodeName(finalPath).constData()) != 0)
            throw KovaError(Say(txtCannotWrite, QDir::toNativeSeparators(finalPath),
                                QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        // The part file and any rollback journal it left are removed before the error goes on.
        QFile::remove(partPath);
        QFile::remove(partPath + QStringLiteral("-journal"));
        throw;
    }
    // The reported size is that of the renamed, finished file.
    result.bytes = QFileInfo(finalPath).size();
    Tell(progress, 100, "done");
    return result;
}

// A restore needs a station folder that is absent or empty; on any failure after the folder is
// created, everything in it is removed again.
StationRestoreResult RestoreStation(const QString &file, const QString &workDir,
                                    const QString &configFile, const StationProgress &progress) {
    const QString station = QDir(workDir).absolutePath();
    const QFileInfo stationInfo(station);
    if (stationInfo.exists() && !stationInfo.isDir())
        throw KovaError(Say(txtStationNotAFolder, QDir::toNativeSeparators(station)));
    if (stationInfo.exists() && !FolderIsEmpty(station))
        throw KovaError(Say(txtStationNotEmpty, QDir::toNativeSeparators(station)));
    const QFileInfo source(file);
    if (!source.isFile())
        throw KovaError(
            Say(source.exists() ? txtNotAFile : txtDoesNotExist, QDir::toNativeSeparators(file)));

    Tell(progress, 0, "checking the backup");
    std::vector<std::pair<QString, QByteArray>> members;
    {
        // The backup is opened read-only, so checking it never changes the file.
        SqliteFile backup(source.absoluteFilePath(), true);
        const auto notABackup = [&](const Said &why) {
            return KovaError(Say(txtNotABackup, QDir::toNativeSeparators(file), why));
        };
        try {
            // Any engine error while checking, for example a file that is not SQLite or has no
            // KovaBackup table, is reported as "not a backup" rather than as an engine failure.
            const QString check = backup.value(QStringLiteral("PRAGMA integrity_check")).toString();
            if (check != QLatin1String("ok"))
                throw notABackup(Say(txtIntegrityCheckSays, check));
            const QVariant format =
                backup.value(QStringLiteral("SELECT Value FROM KovaBackup WHERE Name = 'Format'"));
            if (format.toString() != BackupFormat)
                throw notABackup(Say(txtBackupFormatUnknown, format.toString()));
        } catch (const KovaEngineError &error) {
            throw notABackup(error.said());
        }
        // All members are read and checked before anything is written, so a single foreign path
        // stops the restore before the station is touched.
        QSqlQuery rows = backup.run(QStringLiteral("SELECT Path, Data FROM KovaStationFiles"));
        while (rows.next()) {
            const QString path = rows.value(0).toString();
            // Checked before anything is written: a restore writes only the station's own files,
            // and only inside the station.
            if (!IsStationMemberPath(path))
                throw notABackup(Say(txtBackupForeignFile, path));
            members.emplace_back(path, rows.value(1).toByteArray());
        }
    }

    if (!QDir().mkpath(station))
        throw KovaError(Say(txtCannotCreateStationFolder, QDir::toNativeSeparators(station)));
    StationRestoreResult result;
    try {
        Tell(progress, 10, "copying the tables");
        // The backup is copied into a scratch folder under the local database file name, so
        // KovaDatabase can open it as a station; the user's file itself is never opened for
        // writing.
        const QString scratch = station + QStringLiteral("/.restore");
        if (!QDir().mkpath(scratch) ||
            !QFile::copy(source.absoluteFilePath(),
                         scratch + QLatin1Char('/') + KovaDatabase::LocalFileName))
            throw KovaError(Say(txtCannotCopyInto, QDir::toNativeSeparators(file),
                                QDir::toNativeSeparators(scratch)));
        {
            KovaDatabase from(scratch);
            // The target follows the alias in the configuration file and may be a server database.
            std::unique_ptr<KovaDatabase> to =
                KovaDatabase::OpenAlias(station, configFile, KovaAliasName);
            result.tables = CopyDatabase(from, *to);
            result.location = to->location();
        }
        // The scratch folder is removed only after both databases have closed at the end of the
        // block above.
        QDir(scratch).removeRecursively();
        Tell(progress, 90, "writing the station's files");
        const QString root = station + QLatin1Char('/');
        for (const auto &[path, data] : members) {
            // A second guard besides IsStationMemberPath: after cleanPath resolves any ".." parts,
            // the path must still lie below the station folder.
            const QString target = QDir::cleanPath(root + path);
            if (!target.startsWith(root))
                throw KovaError(Say(txtOutsideTheStation, path));
            QDir().mkpath(QFileInfo(target).absolutePath());
            WriteFileAtomically(target, data);
            result.members << path;
        }
    } catch (...) {
        // The station was empty: it is left empty again, never half restored.
        EmptyFolder(station);
        throw;
    }
    Tell(progress, 100, "done");
    return result;
}

// The engine configuration the backup and restore use by default.
QString StationEngineConfigFile() {
    return EngineConfig::DefaultFilePath();
}
