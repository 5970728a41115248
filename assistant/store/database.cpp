// Opening the test database: alias lookup, folder and file creation, schema, durability settings.
#include "database.h"

#include "base/error.h"
#include "engineconfig.h"
#include "schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// How long a statement waits for another connection's lock before it fails with the engine's
// "database is locked".
constexpr int BusyTimeoutMs = 1000;

// Maps a field's kind to its column type in the CREATE TABLE statement. Example: a Text key field
// of length 20 gives "VARCHAR(20) NOT NULL UNIQUE", and a Text field that is not the key gives
// "VARCHAR(20)". The uniqueness is what the ON CONFLICT on the key in KovaTable::store needs.
QString ColumnType(const FieldDef &field, bool isKey) {
    switch (field.kind) {
    case FieldKind::AutoIncrement:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldKind::Text:
        return QStringLiteral("VARCHAR(%1)%2")
            .arg(field.length)
            .arg(isKey ? QStringLiteral(" NOT NULL UNIQUE") : QString());
    case FieldKind::Integer:
        return QStringLiteral("INTEGER");
    case FieldKind::Float:
        return QStringLiteral("REAL");
    case FieldKind::Date:
    case FieldKind::Time:
        // Dates and times are kept as text columns.
        return QStringLiteral("TEXT");
    case FieldKind::Blob:
        return QStringLiteral("BLOB");
    }
    // A kind not handled above gives a column declared without a type.
    return QString();
}

// IF NOT EXISTS leaves an existing table as it is, even where its columns differ from the
// definition, so opening never rebuilds a table.
QString CreateTableSql(const TableDef &table) {
    QStringList columns;
    for (const FieldDef &field : table.fields)
        columns << field.name + QLatin1Char(' ') + ColumnType(field, field.name == table.keyField);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(table.name, columns.join(QStringLiteral(", ")));
}

// Takes the engine's text first, then the driver's, then a fixed fallback. It is always prefixed
// with the file in native separators, e.g. "C:\data\kovadb.sqlite: database is locked".
QString EngineErrorText(const QString &databaseFile, const QSqlError &error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database engine error");
    return QDir::toNativeSeparators(databaseFile) + QStringLiteral(": ") + text;
}

// SQLite's result code of a write refused on a read-only database (SQLITE_READONLY); extended
// codes keep it in their low byte.
constexpr int SqliteReadOnly = 8;

} // namespace

KovaEngineError::KovaEngineError(const QString &databaseFile, const QSqlError &error)
    : KovaError(EngineErrorText(databaseFile, error)) {
    // nativeErrorCode is a string. An empty or non-numeric code leaves readOnly false. The mask
    // maps an extended code such as 8 | (3 << 8) = 776 back to 8.
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    m_readOnly = numeric && (code & 0xFF) == SqliteReadOnly;
}

void ThrowEngineError(const QSqlError &error, const QString &databaseFile) {
    throw KovaEngineError(databaseFile, error);
}

std::unique_ptr<KovaDatabase> KovaDatabase::OpenAlias(const QString &workDir,
                                                      const QString &configFile,
                                                      const QString &aliasName) {
    const EngineAlias alias = ResolveAlias(EngineConfig::Load(configFile), aliasName);
    // Only the local-table driver is accepted, compared case-insensitively; any other driver
    // throws before a connection is made.
    if (alias.driver.compare(LocalTableDriver, Qt::CaseInsensitive) != 0)
        throw KovaError(QStringLiteral("The driver \"%1\" of the alias %2 is not supported")
                            .arg(alias.driver, alias.name));
    // A path of blanks counts as no path.
    if (alias.path.trimmed().isEmpty())
        throw KovaError(QStringLiteral("The alias %1 has no path").arg(alias.name));
    return std::make_unique<KovaDatabase>(AliasFolder(alias, workDir));
}

KovaDatabase::KovaDatabase(const QString &folder)
    : m_folder(folder),
      m_connectionName(QStringLiteral("kovadb-") + QUuid::createUuid().toString(QUuid::Id128)) {
    // mkpath also succeeds for a folder that already exists; the isDir check rejects a path that
    // exists but is not a folder.
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isDir())
        throw KovaError(QStringLiteral("Cannot create the database folder %1")
                            .arg(QDir::toNativeSeparators(m_folder)));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(filePath());
    // Set before open so the connection is made with it.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    try {
        if (!m_db.open())
            throwError(m_db.lastError());
        // A rollback journal works on shared network folders too; a full sync at every commit
        // makes a posted row durable.
        for (const char *pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
            QSqlQuery query = prepare(QString::fromLatin1(pragma));
            exec(query);
        }
        createMissingTables();
    } catch (...) {
        m_db.close();
        // The handle is released before removeDatabase, since Qt keeps and warns about a
        // connection that a QSqlDatabase still refers to.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

// Same order as the constructor's failure path: close, drop the handle, unregister the name.
KovaDatabase::~KovaDatabase() {
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString KovaDatabase::filePath() const {
    return m_folder + QLatin1Char('/') + LocalFileName;
}

// The names are built whether or not the files exist.
QStringList KovaDatabase::files() const {
    const QString file = filePath();
    return {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal"),
            file + QStringLiteral("-shm")};
}

// A failed prepare throws, so a caller never receives an unprepared query.
QSqlQuery KovaDatabase::prepare(const QString &sql, bool forwardOnly) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        throwError(query.lastError());
    return query;
}

void KovaDatabase::exec(QSqlQuery &query) const {
    if (!query.exec())
        throwError(query.lastError());
}

void KovaDatabase::throwError(const QSqlError &error) const {
    ThrowEngineError(error, filePath());
}

// The tables come first because the indexes refer to Messungen. Everything runs in one
// transaction, so an error leaves no half-made schema.
void KovaDatabase::createMissingTables() {
    QStringList statements;
    for (const TableDef *table : AllTables())
        statements << CreateTableSql(*table);
    statements
        << QStringLiteral(
               "CREATE INDEX IF NOT EXISTS MessungenKennzeichen ON Messungen (Kennzeichen)")
        << QStringLiteral("CREATE INDEX IF NOT EXISTS MessungenBearbeitetDatum ON "
                          "Messungen (Bearbeitet, Datum)")
        << QStringLiteral(
               "CREATE INDEX IF NOT EXISTS MessungenBearbeitetId ON Messungen (Bearbeitet, Id)")
        // The lists read their keys newest first and join the archive to the vehicle table by
        // registration: from this index alone, never from the rows with their texts.
        << QStringLiteral("CREATE INDEX IF NOT EXISTS MessungenBearbeitetIdKennzeichen ON "
                          "Messungen (Bearbeitet, Id, Kennzeichen)");
    // If beginning the transaction fails, nothing has run yet.
    if (!m_db.transaction())
        throwError(m_db.lastError());
    try {
        for (const QString &sql : statements) {
            QSqlQuery query = prepare(sql);
            exec(query);
        }
    } catch (...) {
        // The rollback's own result is ignored so that the statement's error is the one rethrown.
        m_db.rollback();
        throw;
    }
    // A failed commit throws its own error; the statements already ran inside the open
    // transaction.
    if (!m_db.commit())
        throwError(m_db.lastError());
}
