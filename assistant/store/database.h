// The opened test database: one engine connection to the tables under an alias.
#pragma once

#include "engineconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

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

    // Prepares a statement on this connection; engine errors throw.
    QSqlQuery prepare(const QString &sql) const;
    // Runs a prepared statement; engine errors throw.
    static void exec(QSqlQuery &query);

private:
    void open(const QString &qtDriver);
    void createMissingTables();

    bool m_local = true;
    QString m_folder;
    ServerConnection m_server;
    QString m_connectionName;
    QSqlDatabase m_db;
};

// Throws the engine's own error text as a KovaError.
[[noreturn]] void ThrowEngineError(const QSqlError &error);
