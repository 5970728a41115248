// CSV written by kovactl read back as a spreadsheet would: by Python's csv module.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

// The records of the CSV text csv (each an array of its fields, the header first), as Python's
// csv module reads them; the text goes through a file in folder.
QJsonArray ReadCsvRecords(const QString &folder, const QByteArray &csv);

// The field of a record by its header name; a missing column fails the test.
QString CsvField(const QJsonArray &records, int record, const QString &name);
