// Moving tests between the test table and the table of deleted tests.
#include "deletedtests.h"

#include "database.h"
#include "fieldvalue.h"
#include "journal.h"
#include "schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace {

// Gives the names of the first count fields in schema order, so RETURNING lists come back in the
// order InsertRow expects; count must not exceed the number of fields.
QStringList FieldNames(const TableDef &table, size_t count) {
    QStringList names;
    for (size_t i = 0; i < count; ++i)
        names << table.fields[i].name;
    return names;
}

// Builds the placeholder list for an INSERT: Marks(3) gives "?, ?, ?" and Marks(0) gives an empty
// string.
QString Marks(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Runs work in one transaction of the database: committed when it returns true, rolled back when
// it returns false or throws.
bool InTransaction(KovaDatabase &database, const std::function<bool()> &work) {
    // The transaction is begun outside the try, so a failure to begin throws without any rollback.
    database.transaction();
    try {
        if (!work()) {
            database.rollback();
            return false;
        }
        database.commit();
        return true;
    } catch (...) {
        // The exception is rethrown unchanged after the rollback, so callers see the engine's own
        // error.
        database.rollback();
        throw;
    }
}

// Deletes the row of this Id from table (with the extra condition and its bound value, if any)
// and gives the values of its first `count` fields, as they were at the moment of deletion;
// empty when no row was deleted.
std::vector<QVariant> DeleteReturning(KovaDatabase &database, const TableDef &table, int32_t id,
                                      size_t count, const QString &condition = QString(),
                                      const QVariant &bound = QVariant()) {
    // With a condition such as "Bearbeitet = ?", the statement reads "DELETE FROM Messungen WHERE
    // <key> = ? AND Bearbeitet = ? RETURNING <fields>". The condition must carry exactly one
    // placeholder, which is bound at index 1.
    QSqlQuery query = database.prepare(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3 RETURNING %4")
            .arg(table.name, table.keyField,
                 condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition,
                 FieldNames(table, count).join(QStringLiteral(", "))));
    query.bindValue(0, id);
    if (!condition.isEmpty())
        query.bindValue(1, bound);
    database.exec(query);
    std::vector<QVariant> values;
    // next() is false both when nothing matched and when the statement failed; lastError tells the
    // two apart. Only the first returned row is read.
    if (query.next())
        for (size_t i = 0; i < count; ++i)
            values.push_back(query.value(int(i)));
    else if (query.lastError().isValid())
        database.throwError(query.lastError());
    // Releases the result set before the caller runs further statements in the same transaction.
    query.finish();
    return values;
}

// Inserts a row into table: the values of its fields from firstField on, in schema order. Gives
// the key the table handed out, if it did.
QVariant InsertRow(KovaDatabase &database, const TableDef &table,
                   const std::vector<QVariant> &values, size_t firstField = 0) {
    // values[i] goes to field firstField + i. For example, firstField 1 with 20 values fills
    // fields 1 to 20 and leaves field 0 for the table to number.
    const size_t count = values.size();
    QStringList names;
    for (size_t i = 0; i < count; ++i)
        names << table.fields[firstField + i].name;
    QSqlQuery insert =
        database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table.name, names.join(QStringLiteral(", ")), Marks(int(count))));
    for (size_t i = 0; i < count; ++i)
        insert.bindValue(int(i), values[i]);
    database.exec(insert);
    // The driver's last insert id is what a caller reads when it left the key out.
    return insert.lastInsertId();
}

// Checks Messungen by its Id column directly rather than through a TableDef.
bool IdTaken(KovaDatabase &database, int32_t id) {
    QSqlQuery query =
        database.prepare(QStringLiteral("SELECT COUNT(*) FROM Messungen WHERE Id = ?"));
    query.bindValue(0, id);
    database.exec(query);
    return query.next() && query.value(0).toLongLong() > 0;
}

} // namespace

