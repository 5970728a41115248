// The live table: every move is one indexed query on the key.
#include "dataset.h"

#include "base/error.h"
#include "database.h"
#include "fieldvalue.h"
#include "journal.h"
#include "settings/say.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A write and its journal entry in one write transaction; without a journal, the write alone.
void WriteJournaled(KovaDatabase &database, bool journal, const std::function<void()> &write) {
    if (journal)
        InWriteTransaction(database, write);
    else
        write();
}

} // namespace

// m_keyIndex is the key field's position in the row vectors m_row and m_edit, looked up once.
KovaTable::KovaTable(KovaDatabase &database, const TableDef &table)
    : m_database(database), m_table(table), m_keyIndex(table.fieldIndex(table.keyField)) {}

// Every move and every row change begins here, so a closed table throws instead of querying.
void KovaTable::requireActive() const {
    if (m_state == State::Inactive)
        throw KovaError(Say(txtTableNotOpen, m_table.name));
}

// Opening an open table keeps its state. first() then posts any pending edit or insert before
// moving.
void KovaTable::open() {
    if (m_state == State::Inactive)
        m_state = State::Browse;
    first();
}

// Closing discards an unposted edit or insert without storing it. Both eof and bof are set, as on
// an empty table.
void KovaTable::close() {
    m_state = State::Inactive;
    m_key = QVariant();
    m_row.clear();
    m_edit.clear();
    m_eof = m_bof = true;
}

// Only the form Field = 'value' is understood, with a quote written as two quotes. Example:
// "Kennzeichen = 'O''B'" gives field Kennzeichen and value O'B. Blank text clears the filter; an
// unknown field throws from m_table.field, and a Blob field is refused.
void KovaTable::setFilter(const QString &filterText) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
    QString field;
    QString value;
    if (!filterText.trimmed().isEmpty()) {
        const QRegularExpressionMatch match = pattern.match(filterText);
        if (!match.hasMatch())
            throw KovaError(Say(txtFilterNotSupported, filterText));
        const FieldDef &def = m_table.field(match.captured(1));
        if (def.kind == FieldKind::Blob)
            throw KovaError(Say(txtFilterNotSupported, filterText));
        field = def.name;
        value = match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    // Parsing comes first, so a refused filter changes nothing. A pending row is posted before the
    // new filter takes effect.
    postPending();
    m_filterText = filterText;
    m_filterField = field;
    m_filterValue = value;
    // A closed table keeps the filter and applies it from its next move.
    if (active())
        first();
}

// Switches whether the stored filter applies. Pending changes are posted first, and an open table
// returns to its first visible row.
void KovaTable::setFiltered(bool on) {
    postPending();
    m_filtered = on;
    if (active())
        first();
}

// The filter condition follows extra, and its value is pushed after any binds extra already has,
// so the values line up with the ? marks. Example: extra "Id > ?" with binds {5} and filter
// Kennzeichen = 'AB' gives " WHERE Id > ? AND Kennzeichen = ?" with binds {5, "AB"}.
QString KovaTable::whereClause(const QString &extra, std::vector<QVariant> &binds) const {
    QStringList conditions;
    if (!extra.isEmpty())
        conditions << extra;
    if (m_filtered && !m_filterField.isEmpty()) {
        conditions << m_filterField + QStringLiteral(" = ?");
        binds.push_back(m_filterValue);
    }
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Gives the lowest or highest visible key meeting condition. When no row qualifies, the aggregate
// yields NULL, so a null QVariant comes back. bound is used only with a condition.
QVariant KovaTable::selectKey(const char *aggregate, const QString &condition,
                              const QVariant &bound) {
    std::vector<QVariant> binds;
    if (!condition.isEmpty())
        binds.push_back(bound);
    const QString where = whereClause(condition, binds);
    QSqlQuery query = m_database.prepare(
        QStringLiteral("SELECT %1(%2) FROM %3%4")
            .arg(QLatin1String(aggregate), m_table.keyField, m_table.name, where));
    for (const QVariant &value : binds)
        query.addBindValue(value);
    m_database.exec(query);
    return query.next() ? query.value(0) : QVariant();
}

// A key is visible when its row exists and passes the current filter.
bool KovaTable::isVisible(const QVariant &key) {
    std::vector<QVariant> binds{key};
    const QString where = whereClause(m_table.keyField + QStringLiteral(" = ?"), binds);
    QSqlQuery query = m_database.prepare(
        QStringLiteral("SELECT %1 FROM %2%3").arg(m_table.keyField, m_table.name, where));
    for (const QVariant &value : binds)
        query.addBindValue(value);
    m_database.exec(query);
    return query.next();
}

QString KovaTable::columnList() const {
    QStringList names;
    for (const FieldDef &field : m_table.fields)
        names << field.name;
    return names.join(QStringLiteral(", "));
}

// Clears the position first, so a null or missing key leaves m_key null and m_row empty. The row
// is read by key alone, without the filter.
void KovaTable::moveTo(const QVariant &key) {
    m_key = QVariant();
    m_row.clear();
    if (key.isNull())
        return;
    QSqlQuery query = m_database.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(columnList(), m_table.name, m_table.keyField));
    query.addBindValue(key);
    m_database.exec(query);
    if (!query.next())
        return;
    for (size_t i = 0; i < m_table.fields.size(); ++i)
        m_row.push_back(query.value(int(i)));
    // m_key is taken from the row as read, so it has the engine's type for the key.
    m_key = m_row[size_t(m_keyIndex)];
}

