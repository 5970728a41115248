/*
 * Has Python's csv module read the CSV bytes: writes them to out.csv in folder, runs
 * tests/app/readcsv.py on that file and parses the JSON array it prints.
 */
#include "csvrecords.h"

#include "testsupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

QJsonArray ReadCsvRecords(const QString &folder, const QByteArray &csv) {
    const QString file = QDir(folder).filePath(QStringLiteral("out.csv"));
    WriteFileBytes(file, csv);
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {SourceDir() + QStringLiteral("/tests/app/readcsv.py"), file});
    EXPECT_TRUE(python.waitForFinished(60000));
    // A nonzero exit shows the script's stderr; output that is not a JSON array parses to an empty
    // array.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QString CsvField(const QJsonArray &records, int record, const QString &name) {
    const QJsonArray header = records.at(0).toArray();
    // Columns are found in record 0, the header, so record 1 is the first data row.
    for (int i = 0; i < header.size(); ++i)
        if (header.at(i).toString() == name)
            return records.at(record).toArray().at(i).toString();
    ADD_FAILURE() << "no column " << name.toStdString();
    return QString();
}
