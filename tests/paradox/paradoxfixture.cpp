// The fixture generator: tables written by pxlib's writer.
#include "paradoxfixture.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

namespace {

// A date is stored as its QDate Julian day minus this constant, so the day whose Julian day is
// 1721426 is stored as 1.
constexpr long JulianDayOfDayZero = 1721425;

// pxlib keeps the field list and frees it with the document.
pxfield_t *FieldList(pxdoc_t *doc, const std::vector<PxFieldSpec> &fields) {
    // The list and each PX_strdup name come from the document's own allocator, which is why
    // ownership can pass to pxlib. px_fdc is set to 0 for every field.
    auto *list = static_cast<pxfield_t *>(
        doc->malloc(doc, fields.size() * sizeof(pxfield_t), "test fields"));
    for (size_t i = 0; i < fields.size(); ++i) {
        list[i].px_fname = PX_strdup(doc, fields[i].name.toLatin1().constData());
        list[i].px_ftype = char(fields[i].type);
        list[i].px_flen = fields[i].length;
        list[i].px_fdc = 0;
    }
    return list;
}

// These four types go through PX_put_data_blob; every other type is written directly into the
// record.
bool IsBlob(int type) {
    return type == PxType::Memo || type == PxType::Blob || type == PxType::FmtMemo ||
           type == PxType::Graphic;
}

// A Null cell writes nothing, so it keeps the zeros that the caller filled the record with.
void PutCell(pxdoc_t *doc, char *data, const PxFieldSpec &field, const PxCell &cell) {
    switch (cell.kind) {
    case PxCell::Null:
        return;
    case PxCell::Bytes:
        if (IsBlob(field.type)) {
            QByteArray bytes = cell.bytes;
            // An ASSERT in a void function returns from it, so a refused blob fails the test and
            // leaves the cell unwritten.
            ASSERT_EQ(PX_put_data_blob(doc, data, field.length, bytes.data(), int(bytes.size())),
                      0);
            if (cell.pointerPastEnd) {
                // Block offset far behind any blob file of the tests, slot 0xFF.
                const uint32_t pointer = 0x7FFFFFFFu;
                // Overwrites the first four of the field's last ten bytes, in host byte order.
                std::memcpy(data + field.length - 10, &pointer, 4);
            }
        } else {
            // Alpha texts are cut to the field length, so they never spill into the next field.
            QByteArray bytes = cell.bytes.left(field.length);
            PX_put_data_alpha(doc, data, field.length, bytes.data());
        }
        return;
    case PxCell::Number:
        // The width follows the field type: Short gets 2 bytes, Long and AutoInc get 4, and every
        // other type gets an 8-byte double, among them Number and Currency.
        if (field.type == PxType::Short)
            PX_put_data_short(doc, data, 2, short(cell.number));
        else if (field.type == PxType::Long || field.type == PxType::AutoInc)
            PX_put_data_long(doc, data, 4, int(cell.number));
        else
            PX_put_data_double(doc, data, 8, cell.number);
        return;
    case PxCell::Date:
        PX_put_data_long(doc, data, 4, int(cell.date.toJulianDay() - JulianDayOfDayZero));
        return;
    case PxCell::Time:
        // Milliseconds since midnight, so 08:15:00 is stored as 29,700,000.
        PX_put_data_long(doc, data, 4, cell.time.msecsSinceStartOfDay());
        return;
    case PxCell::Timestamp:
        // Days since day zero times 86,400,000, plus the milliseconds of the time.
        PX_put_data_double(doc, data, 8,
                           double(cell.date.toJulianDay() - JulianDayOfDayZero) * 86400000.0 +
                               cell.time.msecsSinceStartOfDay());
        return;
    case PxCell::Logical:
        PX_put_data_byte(doc, data, 1, cell.flag ? 1 : 0);
        return;
    }
}

} // namespace

void WriteParadoxTable(const QString &path, const std::vector<PxFieldSpec> &fields,
                       const std::vector<PxRow> &rows, int codePage, const QString &blobFile) {
    pxdoc_t *doc = PX_new();
    ASSERT_NE(doc, nullptr);
    // Ownership of the field list passes to the document here.
    ASSERT_EQ(PX_create_file(doc, FieldList(doc, fields), int(fields.size()),
                             QFile::encodeName(path).constData(), 2 /* unkeyed data table */),
              0);
    if (!blobFile.isEmpty()) {
        const QString blobPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + blobFile;
        ASSERT_EQ(PX_set_blob_file(doc, QFile::encodeName(blobPath).constData()), 0);
    }
    // Fields lie one after another by their lengths, so each field's offset is the sum of the
    // lengths before it.
    std::vector<char> record(size_t(PX_get_recordsize(doc)));
    for (const PxRow &row : rows) {
        // The record is cleared for every row, so null and missing cells come out as zero bytes.
        std::fill(record.begin(), record.end(), 0);
        int offset = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            // A row shorter than the field list leaves its remaining fields null.
            if (i < row.size())
                PutCell(doc, record.data() + offset, fields[i], row[i]);
            offset += fields[i].length;
        }
        ASSERT_GE(PX_put_record(doc, record.data()), 0);
    }
    // The code page is patched only after close and delete, once the file is written.
    PX_close(doc);
    PX_delete(doc);
    if (codePage != 1252) {
        // The writer always says 1252; the code page of the header is a 16-bit number at 0x6A.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The code page is written low byte first: 1250 is 0x04E2 and becomes the bytes E2 04.
        const char bytes[2] = {char(codePage & 0xFF), char(codePage >> 8)};
        file.seek(0x6A);
        file.write(bytes, 2);
    }
}