// Prefers the next higher visible key, else the next lower. Example: with keys 3, 5 and 8, after 8
// is gone MIN(> 8) is null and MAX(< 8) gives 5. With neither, the position empties and eof and
// bof are both set.
void KovaTable::moveToNeighbourOf(const QVariant &key) {
    QVariant neighbour = selectKey("MIN", m_table.keyField + QStringLiteral(" > ?"), key);
    if (neighbour.isNull())
        neighbour = selectKey("MAX", m_table.keyField + QStringLiteral(" < ?"), key);
    moveTo(neighbour);
    m_eof = m_bof = isEmpty();
}

// bof is always set. eof is set only when no row became current, i.e. the table or filter shows
// nothing.
void KovaTable::first() {
    requireActive();
    postPending();
    moveTo(selectKey("MIN", QString(), QVariant()));
    m_bof = true;
    m_eof = isEmpty();
}

// Mirror of first(): eof is always set, bof only without a current row.
void KovaTable::last() {
    requireActive();
    postPending();
    moveTo(selectKey("MAX", QString(), QVariant()));
    m_eof = true;
    m_bof = isEmpty();
}

void KovaTable::next() {
    step(true);
}

void KovaTable::prior() {
    step(false);
}

// Steps to the nearest visible key above or below the current one. Example: with keys 3, 5 and 8
// and on 5, forward gives 8. On 8, no key is found, so eof is set and the row stays 8. On an empty
// position no query runs, and the flag is set at once.
void KovaTable::step(bool forward) {
    requireActive();
    postPending();
    const QVariant key = isEmpty()
                             ? QVariant()
                             : selectKey(forward ? "MIN" : "MAX",
                                         m_table.keyField + (forward ? QStringLiteral(" > ?")
                                                                     : QStringLiteral(" < ?")),
                                         m_key);
    if (key.isNull()) {
        (forward ? m_eof : m_bof) = true;
        return;
    }
    moveTo(key);
    m_eof = m_bof = false;
}

// A key hidden by the filter, or absent, returns false and keeps the position and flags. A pending
// row is still posted first.
bool KovaTable::findKey(const QVariant &key) {
    requireActive();
    postPending();
    if (key.isNull() || !isVisible(key))
        return false;
    moveTo(key);
    m_eof = m_bof = false;
    return true;
}

// Moves to the lowest visible key not below key. Past every key it falls back to last(), which
// sets eof.
void KovaTable::findNearest(const QVariant &key) {
    requireActive();
    postPending();
    const QVariant found = selectKey("MIN", m_table.keyField + QStringLiteral(" >= ?"), key);
    if (found.isNull()) {
        last();
        return;
    }
    moveTo(found);
    m_eof = m_bof = false;
}

// The new row starts with each Text field as ValueForField makes an empty text, and every other
// field null. m_row keeps the row that was current until the insert is stored.
void KovaTable::append() {
    requireActive();
    postPending();
    m_edit.clear();
    for (const FieldDef &field : m_table.fields)
        m_edit.push_back(field.kind == FieldKind::Text ? ValueForField(field, QString())
                                                       : QVariant());
    m_state = State::Insert;
}

// Editing while already editing or inserting does nothing. The edit buffer starts as a copy of the
// current row.
void KovaTable::edit() {
    requireActive();
    if (m_state != State::Browse)
        return;
    if (isEmpty())
        throw KovaError(Say(txtNoRowToEdit, m_table.name));
    m_edit = m_row;
    m_state = State::Edit;
}

