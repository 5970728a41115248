// The opened test database: one engine connection to the tables under an alias.
#pragma once

#include "base/error.h"
#include "engineconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;
struct TableDef;

// Whether a connection may change the station. A read-only connection is refused every write by
// the engine itself (a local file opened read-only; a server session whose transactions are all
// read-only), so a reader such as a web face cannot change a test by mistake.
enum class DatabaseAccess { ReadWrite, ReadOnly };

// The trigram index of the tests (columns Kennzeichen, AuftragsNr, rowid the test's Id) and of
// the vehicles (Name, Vorname, rowid the vehicle row's) on the local file. Its LIKE with a pattern
// of three characters or more is answered from the index, case-insensitively.
enum class SearchedTable { Tests, Vehicles };
QString TextSearchTable(SearchedTable table);
// Progress of the first opening of a database made before the journal, which takes every row
// there is into the journal: rows done of total.
using TakeOverProgress = std::function<void(int64_t done, int64_t total)>;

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
    // A database made before the journal has its rows taken into the journal at the first
    // opening that may write, once; progress hears of it.
    static std::unique_ptr<KovaDatabase>
    OpenAlias(const QString &workDir, const QString &configFile, const QString &aliasName,
              DatabaseAccess access = DatabaseAccess::ReadWrite,
              const TakeOverProgress &progress = {});
    // Opens the local-table database in folder. Read-only, the file must exist with its tables.
    explicit KovaDatabase(const QString &folder, DatabaseAccess access = DatabaseAccess::ReadWrite,
                          const TakeOverProgress &progress = {});
    // Connects to the shared database on a server.
    explicit KovaDatabase(const ServerConnection &server,
                          DatabaseAccess access = DatabaseAccess::ReadWrite,
                          const TakeOverProgress &progress = {});
    ~KovaDatabase();
    KovaDatabase(const KovaDatabase &) = delete;
    KovaDatabase &operator=(const KovaDatabase &) = delete;

    QSqlDatabase connection() const { return m_db; }
    bool isLocal() const { return m_local; }
    // The alias folder; empty on a server.
    QString folder() const { return m_folder; }
    // The server connection; empty on the local-table driver.
    const ServerConnection &server() const { return m_server; }
    // The local database file; empty on a server.
    QString filePath() const;
    // The database file, or the server's connection, as errors and captions name it.
    QString location() const;

    // Whether the engine can be asked: always on the local driver. On the server, false from a
    // statement that found the connection broken (the server stopped or restarted, the network
    // failed) until a reconnect works.
    bool connected() const;
    // On the server, a broken connection is opened again, with the session's settings; the client
    // library's error throws. Nothing when connected.
    void reconnect();
    // A statement prepared or a transaction begun while the connection is broken reconnects first,
    // at most once in this interval: in between it fails at once with the last connection error,
    // so that a server that is away does not make every statement wait for the connect time-out.
    static constexpr int ReconnectIntervalMs = 2000;

    // One transaction over several statements; engine errors throw. A commit whose answer never
    // came (the connection broke while it ran) throws UncertainCommit: the transaction may be
    // stored or not. A broken connection is not reconnected inside a transaction.
    void transaction();
    void commit();
    void rollback();
    // A transaction that is to write: on the local driver it takes the write lock at once, so
    // that a transaction which reads the journal's last entry before appending to it never meets
    // another writer between the two. On the server as transaction().
    void writeTransaction();
    // Whether a transaction begun through this object is open.
    bool inTransaction() const { return m_inTransaction; }
    // Whether changes made through this connection are recorded in the journal: on every
    // connection that may write.
    bool journaled() const { return m_access == DatabaseAccess::ReadWrite && !m_journalOff; }
    // Only for the benchmark that weighs what the journal costs: changes made through this
    // connection from now on write no entry. Nothing in the programs calls it.
    void switchJournalOffForBenchmark() { m_journalOff = true; }
    DatabaseAccess access() const { return m_access; }
    // After rows were stored with their own keys: the auto-increment key of the table continues
    // after the highest one, and after the highest key that a table keeping its keys holds (the
    // Ids of deleted tests).
    void continueAutoIncrement(const TableDef &table);
    // The database file and the engine's companion files beside it (its rollback journal, and
    // the write-ahead log and its index should another program switch the database to them).
    QStringList files() const;

    // Prepares a statement on this connection (reconnecting a broken one first, see
    // ReconnectIntervalMs); engine errors throw. A forward-only statement keeps no row it has
    // passed, for reading long results once from the front.
    QSqlQuery prepare(const QString &sql, bool forwardOnly = false);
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
    // Whether the trigram indexes for finding any part of a registration, an order number or an
    // owner's name are there (TextSearchTable): on the local file unless it is read-only and was
    // made before them; never on the server, which searches the rows themselves.
    bool hasTextSearch() const;
    // What missingIndexes() means for the user, to be said once (a notice, not an error); nothing
    // when no index is missing.
    std::optional<Said> missingIndexNotice() const;

private:
    void open(const QString &qtDriver);
    // The session's settings, run after every connect.
    void applySessionSettings();
    void createMissingTables();
    // The names of the local file's tables and indexes, sorted.
    QStringList localSchemaNames();
    // Reconnects a broken connection when the interval allows it, or throws the last connection
    // error.
    void requireConnection();
    // Notes that the connection broke, with the text that says why.
    void noteConnectionLost(const QString &text) const;

    // Whether a transaction begun through this object is open.
    bool m_inTransaction = false;
    bool m_journalOff = false;
    TakeOverProgress m_takeOverProgress;
    bool m_local = true;
    DatabaseAccess m_access = DatabaseAccess::ReadWrite;
    QString m_folder;
    ServerConnection m_server;
    QString m_connectionName;
    QSqlDatabase m_db;
    StatementObserver m_observer;
    QStringList m_missingIndexes;
    // Why the connection to the server broke, or why the last reconnect failed; noted by the
    // error reports, which leave the tables as they are.
    mutable QString m_connectionError;
    // When the connection was found broken or the last reconnect failed (steady milliseconds).
    mutable qint64 m_lastConnectFailure = 0;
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

// A commit that the server may or may not have carried out: the connection broke before its answer
// came. Whoever wrote rows in the transaction must look for them before writing them again; key is
// the key of the row the transaction appended, when one was appended and its key was known.
class UncertainCommit : public KovaError {
public:
    explicit UncertainCommit(const QString &text) : KovaError(text) {}
    QVariant key;
};

// Throws the engine's own error text, after the database file, as a KovaEngineError.
[[noreturn]] void ThrowEngineError(const QSqlError &error, const QString &databaseFile,
                                   bool local = true);
