// The opened test database: one engine connection to the tables under an alias.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlError;
class QSqlQuery;

// Opens the tables of the alias and closes them cleanly. Tables and queries on this database
// must be destroyed before it.
//
// The local-table driver keeps the three tables in one SQLite file inside the alias folder; the
// folder, the file and any missing table are created on open. Every statement that changes data
// commits on its own with a full sync, so a posted row survives a crash or a power cut.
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
    ~KovaDatabase();
    KovaDatabase(const KovaDatabase &) = delete;
    KovaDatabase &operator=(const KovaDatabase &) = delete;

    QSqlDatabase connection() const { return m_db; }
    QString folder() const { return m_folder; }
    QString filePath() const;

    // Prepares a statement on this connection; engine errors throw.
    QSqlQuery prepare(const QString &sql) const;
    // Runs a prepared statement; engine errors throw.
    static void exec(QSqlQuery &query);

private:
    void createMissingTables();

    QString m_folder;
    QString m_connectionName;
    QSqlDatabase m_db;
};

// Throws the engine's own error text as a KovaError.
[[noreturn]] void ThrowEngineError(const QSqlError &error);
