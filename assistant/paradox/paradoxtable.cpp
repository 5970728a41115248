// Reading a Paradox table and its blob file: the header checked here, the records through pxlib.
#include "paradoxtable.h"

#include "base/codepage.h"
#include "settings/say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace {

// Day 1 of the tables' day count is 1 January of the year 1; Qt counts Julian days.
constexpr qint64 JulianDayOfDayZero = 1721425;
// Milliseconds in a day; a time must lie below it, and a timestamp is split by it into days and
// the time of day.
constexpr qint64 MsPerDay = 86400000;
// The fixed part of the header, and where the field descriptions start behind it.
constexpr int FixedHeaderSize = 0x58;
// Version 5 and later tables start their field descriptions here, older ones at FixedHeaderSize.
// The header-size check requires a file of at least this size for version 5 and later, so the code
// page at 0x6A always lies within the bytes read.
constexpr int DataHeaderEnd = 0x78;
// Blob fields: a leader of the first bytes, then a pointer of 10 bytes (offset and slot, length,
// modification number).
constexpr int BlobPointerSize = 10;
// Blob file blocks are 4096 bytes; a suballocated blob must end within its block.
constexpr int BlobBlockSize = 4096;
// A type 3 block has up to 64 slots; the header read in checkBlobPointer is 12 + 64 * 5 = 332
// bytes, so every slot's entry comes with it.
constexpr int SubBlobSlots = 64;

// Little-endian: bytes 0x34 then 0x12 give 0x1234. The caller must make sure at + 1 lies within
// bytes.
uint16_t U16(const QByteArray &bytes, int at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

// Little-endian over the four bytes at the pointer, which must all be readable.
uint32_t U32(const char *bytes) {
    return uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 |
           uint32_t(uint8_t(bytes[2])) << 16 | uint32_t(uint8_t(bytes[3])) << 24;
}

// The record length a field of this type must have, or the range it may have.
bool FieldLengthFits(int type, int length) {
    // An unknown type code returns false, so the constructor refuses the table. Blob fields may be
    // 10 to 265 bytes: a leader of up to 255 bytes plus the 10-byte pointer.
    switch (type) {
    case pxfAlpha:
    case pxfBytes:
        return length >= 1 && length <= 255;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc:
        return length == 4;
    case pxfShort:
        return length == 2;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp:
        return length == 8;
    case pxfLogical:
        return length == 1;
    case pxfBCD:
        return length == 17;
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic:
        return length >= BlobPointerSize && length <= 255 + BlobPointerSize;
    default:
        return false;
    }
}

ParadoxType TypeOf(int type) {
    // Every code not listed, among them pxfBLOb, pxfOLE and pxfGraphic, maps to Blob.
    switch (type) {
    case pxfAlpha:
        return ParadoxType::Alpha;
    case pxfDate:
        return ParadoxType::Date;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
        return ParadoxType::Integer;
    case pxfCurrency:
    case pxfNumber:
    case pxfBCD:
        return ParadoxType::Number;
    case pxfLogical:
        return ParadoxType::Logical;
    case pxfTime:
        return ParadoxType::Time;
    case pxfTimestamp:
        return ParadoxType::Timestamp;
    case pxfBytes:
        return ParadoxType::Bytes;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return ParadoxType::Memo;
    default:
        return ParadoxType::Blob;
    }
}

// The types whose record bytes end in a blob pointer; the constructor looks for the .mb file only
// when a field has one of them.
bool IsBlob(int type) {
    return type == pxfMemoBLOb || type == pxfBLOb || type == pxfFmtMemoBLOb || type == pxfOLE ||
           type == pxfGraphic;
}

} // namespace

// pxlib's document, its file and the last error it reported.
struct ParadoxTable::Px {
    // Null until PX_new3 succeeds; the destructor closes and deletes it only when set.
    pxdoc_t *doc = nullptr;
    // The FILE pxlib reads through; the destructor closes it only after the document has been
    // closed.
    FILE *file = nullptr;
    // Set by OnError for errors only; readRecord clears it first so a failed read does not report
    // an older message.
    QString lastError;
    // Mutable because value() and checkBlobPointer are const yet seek and read it.
    mutable QFile blobFile;

