// A live table of the test database: a cursor over the rows in key order, with a filter, key
// searches and a record being edited or appended.
#pragma once

#include "fieldvalue.h"
#include "schema.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <vector>

class KovaDatabase;
class QSqlQuery;

// The cursor holds the key of the current row and a copy of that row; every move asks the
// engine through the key index, so a table of 100,000 tests moves and finds as fast as a small
// one, and rows added by another program appear at the next move.
//
// Reads on a table without a current row (closed, empty, or everything filtered away) give empty
// text, 0 and invalid dates. Moving while a row is being edited or appended posts it first.
class KovaTable : public FieldReads<KovaTable> {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    KovaTable(KovaDatabase &database, const TableDef &table);

    const TableDef &definition() const { return m_table; }
    State state() const { return m_state; }

    // Opening makes the first row current; closing drops the current row and any pending edit.
    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }

    // The only form understood is Field='value' (quotes inside the value doubled); anything
    // else throws. An empty text removes the filter. The value is bound, never pasted into SQL.
    void setFilter(const QString &filterText);
    QString filter() const { return m_filterText; }
    // With filtering on, only rows matching the filter are visible and navigable.
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    void first();
    void last();
    void next();
    void prior();
    // True after moving past the last row, after last(), and on an empty table.
    bool eof() const { return m_eof; }
    // True after moving before the first row, after first(), and on an empty table.
    bool bof() const { return m_bof; }
    // No current row.
    bool isEmpty() const { return m_key.isNull(); }

    // Positions on the visible row with this key and returns true, or returns false and leaves
    // the position unchanged.
    bool findKey(const QVariant &key);
    // Positions on the first visible row whose key is equal to or follows key; past the last
    // key, on the last row.
    void findNearest(const QVariant &key);

    // Starts a new row (text fields empty, everything else empty too).
    void append();
    // Starts editing the current row; throws when there is none.
    void edit();
    // Sets a field of the row being edited or appended, by case-insensitive name.
    void setField(const QString &fieldName, const QVariant &value);
    // Stores the row being edited or appended in one transaction of its own and makes it the
    // current row (an auto-increment key is readable at once). A row that no longer matches the
    // filter leaves the view and the cursor moves to a neighbour. On an engine error the row
    // stays in edit or append mode.
    void post();
    // Stores the row being appended unless a row with its key is stored already (another
    // workstation appended the same vehicle between a failed lookup and this append); then that
    // row becomes current, the appended one is dropped and the result is false. Otherwise as
    // post(). Two workstations appending the same key at once both succeed, with one row stored.
    bool postUnlessKeyExists();
    // Key of the row stored by the last successful post().
    QVariant postedKey() const { return m_postedKey; }
    // Stores the row being appended to a table numbered by the engine and returns its key. The
    // row becomes the current row as it was sent, whatever the filter: nothing is read back, so
    // no statement runs between the store and the caller's hearing of it. On the server the key
    // is known before the commit: a commit whose answer never came throws UncertainCommit with
    // that key, and finding the key later tells whether the row is there. On any error the row
    // stays in append mode.
    QVariant insertAppended();
    // Drops the row being edited or appended.
    void cancel();
    // Deletes the current row; the cursor moves to the next row, or the previous one at the end.
    void deleteRow();

    // Fields of the current row (or of the row being edited), by case-insensitive name.
    QVariant fieldValue(const QString &fieldName) const;
    bool fieldIsNull(const QString &fieldName) const;

private:
    void requireActive() const;
    void postPending();
    // post() and postUnlessKeyExists(); false when the appended row's key was stored already.
    bool store(bool keepExisting);
    // The fields an insert or update writes (all but an engine-numbered key), with their values.
    void storedColumns(QStringList &columns, std::vector<QVariant> &values) const;
    // "INSERT INTO table (columns) VALUES (?, ...)" and tail, the values bound.
    QSqlQuery prepareInsert(const QString &tail, const std::vector<QVariant> &values,
                            const QStringList &columns);
    // "WHERE <extra> AND <filter>" with the filter's value appended to binds.
    QString whereClause(const QString &extra, std::vector<QVariant> &binds) const;
    // The visible key chosen by aggregate ("MIN"/"MAX") among rows satisfying condition.
    QVariant selectKey(const char *aggregate, const QString &condition, const QVariant &bound);
    bool isVisible(const QVariant &key);
    void moveTo(const QVariant &key);
    // One row on (forward) or back; at the end the row stays and eof (bof) is set.
    void step(bool forward);
    void moveToNeighbourOf(const QVariant &key);
    QString columnList() const;

    KovaDatabase &m_database;
    const TableDef &m_table;
    int m_keyIndex;
    State m_state = State::Inactive;

    QString m_filterText;
    QString m_filterField; // canonical field name, empty without a filter
    QString m_filterValue;
    bool m_filtered = false;

    QVariant m_key;               // key of the current row; null when there is none
    std::vector<QVariant> m_row;  // values of the current row, in field order
    std::vector<QVariant> m_edit; // the row being edited or appended
    QVariant m_postedKey;
    bool m_eof = true;
    bool m_bof = true;
};
