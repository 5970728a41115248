// Moving a station's tests from its local database into a shared one: every table copied with its
// own keys, then read back and compared, blobs byte for byte.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

class KovaDatabase;
struct TableDef;

struct CopiedTable {
    QString name;
    int64_t rows = 0;
    int64_t blobBytes = 0; // bytes of all blob fields of the table
};

// Copies every row of the three tables of `from` into the tables of `to`, keys (Ids) included,
// in one transaction of `to`. Before the commit both databases are read again in key order and
// compared row by row and field by field, blobs byte for byte; any difference, as any engine
// error, throws and leaves `to` as it was. The auto-increment keys of `to` then continue after the
// copied ones. Throws when a table of `to` already holds rows, or both are the same database.
std::vector<CopiedTable> CopyDatabase(KovaDatabase &from, KovaDatabase &to);

// Throws when a table of `to` already holds rows: tests are copied into empty tables only.
void RequireEmptyTables(KovaDatabase &to);

// The check of CopyDatabase for rows that come from elsewhere than a database: each row that was
// stored with its own key is read back by that key and compared field by field, blobs byte for
// byte; any difference throws, naming the table, the field and the key.
class StoredRowCheck {
public:
    StoredRowCheck(KovaDatabase &to, const TableDef &table);
    // expected: the values of the table's fields in schema order, as they were stored.
    void check(const std::vector<QVariant> &expected);
    // Throws unless the table holds exactly the rows checked; source names where they came from.
    void checkCount(const QString &source);

private:
    KovaDatabase &m_to;
    const TableDef &m_table;
    QSqlQuery m_read;
    int64_t m_checked = 0;
};
