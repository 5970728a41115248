// One table of an old installation: a Paradox .DB file, its header and records read through pxlib,
// and the blob file (.MB) beside it. Every header field that pxlib would trust is checked here
// first, so a damaged or hostile file ends in an error, never in a read out of bounds. The blob
// file is read here, not by pxlib: pxlib's blob-file reader overruns its stack on any blob file
// whose size is a whole number of 4 KB blocks with suballocated blocks in it, which is every real
// one. Its format: 4 KB blocks; a block of type 2 holds one blob behind a 9-byte header (type,
// block count, length, modification number); a block of type 3 holds up to 64 small blobs, each
// found through a 5-byte slot at 12 + 5 * slot (offset and length in 16-byte units, modification
// number, length modulo 16).
#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <memory>
#include <vector>

// A fault of one row (a blob pointer that leads nowhere, a value that cannot be read): the row is
// refused and the others go on. Faults of the whole table throw KovaError.
class ParadoxRowError : public KovaError {
public:
    using KovaError::KovaError;
};

enum class ParadoxType {
    Alpha,
    Number,  // number, currency, BCD
    Integer, // short, long, auto-increment
    Date,
    Time,
    Timestamp,
    Logical,
    Bytes,
    Blob, // binary, OLE, graphic
    Memo, // memo and formatted memo: text in the table's code page
};

struct ParadoxField {
    QString name;
    int typeCode = 0; // the type byte of the header
    ParadoxType type = ParadoxType::Alpha;
    int length = 0; // bytes in the record
    int offset = 0; // of its first byte in the record
};

// One value as the record holds it. Null when the field is empty; a blob without bytes is null.
struct ParadoxValue {
    bool null = true;
    ParadoxType type = ParadoxType::Alpha;
    QByteArray bytes;  // Alpha, Memo (in the table's code page), Bytes, Blob
    double number = 0; // Number, Integer
    QDate date;        // Date, Timestamp
    QTime time;        // Time, Timestamp
    bool logical = false;
};

// The file of name `fileName` in folder, found in any letter case; empty when there is none.
QString FindFileNoCase(const QString &folder, const QString &fileName);

class ParadoxTable {
public:
    // Opens the table at path and, when its fields hold blobs, the blob file of the same name
    // beside it (any letter case). Throws KovaError naming the file when it cannot be read or is
    // not a Paradox table; a missing blob file is not an error until a row needs it.
    explicit ParadoxTable(const QString &path);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable &) = delete;
    ParadoxTable &operator=(const ParadoxTable &) = delete;

    QString path() const { return m_path; }
    QString fileName() const;
    int rowCount() const { return m_rowCount; }
    const std::vector<ParadoxField> &fields() const { return m_fields; }
    // Index of the field, matched without regard to case; -1 when there is none.
    int fieldIndex(const QString &name) const;
    // The code page of the texts as the header says (1252 when it says none).
    int codePage() const { return m_codePage; }
    // Text of the table's code page.
    QString decode(const QByteArray &bytes) const;
    // The blob file beside the table; empty when there is none.
    QString blobFilePath() const { return m_blobPath; }

    // Makes record `row` (0-based, in the order of the table) the current one. Throws KovaError
    // when it cannot be read.
    void readRecord(int row);
    // The value of field `index` in the current record. Throws ParadoxRowError for a blob that
    // cannot be read, KovaError when the blob file is missing.
    ParadoxValue value(int index) const;

private:
    QByteArray blobBytes(const ParadoxField &field, const char *data) const;
    // Checks the pointer against the blob file and reads the blob into m_blobData.
    void checkBlobPointer(const ParadoxField &field, uint32_t pointer, uint32_t size) const;

    struct Px;
    std::unique_ptr<Px> m_px;
    QString m_path;
    QString m_blobPath;
    qint64 m_blobSize = 0;
    int m_rowCount = 0;
    int m_codePage = 1252;
    std::vector<ParadoxField> m_fields;
    std::vector<char> m_record;
    mutable QByteArray m_blobData;
};