bool MoveTestToDeleted(KovaDatabase &database, int32_t id, const QString &bearbeitet,
                       const QDateTime &deletedAt) {
    const TableDef &tests = MessungenTable();
    const TableDef &deleted = GeloeschteTestsTable();
    // The lambda returns false when nothing was deleted, so the transaction rolls back with
    // nothing changed.
    return InTransaction(database, [&] {
        // Deleted first, with the values it had: of two workstations deleting the same test, the
        // second finds nothing to move.
        std::vector<QVariant> row =
            bearbeitet.isEmpty() ? DeleteReturning(database, tests, id, tests.fields.size())
                                 : DeleteReturning(database, tests, id, tests.fields.size(),
                                                   QStringLiteral("Bearbeitet = ?"), bearbeitet);
        if (row.empty())
            return false;
        if (database.journaled())
            JournalWriter(database).Append(JournalArt::Deleted, tests.name, QString::number(id),
                                           EncodeJournalRow(tests, row), QByteArray());
        // A row of this Id left from a database filled from elsewhere gives way.
        QSqlQuery stale =
            database.prepare(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(deleted.name));
        stale.bindValue(0, id);
        database.exec(stale);
        // InsertRow maps values to GeloeschteTests fields by position. This needs that table to
        // begin with the Messungen fields in the same order, followed by GeloeschtDatum and
        // GeloeschtUhrzeit.
        row.push_back(
            ValueForField(deleted.field(QStringLiteral("GeloeschtDatum")), deletedAt.date()));
        row.push_back(
            ValueForField(deleted.field(QStringLiteral("GeloeschtUhrzeit")), deletedAt.time()));
        InsertRow(database, deleted, row);
        return true;
    });
}

RestoredTest RestoreDeletedTest(KovaDatabase &database, int32_t id) {
    const TableDef &tests = MessungenTable();
    const TableDef &deleted = GeloeschteTestsTable();
    RestoredTest restored;
    const bool found = InTransaction(database, [&] {
        // Only the Messungen-sized prefix is returned, so the deletion stamp stays behind and row
        // is in Messungen field order.
        std::vector<QVariant> row = DeleteReturning(database, deleted, id, tests.fields.size());
        if (row.empty())
            return false;
        // Fields are looked up by their Messungen index, which is valid because row holds that
        // prefix in schema order.
        const auto value = [&](const char *field) {
            return row[size_t(tests.fieldIndex(QLatin1String(field)))];
        };
        restored.Bearbeitet = ValueAsText(value("Bearbeitet"));
        restored.Kennzeichen = ValueAsText(value("Kennzeichen"));
        restored.Datum = ValueAsDate(value("Datum"));
        restored.Uhrzeit = ValueAsTime(value("Uhrzeit"));
        // Dropping row.begin() removes the Id, so this branch relies on Id being the first field.
        // The insert then starts at field 1.
        if (IdTaken(database, id)) {
            // Everything but the Id: the table hands out a new one.
            row.erase(row.begin());
            restored.Id = InsertRow(database, tests, row, 1).toInt();
        } else {
            InsertRow(database, tests, row);
            restored.Id = id;
        }
        // When the Id changed, the journal entry notes the old one. For example, a test restored
        // from Id 7 as Id 12 carries "Id 7".
        JournalRowWritten(database, tests, restored.Id, QByteArray(), JournalArt::Restored,
                          restored.Id == id ? QString() : QStringLiteral("Id %1").arg(id));
        return true;
    });
    // When no deleted test had the Id, the rollback has undone everything and the default
    // RestoredTest, with Id 0, is returned.
    return found ? restored : RestoredTest{};
}

int PurgeDeletedTests(KovaDatabase &database, const QDate &deletedBefore) {
    // Without a journal, one plain DELETE suffices and its affected-row count is the result. With
    // a journal, each purged Id is returned so that it can be journalled within the same write
    // transaction.
    if (!database.journaled()) {
        QSqlQuery query = database.prepare(
            QStringLiteral("DELETE FROM GeloeschteTests WHERE GeloeschtDatum < ?"));
        // The cut-off is bound as ISO text in yyyy-MM-dd form.
        query.bindValue(0, deletedBefore.toString(Qt::ISODate));
        database.exec(query);
        return query.numRowsAffected();
    }
    int purged = 0;
    InWriteTransaction(database, [&] {
        QSqlQuery query = database.prepare(
            QStringLiteral("DELETE FROM GeloeschteTests WHERE GeloeschtDatum < ? RETURNING Id"));
        query.bindValue(0, deletedBefore.toString(Qt::ISODate));
        database.exec(query);
        QStringList ids;
        // All Ids are collected and the query finished before any journal write runs.
        while (query.next())
            ids << JournalKey(query.value(0));
        if (query.lastError().isValid())
            database.throwError(query.lastError());
        query.finish();
        JournalWriter writer(database);
        for (const QString &id : ids)
            writer.Append(JournalArt::Purged, GeloeschteTestsTable().name, id, QByteArray(),
                          QByteArray());
        purged = int(ids.size());
    });
    return purged;
}

