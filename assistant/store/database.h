// The opened test database: one engine connection to the tables under an alias.
#pragma once

#include "base/error.h"
#include "engineconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;
struct TableDef;

// Opens the tables of the alias and closes them cleanly. Tables and queries on this database
// must be destroyed before it.
//
// The local-table driver keeps the three tables in one SQLite file inside the alias folder; the
// folder, the file and any missing table are created on open. Every statement that changes data
// commits on its own with a full sync, so a posted row survives a crash or a power cut.
//
// The server driver keeps the same three tables in a PostgreSQL database that several
// workstations use at once; the tables, their constraints and indexes are created on first use.
// The same SQL runs on both: tables, queries and lists do not know which driver they talk to.
class KovaDatabase {
public:
    // File name of the local-table database inside the alias folder.
    static inline const QString LocalFileName = QStringLiteral("kovadb.sqlite");

    // Opens the alias as the engine configuration at configFile describes it (missing file or
    // alias: the built-in default), relative to workDir.
    static std::unique_ptr<KovaDatabase>
    OpenAlias(const QString &workDir, const QString &configFile, const QString &aliasName);
    // Opens the local-table database in folder.
    explicit KovaDatabase(const QString &folder);
    // Connects to the shared database on a server.
    explicit KovaDatabase(const ServerConnection &server);
    ~KovaDatabase();
    KovaDatabase(const KovaDatabase &) = delete;
    KovaDatabase &operator=(const KovaDatabase &) = delete;

    QSqlDatabase connection() const { return m_db; }
    bool isLocal() const { return m_local; }
    // The alias folder; empty on a server.
    QString folder() const { return m_folder; }
    // The local database file; empty on a server.
    QString filePath() const;
    // The database file, or the server's connection, as errors and captions name it.
    QString location() const;

    // One transaction over several statements; engine errors throw.
    void transaction();
    void commit();
    void rollback();
    // After rows were stored with their own keys: the auto-increment key of the table continues
    // after the highest one.
    void continueAutoIncrement(const TableDef &table);
    // The database file and the engine's companion files beside it (its rollback journal, and
    // the write-ahead log and its index should another program switch the database to them).
    QStringList files() const;

    // Prepares a statement on this connection; engine errors throw. A forward-only statement
    // keeps no row it has passed, for reading long results once from the front.
    QSqlQuery prepare(const QString &sql, bool forwardOnly = false) const;
    // Runs a prepared statement; engine errors throw.
    void exec(QSqlQuery &query) const;
    // Sees every statement this database ran through exec, with its bound values, after it ran
    // (the benchmarks replay them through the sqlite3 shell). None by default.
    using StatementObserver = std::function<void(const QSqlQuery &query)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    // Throws the engine's error as a KovaEngineError that names this database's file.
    [[noreturn]] void throwError(const QSqlError &error) const;
    // The indexes this database lacks because it is read-only and was made by an earlier release
    // (an archive copy, a read-only share): its tests are read without them, more slowly. Empty
    // on a complete or writable database.
    const QStringList &missingIndexes() const { return m_missingIndexes; }
    // What missingIndexes() means for the user, to be said once (a notice, not an error); nothing
    // when no index is missing.
    std::optional<Said> missingIndexNotice() const;

private:
    void open(const QString &qtDriver);
    void createMissingTables();

    bool m_local = true;
    QString m_folder;
    ServerConnection m_server;
    QString m_connectionName;
    QSqlDatabase m_db;
    StatementObserver m_observer;
    QStringList m_missingIndexes;
};

// An error of the database engine: its own text, after the database file it concerns
// ("<file>: database disk image is malformed"), so a station with several folders knows which.
class KovaEngineError : public KovaError {
public:
    // local: the error comes from the local-table driver; else from the server.
    KovaEngineError(const QString &databaseFile, const QSqlError &error, bool local = true);
    // The engine refused a write because the database is read-only (a read-only file, folder or
    // share, an archive copy).
    bool readOnly() const { return m_readOnly; }

private:
    bool m_readOnly = false;
};

// Throws the engine's own error text, after the database file, as a KovaEngineError.
[[noreturn]] void ThrowEngineError(const QSqlError &error, const QString &databaseFile,
                                   bool local = true);
