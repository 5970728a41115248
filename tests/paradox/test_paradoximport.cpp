// The import of an old installation's Paradox tables, on tables that the fixture generator writes
// through pxlib: realistic tests, code pages, field types, every refusal with its message, cancel
// and dry run, and kovactl show of imported tests against the same tests captured from streams.
#include "base/codepage.h"
#include "paradox/paradoximport.h"
#include "paradoxfixture.h"
#include "store/database.h"
#include "store/engineconfig.h"
#include "testdatabase.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reads a file from tests/fixtures in the source tree.
QByteArray Fixture(const QString &name) {
    return ReadFileBytes(SourceDir() + QStringLiteral("/tests/fixtures/") + name);
}

// One test of the old test table.
struct OldTest {
    // write turns 0 into a null ID cell, not into the number 0.
    double id = 0; // 0: no Id
    QByteArray kennzeichen;
    QDate datum;
    QTime uhrzeit;
    QByteArray auftragsNr;
    double km = 0;
    QByteArray hu, bearbeitet, au;
    QByteArray druckdaten, grafikdaten;
    // Copied onto the Druckdaten cell when the table is written.
    bool pointerPastEnd = false;
};

struct OldVehicle {
    QByteArray kennzeichen, name, strasse, ort;
    int km = 0;
};

// The three tables of an old station, as the tests shape them before writing.
struct OldStation {
    // write builds each row in this field order. FieldTypeTest swaps one entry by name.
    // Druckdaten's length of 10 leaves a leader of 0 bytes, so any print data goes to the blob
    // file.
    std::vector<PxFieldSpec> testFields{
        {"ID", PxType::AutoInc, 4},
        {"Kennzeichen", PxType::Alpha, 20},
        {"DATUM", PxType::Date, 4},
        {"Uhrzeit", PxType::Time, 4},
        {"AuftragsNr", PxType::Alpha, 20},
        {"KM", PxType::Number, 8},
        {"HU", PxType::Alpha, 7},
        {"Bearbeitet", PxType::Alpha, 1},
        {"AU", PxType::Alpha, 7},
        {"Druckdaten", PxType::Blob, 10},
        // A leader of 100 bytes: short curve data stays inside the record.
        {"grafikdaten", PxType::Memo, 110},
    };
    std::vector<OldTest> tests;
    std::vector<OldVehicle> vehicles;
    std::vector<QByteArray> employees;
    int codePage = 1252;
    bool withBlobFile = true;

    static PxCell Text(const QByteArray &bytes) { return PxCell::text(bytes); }

    // Writes Messungen.db, KFZ.DB and mitarbeiter.db into folder, all with the station's code
    // page. Only the test table gets a blob file.
    void write(const QString &folder) const {
        std::vector<PxRow> rows;
        for (const OldTest &t : tests) {
            // A zero id and an invalid date or time become null cells. Empty texts are still Bytes
            // cells holding no bytes.
            PxRow row{t.id ? PxCell::num(t.id) : PxCell{},
                      Text(t.kennzeichen),
                      t.datum.isValid() ? PxCell::day(t.datum) : PxCell{},
                      t.uhrzeit.isValid() ? PxCell::clock(t.uhrzeit) : PxCell{},
                      Text(t.auftragsNr),
                      PxCell::num(t.km),
                      Text(t.hu),
                      Text(t.bearbeitet),
                      Text(t.au),
                      Text(t.druckdaten),
                      Text(t.grafikdaten)};
            // Index 9 is Druckdaten in testFields.
            row[9].pointerPastEnd = t.pointerPastEnd;
            rows.push_back(row);
        }
        WriteParadoxTable(folder + QStringLiteral("/Messungen.db"), testFields, rows, codePage,
                          withBlobFile ? QStringLiteral("Messungen.MB") : QString());
        // Deletes any Messungen.MB in the folder, so the import finds no blob file there.
        if (!withBlobFile)
            QFile::remove(folder + QStringLiteral("/Messungen.MB"));
        // Fabrikat is "VW" for every vehicle, and Km is a 4-byte Long here.
        std::vector<PxFieldSpec> kfz{{"Kennzeichen", PxType::Alpha, 20},
                                     {"Fabrikat", PxType::Alpha, 40},
                                     {"Km", PxType::Long, 4},
                                     {"Name", PxType::Alpha, 40},
                                     {"Strasse", PxType::Alpha, 40},
                                     {"Ort", PxType::Alpha, 40}};
        rows.clear();
        for (const OldVehicle &v : vehicles)
            rows.push_back({Text(v.kennzeichen), Text("VW"), PxCell::num(v.km), Text(v.name),
                            Text(v.strasse), Text(v.ort)});
        WriteParadoxTable(folder + QStringLiteral("/KFZ.DB"), kfz, rows, codePage);
        rows.clear();
        for (const QByteArray &line : employees)
            rows.push_back({Text(line)});
        // One 81-byte Alpha field, so each employee is one row of text.
        WriteParadoxTable(folder + QStringLiteral("/mitarbeiter.db"), {{"TEXT", PxType::Alpha, 81}},
                          rows, codePage);
    }