// The field is looked up before the state check, so an unknown name throws even outside editing.
// ValueForField converts the value to the field's kind.
void KovaTable::setField(const QString &fieldName, const QVariant &value) {
    const int index = m_table.fieldIndex(fieldName);
    const FieldDef &field = m_table.field(fieldName);
    if (m_state != State::Edit && m_state != State::Insert)
        throw KovaError(Say(txtNotEditing, m_table.name));
    m_edit[size_t(index)] = ValueForField(field, value);
}

// Called by every move, so leaving a row stores the change made to it.
void KovaTable::postPending() {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void KovaTable::post() {
    store(false);
}

// Only for an appended row of a table that keeps its own keys. It returns false, storing nothing,
// when a row with that key already exists.
bool KovaTable::postUnlessKeyExists() {
    if (m_state != State::Insert ||
        m_table.fields[size_t(m_keyIndex)].kind == FieldKind::AutoIncrement)
        throw KovaError(Say(txtNoAppendedRowWithKey, m_table.name));
    return store(true);
}

// Auto-increment columns are left out: the engine numbers an insert, and an update never rewrites
// that key.
void KovaTable::storedColumns(QStringList &columns, std::vector<QVariant> &values) const {
    for (size_t i = 0; i < m_table.fields.size(); ++i) {
        if (m_table.fields[i].kind == FieldKind::AutoIncrement)
            continue;
        columns << m_table.fields[i].name;
        values.push_back(m_edit[i]);
    }
}

// One ? per column, bound in the same order as columns. tail follows the VALUES list, e.g. an ON
// CONFLICT or RETURNING clause.
QSqlQuery KovaTable::prepareInsert(const QString &tail, const std::vector<QVariant> &values,
                                   const QStringList &columns) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query = m_database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                             .arg(m_table.name, columns.join(QStringLiteral(", ")),
                                                  marks.join(QStringLiteral(", ")), tail));
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query;
}

bool KovaTable::journaling() const {
    return m_database.journaled() && IsJournaled(m_table);
}

// Stores the edit or insert and returns whether a row was written. Outside editing it does nothing
// and returns true.
bool KovaTable::store(bool keepExisting) {
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    QStringList columns;
    std::vector<QVariant> values;
    storedColumns(columns, values);
    const bool journal = journaling();
    // The row as this table read it: what the operator's change started from.
    const QByteArray vorher =
        journal && m_state == State::Edit ? EncodeJournalRow(m_table, m_row) : QByteArray();
    QVariant newKey;
    bool stored = true;
    const auto write = [&] {
        if (m_state == State::Insert) {
            // Both drivers know the conflict clause; the unique key makes the second of two
            // simultaneous appends a no-op instead of a key violation.
            const QString onConflict =
                keepExisting ? QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(m_table.keyField)
                             : QString();
            QSqlQuery query = prepareInsert(onConflict, values, columns);
            m_database.exec(query);
            // With keepExisting, zero affected rows means the key was taken. Nothing is written to
            // the journal, and store returns false.
            if (keepExisting && query.numRowsAffected() == 0) {
                stored = false;
                return;
            }
            // An auto-increment key comes from the engine's last insert id; any other key is the
            // one set in the edit buffer.
            newKey = m_table.fields[size_t(m_keyIndex)].kind == FieldKind::AutoIncrement
                         ? query.lastInsertId()
                         : m_edit[size_t(m_keyIndex)];
        } else {
            QSqlQuery query = m_database.prepare(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(m_table.name, columns.join(QStringLiteral(" = ?, ")), m_table.keyField));
            for (const QVariant &value : values)
                query.addBindValue(value);
            query.addBindValue(m_key);
            m_database.exec(query);
            // No row matched m_key, so the row was deleted since it was read. Throwing inside the
            // write means no journal entry is made for it.
            if (query.numRowsAffected() == 0)
                throw KovaError(Say(txtEditedRowGone, m_table.name));
            newKey = m_edit[size_t(m_keyIndex)];
        }
        if (!journal)
            return;
        // A changed key is recorded as the old key's row deleted plus a new row, with no "before"
        // image for the new key.
        if (m_state == State::Edit && JournalKey(m_key) != JournalKey(newKey)) {
            // A row stored under another key: the old key's row is gone, a new one is there.
            JournalWriter(m_database)
                .Append(JournalArt::Deleted, m_table.name, JournalKey(m_key), vorher, QByteArray());
            JournalRowWritten(m_database, m_table, newKey, QByteArray(), JournalArt::Changed);
        } else {
            JournalRowWritten(m_database, m_table, newKey, vorher);
        }
    };
    WriteJournaled(m_database, journal, write);
    // After a refused insert the edit buffer is dropped. The row that already holds the key
    // becomes current if the filter shows it; otherwise the position stays where it was.
    if (!stored) {
        const QVariant key = m_edit[size_t(m_keyIndex)];
        m_state = State::Browse;
        m_edit.clear();
        if (isVisible(key)) {
            moveTo(key);
            m_eof = m_bof = false;
        }
        return false;
    }
    m_state = State::Browse;
    m_edit.clear();
    m_postedKey = newKey;
    // A stored row the filter hides leaves the table on its nearest visible neighbour instead.
    if (isVisible(newKey)) {
        moveTo(newKey);
        m_eof = m_bof = false;
    } else {
        moveToNeighbourOf(newKey);
    }
    return true;
}