int DeleteUnprocessedBefore(KovaDatabase &database, const QDate &cutOff, const QString &hinweis) {
    const TableDef &tests = MessungenTable();
    int deleted = 0;
    // The same work runs inside InWriteTransaction only when journaled; otherwise it is a single
    // DELETE on its own.
    const auto work = [&] {
        QSqlQuery query = database.prepare(
            QStringLiteral("DELETE FROM Messungen WHERE Bearbeitet = ? AND Datum < ? RETURNING %1")
                .arg(FieldNames(tests, tests.fields.size()).join(QStringLiteral(", "))),
            true);
        query.bindValue(0, UnprocessedMark);
        query.bindValue(1, cutOff.toString(Qt::ISODate));
        database.exec(query);
        // Each deleted row as the journal keeps it; its blobs are not held, only their digests.
        std::vector<std::pair<QString, QByteArray>> rows;
        // One buffer is reused for every returned row. Its first value is the Id, because
        // FieldNames lists the fields in schema order.
        std::vector<QVariant> row(tests.fields.size());
        while (query.next()) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = query.value(int(i));
            // Without a journal only the key is kept, and it serves just for the count.
            rows.emplace_back(JournalKey(row.front()),
                              database.journaled() ? EncodeJournalRow(tests, row) : QByteArray());
        }
        if (query.lastError().isValid())
            database.throwError(query.lastError());
        query.finish();
        if (database.journaled()) {
            JournalWriter writer(database);
            for (const auto &[id, vorher] : rows)
                writer.Append(JournalArt::Deleted, tests.name, id, vorher, QByteArray(), hinweis);
        }
        deleted = int(rows.size());
    };
    if (database.journaled())
        InWriteTransaction(database, work);
    else
        work();
    return deleted;
}

QDate DeletedTestsPurgeCutOff(const QDateTime &now) {
    // A run on day D keeps tests deleted on D−30 or later. Those deleted before D−30 fall below
    // the purge condition GeloeschtDatum < cut-off.
    return now.date().addDays(-DeletedTestKeptDays);
}

std::vector<DeletedTestRow> ListDeletedTests(KovaDatabase &database) {
    // Ties in deletion date and time are ordered by descending Id. Columns 0 to 7 are read below
    // in the order of DeletedTestRow's fields.
    QSqlQuery query = database.prepare(
        QStringLiteral("SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Bearbeitet, "
                       "GeloeschtDatum, GeloeschtUhrzeit FROM GeloeschteTests ORDER BY "
                       "GeloeschtDatum DESC, GeloeschtUhrzeit DESC, Id DESC"),
        true);
    database.exec(query);
    std::vector<DeletedTestRow> rows;
    while (query.next())
        rows.push_back({ValueAsInt(query.value(0)), ValueAsText(query.value(1)),
                        ValueAsDate(query.value(2)), ValueAsTime(query.value(3)),
                        ValueAsText(query.value(4)), ValueAsText(query.value(5)),
                        ValueAsDate(query.value(6)), ValueAsTime(query.value(7))});
    if (query.lastError().isValid())
        database.throwError(query.lastError());
    return rows;
}

QString DeletedListSql() {
    // Only the statement text is built here; running it and reading its columns is left to the
    // caller.
    return QStringLiteral("SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU, "
                          "Bearbeitet, GeloeschtDatum, GeloeschtUhrzeit FROM GeloeschteTests "
                          "ORDER BY Id");
}