    // Two realistic tests, one with short curve data (inside the record) and one without data.
    static OldStation Realistic() {
        // Holds three tests, with Ids 1, 2 and 7. Id 1 carries the fixture curves, Id 2 carries
        // only "$00\r\n", and Id 7 carries no data and empty texts.
        OldStation station;
        const QByteArray print = Fixture(QStringLiteral("realistic-printdata.txt"));
        const QByteArray curves = Fixture(QStringLiteral("realistic-curvedata.txt"));
        station.tests = {
            {1,
             "M-AB 1",
             {2019, 3, 4},
             {8, 15, 0},
             "4711",
             123456,
             "06.2021",
             "j",
             "06.2021",
             print,
             curves},
            {2,
             "M-AB 1",
             {2021, 5, 6},
             {9, 30, 5},
             "4712",
             150000,
             "06.2023",
             "n",
             "06.2023",
             print,
             "$00\r\n"},
            {7, "B-XY 99", {2022, 1, 2}, {10, 0, 0}, "", 0, "", "n", "", {}, {}},
        };
        // The names and streets are single-byte Windows-1252 texts, as the table's code page
        // expects.
        station.vehicles = {{"M-AB 1", "M\xfcller",
                             "Stra\xdf"
                             "e 1",
                             "M\xfcnchen", 150000},
                            {"B-XY 99", "Schmidt",
                             "Hauptstra\xdf"
                             "e 2",
                             "Berlin", 0}};
        // Adds 101 employee lines, then replaces the first with an 8-bit name.
        for (int i = 1; i <= 101; ++i)
            station.employees.push_back("Mitarbeiter " + QByteArray::number(i));
        station.employees[0] = "J\xf6rg Wei\xdf";
        return station;
    }
};

// Binds the values by position and returns the first column of the first row, or an invalid
// QVariant when no row comes back.
QVariant One(KovaDatabase &db, const QString &sql, const QVariantList &values = {}) {
    QSqlQuery query = db.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    db.exec(query);
    return query.next() ? query.value(0) : QVariant();
}

