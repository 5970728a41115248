// Copying and checking the tables of one database in another.
#include "migration.h"

#include "base/error.h"
#include "database.h"
#include "fieldvalue.h"
#include "journal.h"
#include "schema.h"
#include "settings/say.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace {

QString ColumnList(const TableDef &table) {
    QStringList names;
    for (const FieldDef &field : table.fields)
        names << field.name;
    return names.join(QStringLiteral(", "));
}

// Every row in key order, read once from the front.
QSqlQuery ReadAll(KovaDatabase &database, const TableDef &table) {
    QSqlQuery query = database.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                           .arg(ColumnList(table), table.name, table.keyField));
    query.setForwardOnly(true);
    database.exec(query);
    return query;
}

int64_t CountRows(KovaDatabase &database, const TableDef &table) {
    QSqlQuery query = database.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name));
    database.exec(query);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The same value on both drivers: the local driver keeps dates and times as ISO texts, the
// server as dates and times; empty and null stay apart.
bool SameValue(const FieldDef &field, const QVariant &a, const QVariant &b) {
    // The drivers read an empty blob as empty bytes and store empty bytes as NULL; the program
    // reads both as no bytes, so a blob is compared by its bytes alone.
    if (field.kind == FieldKind::Blob)
        return ValueAsBytes(a) == ValueAsBytes(b);
    if (a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    switch (field.kind) {
    case FieldKind::AutoIncrement:
    case FieldKind::Integer:
        return a.toLongLong() == b.toLongLong();
    case FieldKind::Float:
        return a.toDouble() == b.toDouble();
    case FieldKind::Date:
        return ValueAsDate(a) == ValueAsDate(b);
    case FieldKind::Time:
        return ValueAsTime(a) == ValueAsTime(b);
    case FieldKind::Blob:
    case FieldKind::Text:
        return ValueAsText(a) == ValueAsText(b);
    }
    return false;
}

// Compares a row read back from `to` (the table's fields in schema order) with the values it was
// meant to hold; throws naming the table, the field and the row's key.
void CompareRow(const TableDef &table, const std::function<QVariant(int)> &expected,
                const QSqlQuery &stored, const QString &location) {
    const int key = table.fieldIndex(table.keyField);
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (!SameValue(table.fields[i], expected(int(i)), stored.value(int(i))))
            throw KovaError(Say(txtMigratedFieldDiffers, table.name, table.fields[i].name,
                                ValueAsText(expected(key)), location));
}

CopiedTable CopyTable(KovaDatabase &from, KovaDatabase &to, const TableDef &table) {
    CopiedTable copied{table.name, 0, 0};
    QStringList marks;
    for (size_t i = 0; i < table.fields.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert =
        to.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table.name, ColumnList(table), marks.join(QStringLiteral(", "))));
    QSqlQuery rows = ReadAll(from, table);
    while (rows.next()) {
        for (size_t i = 0; i < table.fields.size(); ++i) {
            const QVariant value = rows.value(int(i));
            if (table.fields[i].kind == FieldKind::Blob)
                copied.blobBytes += ValueAsBytes(value).size();
            insert.bindValue(int(i), value);
        }
        to.exec(insert);
        ++copied.rows;
    }
    return copied;
}

void CheckTable(KovaDatabase &from, KovaDatabase &to, const TableDef &table, int64_t copied) {
    const int64_t source = CountRows(from, table);
    const int64_t target = CountRows(to, table);
    if (source != copied || target != copied)
        throw KovaError(Say(txtMigratedRowCounts, table.name, source, from.location(), copied,
                            target, to.location()));
    QSqlQuery a = ReadAll(from, table);
    QSqlQuery b = ReadAll(to, table);
    while (a.next()) {
        if (!b.next())
            throw KovaError(Say(txtMigratedRowsMissing, table.name, to.location()));
        CompareRow(
            table, [&](int i) { return a.value(i); }, b, to.location());
    }
}

// The copied rows enter the journal of `to`: with the source's whole chain when `to` has none of
// its own yet, else taken over as rows that were there. Either way an entry names the source and
// the last hash of its chain.
void CopyJournal(KovaDatabase &from, KovaDatabase &to) {
    QSqlQuery last =
        from.prepare(QStringLiteral("SELECT Hash FROM Journal ORDER BY Nr DESC LIMIT 1"));
    from.exec(last);
    const bool sourceChain = last.next();
    const QString head = sourceChain ? last.value(0).toString() : QStringLiteral("-");
    const QString source = QStringLiteral("%1 %2").arg(from.location(), head);
    const bool copyChain = sourceChain && CountRows(to, JournalTable()) == 0;
    if (copyChain)
        CopyTable(from, to, JournalTable());
    JournalWriter(to).Append(JournalArt::Migrated, QString(), QString(), QByteArray(), QByteArray(),
                             source);
    if (!copyChain)
        TakeOverIntoJournal(to, source);
}

} // namespace

std::vector<CopiedTable> CopyDatabase(KovaDatabase &from, KovaDatabase &to) {
    if (from.location() == to.location())
        throw KovaError(Say(txtCopiedIntoItself, from.location()));
    RequireEmptyTables(to);
    std::vector<CopiedTable> copied;
    to.transaction();
    try {
        for (const TableDef *table : AllTables())
            copied.push_back(CopyTable(from, to, *table));
        // Once every table is there: keys kept by another table (the deleted tests') count too.
        for (const TableDef *table : AllTables())
            if (table->fields[size_t(table->fieldIndex(table->keyField))].kind ==
                FieldKind::AutoIncrement)
                to.continueAutoIncrement(*table);
        for (size_t i = 0; i < copied.size(); ++i)
            CheckTable(from, to, *AllTables()[i], copied[i].rows);
        if (to.journaled())
            CopyJournal(from, to);
        to.commit();
    } catch (...) {
        to.rollback();
        throw;
    }
    return copied;
}

void RequireEmptyTables(KovaDatabase &to) {
    for (const TableDef *table : AllTables())
        if (const int64_t rows = CountRows(to, *table))
            throw KovaError(Say(txtTargetTableNotEmpty, table->name, to.location(), rows));
}

StoredRowCheck::StoredRowCheck(KovaDatabase &to, const TableDef &table)
    : m_to(to), m_table(table),
      m_read(to.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(ColumnList(table), table.name, table.keyField),
                        true)) {}

void StoredRowCheck::check(const std::vector<QVariant> &expected) {
    const int key = m_table.fieldIndex(m_table.keyField);
    m_read.bindValue(0, expected.at(size_t(key)));
    m_to.exec(m_read);
    if (!m_read.next())
        throw KovaError(Say(txtMigratedRowMissing, m_table.name,
                            ValueAsText(expected.at(size_t(key))), m_to.location()));
    CompareRow(
        m_table, [&](int i) { return expected.at(size_t(i)); }, m_read, m_to.location());
    m_read.finish();
    ++m_checked;
}

void StoredRowCheck::checkCount(const QString &source) {
    const int64_t stored = CountRows(m_to, m_table);
    if (stored != m_checked)
        throw KovaError(
            Say(txtCheckedRowCounts, m_table.name, m_checked, source, stored, m_to.location()));
}