// Stores an appended row of an auto-increment table and returns its key. m_row is built from the
// edit buffer instead of being read back, and the row becomes current even if the filter hides it.
QVariant KovaTable::insertAppended() {
    if (m_state != State::Insert ||
        m_table.fields[size_t(m_keyIndex)].kind != FieldKind::AutoIncrement)
        throw KovaError(QStringLiteral("Table %1 has no appended row to number").arg(m_table.name));
    QStringList columns;
    std::vector<QVariant> values;
    storedColumns(columns, values);
    QVariant key;
    const bool journal = journaling();
    if (m_database.isLocal()) {
        // The local engine hands the key over without a statement: once the insert and its
        // journal entry are committed, the row and its key are certain.
        const auto write = [&] {
            QSqlQuery query = prepareInsert(QString(), values, columns);
            m_database.exec(query);
            key = query.lastInsertId();
            if (journal)
                JournalRowWritten(m_database, m_table, key, QByteArray());
        };
        WriteJournaled(m_database, journal, write);
    } else {
        // The key comes with the insert, inside a transaction: only its commit can leave the
        // outcome open, and then the key tells where to look.
        m_database.transaction();
        try {
            {
                QSqlQuery query = prepareInsert(
                    QStringLiteral(" RETURNING %1").arg(m_table.keyField), values, columns);
                m_database.exec(query);
                if (query.next())
                    key = query.value(0);
            }
            // When RETURNING gave no row, no journal entry is written, and the null key throws
            // below after the commit.
            if (journal && !key.isNull())
                JournalRowWritten(m_database, m_table, key, QByteArray());
            m_database.commit();
        } catch (UncertainCommit &uncertain) {
            uncertain.key = key;
            throw;
        } catch (...) {
            m_database.rollback();
            throw;
        }
    }
    if (key.isNull())
        throw KovaError(
            QStringLiteral("Table %1 gave no key for the appended row").arg(m_table.name));
    m_row = m_edit;
    m_row[size_t(m_keyIndex)] = key;
    m_key = key;
    m_postedKey = key;
    m_edit.clear();
    m_state = State::Browse;
    m_eof = m_bof = false;
    return key;
}

// Drops an unposted edit or insert; the position and m_row stay as they were. In Browse it does
// nothing.
void KovaTable::cancel() {
    if (m_state == State::Edit || m_state == State::Insert) {
        m_state = State::Browse;
        m_edit.clear();
    }
}

// An unposted edit or insert is discarded, not posted, before the current row is deleted. A
// journal entry is written only when a row was actually removed, and it holds the row as it was
// read.
void KovaTable::deleteRow() {
    requireActive();
    cancel();
    if (isEmpty())
        throw KovaError(Say(txtNoRowToDelete, m_table.name));
    const QVariant key = m_key;
    const bool journal = journaling();
    const auto write = [&] {
        QSqlQuery query = m_database.prepare(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table.name, m_table.keyField));
        query.addBindValue(key);
        m_database.exec(query);
        if (journal && query.numRowsAffected() > 0)
            JournalRowWritten(m_database, m_table, key, EncodeJournalRow(m_table, m_row));
    };
    WriteJournaled(m_database, journal, write);
    moveToNeighbourOf(key);
}

// While editing or inserting, values come from the edit buffer. Otherwise they come from the
// current row, with null when no row is current.
QVariant KovaTable::fieldValue(const QString &fieldName) const {
    m_table.field(fieldName); // throws for an unknown field
    const size_t index = size_t(m_table.fieldIndex(fieldName));
    if (m_state == State::Edit || m_state == State::Insert)
        return m_edit[index];
    return index < m_row.size() ? m_row[index] : QVariant();
}

bool KovaTable::fieldIsNull(const QString &fieldName) const {
    return fieldValue(fieldName).isNull();
}