int64_t Rows(KovaDatabase &db, const QString &table) {
    return One(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

class ParadoxImportTest : public testing::TestWithParam<std::string> {
protected:
    // One database per driver from TestDrivers(); SetUp skips the test when that driver is not
    // available.
    TestDatabase testDb{GetParam()};
    QTemporaryDir dir;
    QString oldFolder() const { return dir.filePath(QStringLiteral("old")); }
    QString reportPath() const { return dir.filePath(QStringLiteral("report.csv")); }

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        QDir().mkpath(oldFolder());
    }
    // The progress callback may be left empty. The report is always written to report.csv in the
    // temporary directory.
    ParadoxImportResult import(KovaDatabase &db,
                               std::function<bool(const ParadoxProgress &)> progress = {}) {
        ParadoxImportOptions options;
        options.folder = oldFolder();
        options.reportPath = reportPath();
        options.progress = std::move(progress);
        return ImportParadoxTables(db, options);
    }
};

// Adds a second vehicle row for M-AB 1 and a test without date or time, so the expected counts are
// 4 tests, 2 vehicles, 1 refused row and 1 changed row.
TEST_P(ParadoxImportTest, RealisticStationArrivesWholeAndChecked) {
    OldStation station = OldStation::Realistic();
    station.vehicles.push_back({"M-AB 1", "Maier",
                                "Ringstra\xdf"
                                "e",
                                "Augsburg", 7});
    // Id 8 has no date and no time, so its print data is just "x".
    station.tests.push_back({8, "B-XY 99", {}, {}, "", 0, "", "j", "", "x", {}});
    station.write(oldFolder());
    auto db = testDb.open();

    const ParadoxImportResult result = import(*db);
    EXPECT_EQ(result.tests, 4);
    EXPECT_EQ(result.vehicles, 2);
    EXPECT_EQ(result.employeeLines, 101);
    EXPECT_EQ(result.refusedRows, 1); // the second vehicle row of M-AB 1
    EXPECT_EQ(result.changedRows, 1); // the test without a date

    // Each row is found by its old Id, so the import must keep the Ids.
    for (const OldTest &t : station.tests) {
        QSqlQuery row = db->prepare(QStringLiteral(
            "SELECT Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, Bearbeitet, AU, Druckdaten, "
            "Grafikdaten FROM Messungen WHERE Id = ?"));
        row.bindValue(0, qlonglong(t.id));
        db->exec(row);
        ASSERT_TRUE(row.next()) << t.id << ReadFileBytes(reportPath()).toStdString();
        EXPECT_EQ(row.value(0).toString(), QString::fromLatin1(t.kennzeichen));
        EXPECT_EQ(row.value(1).toDate(), t.datum) << t.id;
        EXPECT_EQ(row.value(2).toTime(), t.uhrzeit) << t.id;
        // A null Km is read as 0, which matches the station's 0 for Id 7.
        EXPECT_EQ(row.value(4).isNull() ? 0.0 : row.value(4).toDouble(), t.km);
        EXPECT_EQ(row.value(6).toString(), QString::fromLatin1(t.bearbeitet));
        EXPECT_EQ(row.value(8).toByteArray(), t.druckdaten) << t.id;
        EXPECT_EQ(row.value(9).toByteArray(), t.grafikdaten) << t.id;
    }
    EXPECT_EQ(One(*db, QStringLiteral("SELECT Name FROM Kfz WHERE Kennzeichen = ?"), {"M-AB 1"})
                  .toString(),
              QStringLiteral("Müller")); // the first row of the registration is kept
    EXPECT_EQ(One(*db, QStringLiteral("SELECT Strasse FROM Kfz WHERE Kennzeichen = ?"), {"M-AB 1"})
                  .toString(),
              QStringLiteral("Straße 1"));
    EXPECT_EQ(
        One(*db, QStringLiteral("SELECT Km FROM Kfz WHERE Kennzeichen = ?"), {"M-AB 1"}).toInt(),
        150000);
    EXPECT_EQ(Rows(*db, QStringLiteral("Mitarbeiter")), 101);
    EXPECT_EQ(One(*db, QStringLiteral("SELECT Text FROM Mitarbeiter WHERE Id = 1")).toString(),
              QStringLiteral("Jörg Weiß"));
    EXPECT_EQ(One(*db, QStringLiteral("SELECT Text FROM Mitarbeiter WHERE Id = 101")).toString(),
              QStringLiteral("Mitarbeiter 101"));

    // A new test continues after the highest imported Id.
    QSqlQuery insert =
        db->prepare(QStringLiteral("INSERT INTO Messungen (Kennzeichen) VALUES ('NEU')"));
    db->exec(insert);
    EXPECT_EQ(
        One(*db, QStringLiteral("SELECT Id FROM Messungen WHERE Kennzeichen = 'NEU'")).toInt(), 9);

    const QString report = QString::fromUtf8(ReadFileBytes(reportPath()));
    EXPECT_TRUE(report.startsWith(QStringLiteral("Table,Row,Action,Reason,Values\r\n")));
    // Row numbers count the table's rows from 1, so the duplicate vehicle is KFZ.DB row 3 and the
    // undated test is Messungen.db row 4.
    EXPECT_TRUE(report.contains(
        QStringLiteral("KFZ.DB,3,refused,\"a row with the Kennzeichen \"\"M-AB 1\"\" came before; "
                       "the first one is kept\",Kennzeichen=M-AB 1; Fabrikat=VW; Km=7; "
                       "Name=Maier; Strasse=Ringstraße; Ort=Augsburg\r\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Messungen.db,4,changed,no Datum; stored without "
                                               "one,ID=8; Kennzeichen=B-XY 99; DATUM=; Uhrzeit=;")))
        << report.toStdString();
}

TEST_P(ParadoxImportTest, CancelledImportLeavesTheTargetEmpty) {
    OldStation::Realistic().write(oldFolder());
    auto db = testDb.open();
    int calls = 0;
    try {
        // The first call comes after the test table's rows were stored.
        import(*db, [&](const ParadoxProgress &) { return ++calls < 1;
    });
    FAIL() << "not cancelled";
}
catch (const ParadoxImportCancelled &error) {
    EXPECT_EQ(error.text(), QStringLiteral("The import was cancelled; nothing was stored"));
}
// The import must stop at the first false and not call back again.
EXPECT_EQ(calls, 1);
// A cancel must leave every target table empty and write no report.
for (const char *table : {"Messungen", "Kfz", "Mitarbeiter"})
    EXPECT_EQ(Rows(*db, QString::fromLatin1(table)), 0) << table;
EXPECT_FALSE(QFile::exists(reportPath()));
// And the import can run again from the start.
EXPECT_EQ(import(*db).tests, 3);
} // namespace

// Runs every ParadoxImportTest once per driver that TestDrivers() returns.
INSTANTIATE_TEST_SUITE_P(Drivers, ParadoxImportTest, testing::ValuesIn(TestDrivers()), DriverName);

// ---------------------------------------------------------------------------------------------
// Code pages and field types: one old table changed in one way each, one stored value checked.

struct CodePageCase {
    const char *name;
    int codePage;
    QString ort;
};

class CodePageTest : public testing::TestWithParam<CodePageCase> {};

// Writes one vehicle whose Name, Strasse and Ort are the same text encoded in the case's code
// page, and patches that code page into each table's header.
TEST_P(CodePageTest, TextsAreDecodedFromTheTablesCodePage) {
    const CodePageCase &c = GetParam();
    QTemporaryDir dir;
    OldStation station = OldStation::Realistic();
    station.codePage = c.codePage;
    const QByteArray bytes = c.codePage == 1250   ? ToCp1250(c.ort)
                             : c.codePage == 1251 ? ToCp1251(c.ort)
                                                  : ToCp1252(c.ort);
    // The check passes only if every character of the sample takes one byte in its page, so
    // nothing was lost in the encoding.
    ASSERT_EQ(bytes.size(), c.ort.size());
    station.vehicles = {{"PL 1", bytes, bytes, bytes, 1}};
    station.write(dir.path());
    // A database of its own under the temporary directory, not the per-driver TestDatabase.
    KovaDatabase db(dir.filePath(QStringLiteral("new")));
    ParadoxImportOptions options;
    options.folder = dir.path();
    ImportParadoxTables(db, options);
    EXPECT_EQ(One(db, QStringLiteral("SELECT Ort FROM Kfz")).toString(), c.ort);
    EXPECT_EQ(One(db, QStringLiteral("SELECT Name FROM Kfz")).toString(), c.ort);
    // The print data are bytes and stay as they were, whatever the code page.
    EXPECT_EQ(
        One(db, QStringLiteral("SELECT Druckdaten FROM Messungen WHERE Id = 1")).toByteArray(),
        Fixture(QStringLiteral("realistic-printdata.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, CodePageTest,
    testing::Values(CodePageCase{"Windows1252", 1252, QStringLiteral("Müller Straße")},
                    CodePageCase{"Windows1250", 1250, QStringLiteral("Łódź Wrocław")},
                    CodePageCase{"Windows1251", 1251, QStringLiteral("Москва Щёлково")}),
    [](const auto &info) { return std::string(info.param.name); });

struct FieldTypeCase {
    const char *name;
    // The name is matched case-insensitively, so "uhrzeit" replaces "Uhrzeit" and "Id" replaces
    // "ID".
    PxFieldSpec field; // replaces the test table's field of the same name
    PxCell cell;       // the value of the first test
    const char *column;
    QVariant expected; // as the test database reads it
};

class FieldTypeTest : public testing::TestWithParam<FieldTypeCase> {};

// The realistic station is written first so that KFZ.DB and mitarbeiter.db exist. Then
// Messungen.db is written again with a single row.
TEST_P(FieldTypeTest, EachTypeBecomesTheFieldOfTheTestDatabase) {
    const FieldTypeCase &c = GetParam();
    QTemporaryDir dir;
    OldStation station = OldStation::Realistic();
    station.write(dir.path());
    // Rewrite the test table with the one field changed.
    std::vector<PxFieldSpec> fields = station.testFields;
    int changed = -1;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(c.field.name, Qt::CaseInsensitive) == 0)
            changed = int(i);
    ASSERT_GE(changed, 0);
    fields[size_t(changed)] = c.field;
    // The cells are in testFields order, one per field.
    PxRow row{PxCell::num(1),           PxCell::text("M-AB 1"), PxCell::day({2020, 1, 2}),
              PxCell::clock({3, 4, 5}), PxCell::text("1"),      PxCell::num(1.5),
              PxCell::text("01.2022"),  PxCell::text("n"),      PxCell::text("02.2022"),
              PxCell::text("print"),    PxCell::text("curves")};
    row[size_t(changed)] = c.cell;
    WriteParadoxTable(dir.filePath(QStringLiteral("Messungen.db")), fields, {row}, 1252,
                      QStringLiteral("Messungen.MB"));
    KovaDatabase db(dir.filePath(QStringLiteral("new")));
    ParadoxImportOptions options;
    options.folder = dir.path();
    const ParadoxImportResult result = ImportParadoxTables(db, options);
    ASSERT_EQ(result.tests, 1);
    const QVariant stored =
        One(db, QStringLiteral("SELECT %1 FROM Messungen WHERE Id = 1").arg(c.column));
    // Byte data is compared byte for byte, and everything else is compared as the text the
    // database returns.
    if (c.expected.typeId() == QMetaType::QByteArray)
        EXPECT_EQ(stored.toByteArray(), c.expected.toByteArray());
    else
        EXPECT_EQ(stored.toString(), c.expected.toString());
}

// Read once during static initialisation, before any test runs.
const QByteArray LongPrint = Fixture(QStringLiteral("realistic-printdata.txt"));

// KmFromText expects "1234,5" to be stored as 1234.5. A Memo of length 20 leaves a 10-byte leader
// and FmtMemo of 30 leaves 20, so the long print data must come from the blob file. A Blob of 200
// leaves 190 bytes, which holds 150 bytes inside the record.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldTypeTest,
    testing::Values(
        FieldTypeCase{"DateFromTimestamp",
                      {"Datum", PxType::Timestamp, 8},
                      PxCell::moment({2023, 7, 8}, {9, 10, 11}),
                      "Datum",
                      "2023-07-08"},
        FieldTypeCase{"TimeFromTimestamp",
                      {"uhrzeit", PxType::Timestamp, 8},
                      PxCell::moment({2023, 7, 8}, {9, 10, 11}),
                      "Uhrzeit",
                      "09:10:11"},
        FieldTypeCase{"KmFromShort", {"Km", PxType::Short, 2}, PxCell::num(-12), "Km", "-12"},
        FieldTypeCase{"KmFromLong", {"Km", PxType::Long, 4}, PxCell::num(987654), "Km", "987654"},
        FieldTypeCase{
            "KmFromCurrency", {"Km", PxType::Currency, 8}, PxCell::num(12.25), "Km", "12.25"},
        FieldTypeCase{
            "KmFromText", {"Km", PxType::Alpha, 10}, PxCell::text("1234,5"), "Km", "1234.5"},
        FieldTypeCase{"BearbeitetFromLogical",
                      {"Bearbeitet", PxType::Logical, 1},
                      PxCell::logical(true),
                      "Bearbeitet",
                      "j"},
        FieldTypeCase{"IdFromLong", {"Id", PxType::Long, 4}, PxCell::num(1), "Id", "1"},
        FieldTypeCase{"PrintDataAsMemoInTheBlobFile",
                      {"Druckdaten", PxType::Memo, 20},
                      PxCell::text(LongPrint),
                      "Druckdaten",
                      LongPrint},
        FieldTypeCase{"PrintDataAsFormattedMemo",
                      {"Druckdaten", PxType::FmtMemo, 30},
                      PxCell::text(LongPrint),
                      "Druckdaten",
                      LongPrint},
        FieldTypeCase{"PrintDataInTheRecord",
                      {"Druckdaten", PxType::Blob, 200},
                      PxCell::text(LongPrint.left(150)),
                      "Druckdaten",
                      LongPrint.left(150)},
        FieldTypeCase{"PrintDataEmpty",
                      {"Druckdaten", PxType::Blob, 10},
                      PxCell{},
                      "Druckdaten",
                      QByteArray()},
        FieldTypeCase{"PrintDataWithEveryByte",
                      {"Druckdaten", PxType::Blob, 10},
                      PxCell::text([] {
                          // 768 bytes, with every value from 0 to 255 appearing three times in
                          // order. A leader of 0 bytes puts them all in the blob file.
                          QByteArray all;
                          for (int i = 0; i < 256 * 3; ++i)
                              all += char(i);
                          return all;
                      }()),
                      "Druckdaten",
                      [] {
                          QByteArray all;
                          for (int i = 0; i < 256 * 3; ++i)
                              all += char(i);
                          return all;
                      }()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
