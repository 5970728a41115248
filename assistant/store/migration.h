// Moving a station's tests from its local database into a shared one: every table copied with its
// own keys, then read back and compared, blobs byte for byte.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class KovaDatabase;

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