    // data is the Px itself, handed to PX_new3 as its last argument.
    static void OnError(pxdoc_t *, int level, const char *message, void *data) {
        // Warnings (a blob file whose last block is short, say) do not stop the reading.
        if (level != PX_Warning && data)
            static_cast<Px *>(data)->lastError = QString::fromLocal8Bit(message).trimmed();
    }
    // Also runs when the ParadoxTable constructor throws, since m_px is already built by then, so
    // a half-opened table releases its pxlib resources.
    ~Px() {
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
        if (file)
            std::fclose(file);
    }
    // Falls back to a fixed text when pxlib reported nothing, as when readRecord rejects a row
    // number before calling pxlib.
    QString error() const {
        return lastError.isEmpty() ? QStringLiteral("unknown error") : lastError;
    }
};

// The exact name is tried first; otherwise the first case-insensitive match among all files,
// hidden and system ones included, in entryList order wins.
QString FindFileNoCase(const QString &folder, const QString &fileName) {
    const QDir dir(folder);
    if (dir.exists(fileName))
        return dir.filePath(fileName);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The header is checked by hand before pxlib sees the file. pxlib's field count and record size
// are then compared with the checked values, and the field list is built from the checked type
// bytes. Any throw leaves the Px destructor to free what pxlib had opened.
ParadoxTable::ParadoxTable(const QString &path) : m_px(std::make_unique<Px>()), m_path(path) {
    const QString name = fileName();
    auto notParadox = [&](const QString &reason) {
        return KovaError(Say(txtNotAParadoxTable, name, reason));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(Say(txtCannotBeRead, path, file.errorString()));
    const qint64 fileSize = file.size();
    // A file shorter than 0x78 bytes gives a shorter head; only the fixed part is required at
    // once, and later checks cover the rest.
    const QByteArray head = file.read(DataHeaderEnd);
    if (head.size() < FixedHeaderSize)
        throw notParadox(QStringLiteral("the file is too short (%1 bytes)").arg(fileSize));
    const int recordSize = U16(head, 0);
    const int headerSize = U16(head, 2);
    const int fileType = uint8_t(head[4]);
    const int blockKb = uint8_t(head[5]);
    const uint32_t numRecords = U32(head.constData() + 6);
    const int fileBlocks = U16(head, 0x0C);
    const int firstBlock = U16(head, 0x0E);
    const int lastBlock = U16(head, 0x10);
    // Read as signed, so 0xFFFF becomes -1 and fails the field-count check below.
    const int numFields = int16_t(U16(head, 0x21));
    const int version = uint8_t(head[0x39]);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        throw notParadox(QStringLiteral("file type %1 is not that of a data table").arg(fileType));
    if (version < 3 || version > 12)
        throw notParadox(QStringLiteral("unknown file version %1").arg(version));
    if (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 &&
        blockKb != 16 && blockKb != 32)
        throw notParadox(QStringLiteral("block size %1 KB").arg(blockKb));
    const int blockSize = blockKb * 1024;
    // Where the field descriptions begin, and the smallest header size allowed.
    const int fieldInfo = version >= 5 ? DataHeaderEnd : FixedHeaderSize;
    if (headerSize < fieldInfo || headerSize > fileSize)
        throw notParadox(
            QStringLiteral("header size %1 in a file of %2 bytes").arg(headerSize).arg(fileSize));
    // Each field takes 2 bytes of description, which must fit in the header: 10 fields starting at
    // 0x78 need a header of at least 0x8C bytes.
    if (numFields < 1 || numFields > 255 || fieldInfo + 2 * numFields > headerSize)
        throw notParadox(QStringLiteral("%1 fields").arg(numFields));
    // A record must fit into blockSize - 6 bytes, e.g. at most 2042 bytes with 2 KB blocks.
    if (recordSize < 1 || recordSize > blockSize - 6)
        throw notParadox(QStringLiteral("record size %1").arg(recordSize));
    // Rounded up: with 2 KB blocks and 5000 bytes behind the header, (5000 + 2047) / 2048 = 3
    // blocks.
    const qint64 blocksInFile = (fileSize - headerSize + blockSize - 1) / blockSize;
    if (fileBlocks > blocksInFile || firstBlock > fileBlocks || lastBlock > fileBlocks)
        throw notParadox(
            QStringLiteral("%1 blocks in a file that holds %2").arg(fileBlocks).arg(blocksInFile));
    // At most the blocks times the records per block, e.g. 3 blocks of 2 KB and 100-byte records
    // allow 3 * 20 = 60. The product is at most 65535 * 32762, which fits in 32 bits.
    if (numRecords > uint32_t(fileBlocks) * uint32_t((blockSize - 6) / recordSize))
        throw notParadox(QStringLiteral("%1 records in %2 blocks").arg(numRecords).arg(fileBlocks));
    // Only version 5 and later carry a code page; older tables keep 1252, and a stored 0 also
    // means 1252.
    if (version >= 5) {
        const int codePage = U16(head, 0x6A);
        m_codePage = codePage == 0 ? 1252 : codePage;
    }
    file.seek(fieldInfo);
    const QByteArray info = file.read(2 * numFields);
    // The lengths must add up to the record size, so every field's offset plus length stays within
    // m_record.
    int sum = 0;
    for (int i = 0; i < numFields; ++i) {
        const int type = uint8_t(info[2 * i]);
        const int length = uint8_t(info[2 * i + 1]);
        if (!FieldLengthFits(type, length))
            throw notParadox(QStringLiteral("field %1 has type %2 and length %3")
                                 .arg(i + 1)
                                 .arg(type)
                                 .arg(length));
        sum += length;
    }
    if (sum != recordSize)
        throw notParadox(QStringLiteral("the fields need %1 bytes, the records have %2")
                             .arg(sum)
                             .arg(recordSize));
    file.close();

    // The header holds up: pxlib may read it.
    m_px->doc = PX_new3(&Px::OnError, nullptr, nullptr, nullptr, m_px.get());
    if (!m_px->doc)
        throw KovaError(Say(txtCannotBeRead, name, Say(txtOutOfMemory)));
    m_px->file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!m_px->file)
        throw KovaError(Say(txtCannotBeRead, path, file.errorString()));
    if (PX_open_fp(m_px->doc, m_px->file) < 0)
        throw notParadox(m_px->error());
    // The record buffer is sized from the checked recordSize, so pxlib must agree with it and with
    // the field count.
    if (PX_get_num_fields(m_px->doc) != numFields || PX_get_recordsize(m_px->doc) != recordSize)
        throw notParadox(QStringLiteral("its header cannot be read"));
    m_rowCount = PX_get_num_records(m_px->doc);
    int offset = 0;
    bool hasBlobs = false;
    // Offsets accumulate from the lengths in order: lengths 10, 4 and 8 give offsets 0, 10 and 14.
    for (int i = 0; i < numFields; ++i) {
        const pxfield_t *field = PX_get_field(m_px->doc, i);
        ParadoxField def;
        // A field without a name from pxlib gets an empty name.
        def.name = field && field->px_fname ? QString::fromLatin1(field->px_fname) : QString();
        def.typeCode = uint8_t(info[2 * i]);
        def.type = TypeOf(def.typeCode);
        def.length = uint8_t(info[2 * i + 1]);
        def.offset = offset;
        offset += def.length;
        hasBlobs = hasBlobs || IsBlob(def.typeCode);
        m_fields.push_back(def);
    }
    // Zero-filled, so before the first readRecord every value reads as blank.
    m_record.assign(size_t(recordSize), 0);

    // The blob file is the table's complete base name plus .mb in the same folder in any case,
    // e.g. CARS.DB finds CARS.MB or cars.mb.
    if (hasBlobs) {
        const QString base = QFileInfo(path).completeBaseName() + QStringLiteral(".mb");
        m_blobPath = FindFileNoCase(QFileInfo(path).absolutePath(), base);
    }
    // When none is found m_blobPath stays empty and the error waits until a row's blob lies
    // outside its record.
    if (!m_blobPath.isEmpty()) {
        m_px->blobFile.setFileName(m_blobPath);
        if (!m_px->blobFile.open(QIODevice::ReadOnly))
            throw KovaError(Say(txtCannotBeRead, m_blobPath, m_px->blobFile.errorString()));
        m_blobSize = m_px->blobFile.size();
        const QByteArray first = m_px->blobFile.read(1);
        // An empty file, or one whose first byte is not zero, is refused.
        if (m_blobSize < 1 || first.isEmpty() || first[0] != 0)
            throw KovaError(Say(txtNotABlobFile, QFileInfo(m_blobPath).fileName()));
    }
}

// Defined here, where Px is complete, so the unique_ptr can delete it.
ParadoxTable::~ParadoxTable() = default;

QString ParadoxTable::fileName() const {
    return QFileInfo(m_path).fileName();
}

// Linear scan; when names differ only in case the first wins.
int ParadoxTable::fieldIndex(const QString &name) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Only 1250 and 1251 have their own decoders; every other code page is decoded as 1252.
QString ParadoxTable::decode(const QByteArray &bytes) const {
    switch (m_codePage) {
    case 1250:
        return FromCp1250(bytes);
    case 1251:
        return FromCp1251(bytes);
    default:
        return FromCp1252(bytes);
    }
}

// Rows outside 0 to rowCount - 1 are refused before pxlib is called. A zero result from
// PX_get_record also counts as failure, and both throw ParadoxRowError.
void ParadoxTable::readRecord(int row) {
    m_px->lastError.clear();
    if (row < 0 || row >= m_rowCount || !PX_get_record(m_px->doc, row, m_record.data()))
        throw ParadoxRowError(QStringLiteral("the record cannot be read: %1").arg(m_px->error()));
}

void ParadoxTable::checkBlobPointer(const ParadoxField &field, uint32_t pointer,
                                    uint32_t size) const {
    const QString blobName = QFileInfo(m_blobPath).fileName();
    // The upper 24 bits give the block's byte offset and the low byte the slot: 0x00003005 means
    // block 0x3000, slot 5. Slot 0xFF means the blob fills a block of its own.
    const qint64 block = pointer & 0xFFFFFF00u;
    const int slot = int(pointer & 0xFF);
    auto pastEnd = [&](qint64 from, qint64 to) {
        return ParadoxRowError(
            QStringLiteral("the blob of %1 points past the end of the blob file %2 (bytes %3 to "
                           "%4; the file has %5)")
                .arg(field.name, blobName)
                .arg(from)
                .arg(to)
                .arg(m_blobSize));
    };
    // The 12 bytes of block header must lie within the file.
    if (block + 12 > m_blobSize)
        throw pastEnd(block, block + qint64(size));
    m_px->blobFile.seek(block);
    // Near the end of the file fewer bytes come back; the slot check below tests the entry against
    // what was read.
    const QByteArray header = m_px->blobFile.read(12 + SubBlobSlots * 5);
    if (header.size() < 12)
        throw pastEnd(block, block + qint64(size));
    const int type = uint8_t(header[0]);
    if (slot == 0xFF) {
        if (type != 2)
            throw ParadoxRowError(
                QStringLiteral("the blob of %1 points to no blob in %2 (block type %3 at %4)")
                    .arg(field.name, blobName)
                    .arg(type)
                    .arg(block));
        // A graphic carries 8 more bytes of header before its data.
        const int head = field.typeCode == pxfGraphic ? 17 : 9;
        // The block stores the blob's length at byte 3; it must equal the record's size.
        const uint32_t length = U32(header.constData() + 3);
        if (block + head + qint64(size) > m_blobSize)
            throw pastEnd(block + head, block + head + qint64(size));
        if (length != size)
            throw ParadoxRowError(
                QStringLiteral("the blob of %1 has %2 bytes in %3, the record says %4")
                    .arg(field.name, QString::number(length), blobName, QString::number(size)));
        m_px->blobFile.seek(block + head);
        // For a graphic the size counts its 8 extra header bytes, so size 1000 reads 992 bytes
        // from block + 17.
        m_blobData = m_px->blobFile.read(head == 17 ? qint64(size) - 8 : qint64(size));
        return;
    }
    // Slot 5's entry is at 12 + 5 * 5 = 37.
    const int entry = 12 + slot * 5;
    if (type != 3 || slot >= SubBlobSlots || entry + 5 > header.size())
        throw ParadoxRowError(
            QStringLiteral("the blob of %1 points to no blob in %2 (slot %3 of block %4)")
                .arg(field.name, blobName)
                .arg(slot)
                .arg(block));
    // The entry's first byte is the blob's offset in 16-byte units, the second its room: 0x02 and
    // 0x03 mean it starts at block + 32 with room for 48 bytes.
    const qint64 start = block + qint64(uint8_t(header[entry])) * 16;
    const qint64 room = qint64(uint8_t(header[entry + 1])) * 16;
    // The blob must fit in its slot's room and must not run past the end of its 4 KB block.
    if (qint64(size) > room || start + qint64(size) > block + BlobBlockSize)
        throw ParadoxRowError(
            QStringLiteral("the blob of %1 claims %2 bytes in a slot of %3 bytes in %4")
                .arg(field.name)
                .arg(size)
                .arg(room)
                .arg(blobName));
    if (start + qint64(size) > m_blobSize)
        throw pastEnd(start, start + qint64(size));
    m_px->blobFile.seek(start);
    m_blobData = m_px->blobFile.read(qint64(size));
}

// The pointer and size sit just behind the leader, e.g. a 20-byte field has a 10-byte leader, the
// pointer at 10 and the size at 14. A size of 0 gives no bytes, so the value is null.
QByteArray ParadoxTable::blobBytes(const ParadoxField &field, const char *data) const {
    const int leader = field.length - BlobPointerSize;
    const uint32_t pointer = U32(data + leader);
    const uint32_t size = U32(data + leader + 4);
    if (size == 0)
        return {};
    // A blob no longer than the leader is held in the leader itself: size 7 in a 10-byte leader
    // gives the record's first 7 bytes, and the blob file is not touched.
    const bool inRecord = size <= uint32_t(leader);
    if (!inRecord) {
        // A missing blob file is an error of the whole table, naming the file expected beside it.
        if (m_blobPath.isEmpty())
            throw KovaError(Say(txtBlobFileMissing, fileName(),
                                QFileInfo(m_path).completeBaseName() + QStringLiteral(".MB"),
                                field.name));
        checkBlobPointer(field, pointer, size);
    }
    if (inRecord)
        return QByteArray(data, int(size));
    // The bytes checkBlobPointer has just read.
    return m_blobData;
}

// Reads from the record made current by readRecord; at() throws for an index outside the fields.
ParadoxValue ParadoxTable::value(int index) const {
    const ParadoxField &field = m_fields.at(size_t(index));
    char *data = const_cast<char *>(m_record.data()) + field.offset;
    ParadoxValue value;
    value.type = field.type;
    pxdoc_t *doc = m_px->doc;
    // An empty field is all zero bytes; pxlib reads an empty integer as its lowest value, so
    // emptiness is decided here.
    const bool blank = std::all_of(data, data + field.length, [](char c) { return c == 0; });
    // A blank field of any other type returns the default value, which is null. Blobs go on, and a
    // zero size gives them no bytes.
    if (blank && field.type != ParadoxType::Blob && field.type != ParadoxType::Memo)
        return value;
    switch (field.typeCode) {
    case pxfAlpha: {
        // The text ends at the first zero byte or fills the field; an empty text is null.
        const char *end = static_cast<const char *>(std::memchr(data, 0, size_t(field.length)));
        value.bytes = QByteArray(data, end ? int(end - data) : field.length);
        value.null = value.bytes.isEmpty();
        break;
    }
    case pxfBytes:
        value.bytes = QByteArray(data, field.length);
        value.null = value.bytes.count('\0') == value.bytes.size();
        break;
    case pxfShort: {
        short number = 0;
        // A result of 0 or less from pxlib counts as null.
        value.null = PX_get_data_short(doc, data, field.length, &number) <= 0;
        value.number = number;
        break;
    }
    case pxfLong:
    case pxfAutoInc: {
        long number = 0;
        value.null = PX_get_data_long(doc, data, field.length, &number) <= 0;
        value.number = double(number);
        break;
    }
    case pxfNumber:
    case pxfCurrency:
        value.null = PX_get_data_double(doc, data, field.length, &value.number) <= 0;
        break;
    case pxfBCD: {
        char *text = nullptr;
        // pxlib returns the number as text, freed through the document's free function. Text that
        // does not parse becomes 0.
        value.null = PX_get_data_bcd(doc, reinterpret_cast<unsigned char *>(data), field.length,
                                     &text) <= 0 ||
                     !text;
        if (text) {
            value.number = QByteArray(text).toDouble();
            doc->free(doc, text);
        }
        break;
    }
    case pxfLogical: {
        char flag = 0;
        value.null = PX_get_data_byte(doc, data, field.length, &flag) <= 0;
        value.logical = flag != 0;
        break;
    }
    case pxfDate: {
        long days = 0;
        value.null = PX_get_data_long(doc, data, field.length, &days) <= 0;
        if (!value.null) {
            // Day 1 maps to Julian day 1721426, 1 January of the year 1. A count of 0 or less, or
            // one Qt cannot turn into a date, throws for this row.
            value.date = QDate::fromJulianDay(qint64(days) + JulianDayOfDayZero);
            if (days <= 0 || !value.date.isValid())
                throw ParadoxRowError(
                    QStringLiteral("the date in %1 is not a day (%2)").arg(field.name).arg(days));
        }
        break;
    }
    case pxfTime: {
        long ms = 0;
        value.null = PX_get_data_long(doc, data, field.length, &ms) <= 0;
        if (!value.null) {
            // A time must lie in 0 to 86399999 ms; anything else throws for this row.
            if (ms < 0 || ms >= MsPerDay)
                throw ParadoxRowError(QStringLiteral("the time in %1 is not a time of day (%2 ms)")
                                          .arg(field.name)
                                          .arg(ms));
            value.time = QTime::fromMSecsSinceStartOfDay(int(ms));
        }
        break;
    }
    case pxfTimestamp: {
        double ms = 0;
        value.null = PX_get_data_double(doc, data, field.length, &ms) <= 0;
        if (!value.null) {
            // Whole days and the rest: 730000 days plus 3600000 ms gives that day at 01:00. Days
            // must lie between 0 and 4 million. The rest is capped at MsPerDay - 1 so floating
            // rounding cannot reach the next day.
            const double days = std::floor(ms / double(MsPerDay));
            if (!(days > 0 && days < 4e6))
                throw ParadoxRowError(
                    QStringLiteral("the timestamp in %1 is not a moment").arg(field.name));
            value.date = QDate::fromJulianDay(qint64(days) + JulianDayOfDayZero);
            value.time = QTime::fromMSecsSinceStartOfDay(
                int(std::min(ms - days * double(MsPerDay), double(MsPerDay - 1))));
        }
        break;
    }
    default:
        // Every blob and memo type; the value is null when the blob has no bytes.
        value.bytes = blobBytes(field, data);
        value.null = value.bytes.isEmpty();
        break;
    }
    return value;
}
