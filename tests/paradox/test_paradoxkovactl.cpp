// kovactl migrate --from-paradox as a process: each refusal with its message and a target left
// empty, the dry run, and imported tests that show as the same tests captured from their streams.
#include "lanestream.h"
#include "paradoxfixture.h"
#include "store/database.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Outcome of one child process; exitCode stays -1 when the process did not end with a normal exit,
// so a crash never reads as a success (0) or a refusal (1).
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Field layout of the old tests table, in the order every PxRow below fills its cells: cell 0 is
// Id, cell 2 the date and cells 9 and 10 the two blobs, which is why the refusal cases index
// tests[r][0], [2] and [9].
const std::vector<PxFieldSpec> TestFields{
    {"Id", PxType::AutoInc, 4},        {"Kennzeichen", PxType::Alpha, 20},
    {"Datum", PxType::Date, 4},        {"Uhrzeit", PxType::Time, 4},
    {"AuftragsNr", PxType::Alpha, 20}, {"Km", PxType::Number, 8},
    {"HU", PxType::Alpha, 7},          {"Bearbeitet", PxType::Alpha, 1},
    {"AU", PxType::Alpha, 7},          {"Druckdaten", PxType::Blob, 10},
    {"Grafikdaten", PxType::Blob, 10},
};

// One test row in TestFields order, fixed except for Id, registration and print data; the curve
// blob is always the five bytes "$00\r\n", so each row carries print.size() + 5 blob bytes.
PxRow TestRow(int id, const QByteArray &kennzeichen, const QByteArray &print) {
    return {PxCell::num(id),          PxCell::text(kennzeichen), PxCell::day({2020, 1, 2}),
            PxCell::clock({3, 4, 5}), PxCell::text("1"),         PxCell::num(1000),
            PxCell::text("01.2022"),  PxCell::text("j"),         PxCell::text("01.2022"),
            PxCell::text(print),      PxCell::text("$00\r\n")};
}

// Runs kovactl against a Paradox folder: one temporary directory holds the old tables ("old"), the
// migration target ("work") and a second target filled from lane streams ("captured"), and all of
// it goes away with the fixture.
class ParadoxKovactlTest : public testing::Test {
public:
    QTemporaryDir dir;
    QString oldFolder() const { return dir.filePath(QStringLiteral("old")); }
    QString workDir() const { return dir.filePath(QStringLiteral("work")); }
    QString capturedDir() const { return dir.filePath(QStringLiteral("captured")); }
    // The migration writes its per-row report into the target's database folder, so whether this
    // file exists shows whether the import got past the whole-import checks.
    QString reportPath() const { return workDir() + QStringLiteral("/kovadb/paradox-import.csv"); }

    void SetUp() override {
        QDir().mkpath(oldFolder());
        QDir().mkpath(workDir());
        QDir().mkpath(capturedDir());
    }

    // Points the program's configuration and runtime folders into the temporary directory and uses
    // the offscreen Qt platform, so no display is needed and nothing outside the test folder is
    // touched. Waits up to two minutes and decodes both outputs as UTF-8, which is why the binary
    // lane stream is later read again as raw bytes.
    RunResult run(const QString &program, const QStringList &args) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        process.setProcessEnvironment(env);
        process.start(BinDir() + QLatin1Char('/') + program, args);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Every kovactl call names its target folder, so the work and captured targets never share a
    // database.
    RunResult kovactl(const QString &work, const QStringList &args) const {
        return run(QStringLiteral("kovactl"),
                   QStringList{QStringLiteral("--workdir"), work} + args);
    }
    // Migrates oldFolder() into workDir(); extra arguments such as --dry-run follow the folder.
    RunResult migrate(const QStringList &more = {}) const {
        return kovactl(workDir(), QStringList{QStringLiteral("migrate"),
                                              QStringLiteral("--from-paradox"), oldFolder()} +
                                      more);
    }

    // A small old station: three tests (two of one vehicle), two vehicles, two employee lines.
    void writeStation(const std::function<void(std::vector<PxRow> &tests,
                                               std::vector<PxRow> &vehicles)> &change = {}) {
        // Ids 1 to 3 in order; tests 1 and 2 share a registration, which the duplicate and history
        // checks rely on.
        std::vector<PxRow> tests{TestRow(1, "M-AB 1", "print 1"), TestRow(2, "M-AB 1", "print 2"),
                                 TestRow(3, "B-C 3", "print 3")};
        std::vector<PxRow> vehicles{{PxCell::text("M-AB 1"), PxCell::text("M\xfcller")},
                                    {PxCell::text("B-C 3"), PxCell::text("Schulz")}};
        // The hook edits the rows before any file is written, so a case can alter cells or add
        // rows and still get consistent tables.
        if (change)
            change(tests, vehicles);
        // Only the tests table has blob fields; it is written with code page 1252 and its blob
        // file beside it under the lower-case name given here.
        WriteParadoxTable(oldFolder() + QStringLiteral("/MESSUNGEN.DB"), TestFields, tests, 1252,
                          QStringLiteral("messungen.mb"));
        WriteParadoxTable(oldFolder() + QStringLiteral("/Kfz.DB"),
                          {{"Kennzeichen", PxType::Alpha, 20}, {"Name", PxType::Alpha, 40}},
                          vehicles);
        WriteParadoxTable(oldFolder() + QStringLiteral("/Mitarbeiter.DB"),
                          {{"Text", PxType::Alpha, 81}},
                          {{PxCell::text("Erster")}, {PxCell::text("Zweiter")}});
    }

    // Counts the rows of a table in the kovadb under folder; -1 means the count query gave no row,
    // which fails every comparison with 0 or more.
    int64_t storedRows(const QString &folder, const QString &table) const {
        KovaDatabase db(folder + QStringLiteral("/kovadb"));
        QSqlQuery query = db.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        db.exec(query);
        return query.next() ? query.value(0).toLongLong() : -1;
    }
};

// ---------------------------------------------------------------------------------------------
// Refusals: what the old tables hold that the test database does not take.

struct RefusalCase {
    // Used verbatim as the gtest name of the case.
    const char *name;
    // Called twice per case: first with the station's rows before the tables are written, then
    // with two empty vectors after they are written. Each case tests for emptiness so that it acts
    // in exactly one call: row edits in the first, file edits (remove, overwrite, add a lock file)
    // in the second.
    std::function<void(ParadoxKovactlTest &, std::vector<PxRow> &, std::vector<PxRow> &)> change;
    bool whole;          // the whole import is refused: exit 1, nothing stored
    const char *message; // on standard error (whole), or the report's line (a row)
    // Expected Messungen count after a row-level refusal; unused for whole refusals, where all
    // tables must be empty.
    int storedTests;     // when only rows are refused
};

class RefusalTest : public ParadoxKovactlTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, IsRefusedWithItsOwnMessage) {
    const RefusalCase &c = GetParam();
    writeStation([&](std::vector<PxRow> &tests, std::vector<PxRow> &vehicles) {
        c.change(*this, tests, vehicles);
    });
    // A change of the files, after the tables were written: called with no rows.
    std::vector<PxRow> noTests;
    std::vector<PxRow> noVehicles;
    // Second call, now on the written files; cases that edit rows do nothing here since the
    // vectors are empty.
    c.change(*this, noTests, noVehicles);
    const RunResult result = migrate();
    // A whole refusal must exit 1, prefix its message with the program name, write no report and
    // leave all three tables empty: the import stores everything or nothing.
    if (c.whole) {
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("kovactl: ")));
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(reportPath()));
        for (const char *table : {"Messungen", "Kfz", "Mitarbeiter"})
            EXPECT_EQ(storedRows(workDir(), QString::fromLatin1(table)), 0) << table;
        return;
    }
    // A refused or changed row still lets the import succeed; the summary names one affected row,
    // and the report holds the case's CSV line with the row's 1-based number within its table.
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("refused 1 rows")) ||
                result.out.contains(QStringLiteral("changed 1 rows")))
        << result.out.toStdString();
    const QString report = QString::fromUtf8(ReadFileBytes(reportPath()));
    EXPECT_TRUE(report.contains(QString::fromUtf8(c.message))) << report.toStdString();
    EXPECT_EQ(storedRows(workDir(), QStringLiteral("Messungen")), c.storedTests);
}

using Rows = std::vector<PxRow>;

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    testing::Values(
        RefusalCase{"TwoVehicleRowsOfOneRegistration",
                    [](ParadoxKovactlTest &, Rows &, Rows &vehicles) {
                        // A third vehicle row repeats the first registration; the report gives it
                        // row number 3, and since only a vehicle is refused all 3 tests are
                        // stored.
                        if (!vehicles.empty())
                            vehicles.push_back({PxCell::text("M-AB 1"), PxCell::text("Maier")});
                    },
                    false,
                    "Kfz.DB,3,refused,\"a row with the Kennzeichen \"\"M-AB 1\"\" came before; "
                    "the first one is kept\",Kennzeichen=M-AB 1; Name=Maier",
                    3},
        RefusalCase{"EmptyDate",
                    [](ParadoxKovactlTest &, Rows &tests, Rows &) {
                        // Empties the Datum cell of the second test; the row is kept without a
                        // date, so 3 tests are stored.
                        if (!tests.empty())
                            tests[1][2] = PxCell{};
                    },
                    false, "MESSUNGEN.DB,2,changed,no Datum; stored without one,Id=2;", 3},
        RefusalCase{"IdZero",
                    [](ParadoxKovactlTest &, Rows &tests, Rows &) {
                        // The expected new Ids are one past the largest Id in the table: the Ids
                        // become 0, 2, 3 here, so 0 is stored as 4; in the next case 1, 2, 1 gives
                        // 3 for the repeated Id.
                        if (!tests.empty())
                            tests[0][0] = PxCell::num(0);
                    },
                    false, "MESSUNGEN.DB,1,changed,Id 0 is no Id; stored as 4,", 3},
        RefusalCase{"IdRepeated",
                    [](ParadoxKovactlTest &, Rows &tests, Rows &) {
                        if (!tests.empty())
                            tests[2][0] = PxCell::num(1);
                    },
                    false, "MESSUNGEN.DB,3,changed,Id 1 repeated; stored as 3,", 3},
        RefusalCase{"BlobPointerPastTheEnd",
                    [](ParadoxKovactlTest &, Rows &tests, Rows &) {
                        // Row 2's print blob points beyond the blob file; that row alone is
                        // refused, leaving 2 tests.
                        if (!tests.empty())
                            tests[1][9].pointerPastEnd = true;
                    },
                    false,
                    "MESSUNGEN.DB,2,refused,the blob of Druckdaten points past the end of the "
                    "blob file messungen.mb",
                    2},
        RefusalCase{"MissingBlobFile",
                    [](ParadoxKovactlTest &t, Rows &tests, Rows &) {
                        // Removes the blob file after the tables exist; without it the tests table
                        // cannot be read, so the whole import is refused.
                        if (tests.empty())
                            QFile::remove(t.oldFolder() + QStringLiteral("/messungen.mb"));
                    },
                    true,
                    "MESSUNGEN.DB: the blob file MESSUNGEN.MB is missing beside it; it holds the "
                    "data of the field Druckdaten",
                    0},
        RefusalCase{"NotAParadoxTable",
                    [](ParadoxKovactlTest &t, Rows &tests, Rows &) {
                        // Replaces the vehicles table with semicolon-separated text of many lines;
                        // the expected message is matched only up to the reason.
                        if (tests.empty())
                            WriteFileBytes(
                                t.oldFolder() + QStringLiteral("/Kfz.DB"),
                                QByteArray("Kennzeichen;Name\r\nM-AB 1;Huber\r\n").repeated(10));
                    },
                    true, "Kfz.DB is not a Paradox table: ", 0},
        RefusalCase{"ShortFile",
                    [](ParadoxKovactlTest &t, Rows &tests, Rows &) {
                        // A two-byte file; the expected message names its exact size.
                        if (tests.empty())
                            WriteFileBytes(t.oldFolder() + QStringLiteral("/Mitarbeiter.DB"), "PK");
                    },
                    true, "Mitarbeiter.DB is not a Paradox table: the file is too short (2 bytes)",
                    0},
        RefusalCase{"LockedByTheOldProgram",
                    [](ParadoxKovactlTest &t, Rows &tests, Rows &) {
                        // A lock file of the old program in the folder blocks the import as a
                        // whole, before any table is read into the target.
                        if (tests.empty())
                            WriteFileBytes(t.oldFolder() + QStringLiteral("/PDOXUSRS.LCK"),
                                           QByteArray(128, '\0'));
                    },
                    true,
                    "are in use by a program of the old installation (lock file PDOXUSRS.LCK)", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The target that already held a test keeps it: checked apart, since the case above counts 0.
TEST_F(ParadoxKovactlTest, ATargetWithTestsKeepsThemAndTakesNothing) {
    writeStation();
    {
        // Opened in its own block so this handle is closed before kovactl opens the same database.
        KovaDatabase db(workDir() + QStringLiteral("/kovadb"));
        QSqlQuery insert =
            db.prepare(QStringLiteral("INSERT INTO Messungen (Kennzeichen) VALUES ('X')"));
        db.exec(insert);
    }
    // The import must refuse because Messungen is not empty, store no vehicles either, and leave
    // the one row in place.
    const RunResult result = migrate();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("already holds 1 rows")))
        << result.err.toStdString();
    EXPECT_EQ(storedRows(workDir(), QStringLiteral("Messungen")), 1);
    EXPECT_EQ(storedRows(workDir(), QStringLiteral("Kfz")), 0);
}

TEST_F(ParadoxKovactlTest, DryRunChecksEverythingAndStoresNothing) {
    // A second vehicle row with an existing registration gives exactly one refused row, so the dry
    // run counts 2 vehicles.
    writeStation([](Rows &, Rows &vehicles) {
        vehicles.push_back({PxCell::text("B-C 3"), PxCell::text("Zweiter")});
    });
    const RunResult result = migrate({QStringLiteral("--dry-run")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The blob bytes are summed over the three tests: 7 bytes of print data plus 5 of curve data
    // each, 3 × 12 = 36.
    EXPECT_TRUE(result.out.startsWith(
        QStringLiteral("would import 3 tests, 2 vehicles, 2 employee lines, 36 blob bytes")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("refused 1 rows, changed 0 rows")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("nothing stored (dry run)")));
    for (const char *table : {"Messungen", "Kfz", "Mitarbeiter"})
        EXPECT_EQ(storedRows(workDir(), QString::fromLatin1(table)), 0) << table;
    // The dry run still writes its report even though no rows are stored.
    EXPECT_TRUE(QFile::exists(reportPath()));
    // Then the import itself, and a second one is refused since the tests are there.
    ASSERT_EQ(migrate().exitCode, 0);
    EXPECT_EQ(storedRows(workDir(), QStringLiteral("Messungen")), 3);
    // Exit 1 because Messungen now holds 3 rows, as in the target-with-tests case.
    EXPECT_EQ(migrate().exitCode, 1);
}

TEST_F(ParadoxKovactlTest, UnknownArgumentsAreUsageErrors) {
    // Exit 2 for a malformed command line (no --from-paradox, or no folder after it); exit 1 for a
    // well-formed one whose folder does not exist.
    EXPECT_EQ(kovactl(workDir(), {QStringLiteral("migrate"), QStringLiteral("--dry-run")}).exitCode,
              2);
    EXPECT_EQ(
        kovactl(workDir(), {QStringLiteral("migrate"), QStringLiteral("--from-paradox")}).exitCode,
        2);
    const RunResult missing =
        kovactl(workDir(), {QStringLiteral("migrate"), QStringLiteral("--from-paradox"),
                            dir.filePath("none")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("is not a folder")))
        << missing.err.toStdString();
}

// ---------------------------------------------------------------------------------------------
// Imported tests against the same tests captured from their streams.

TEST_F(ParadoxKovactlTest, ImportedTestsShowAsTheSameTestsCapturedFromTheirStreams) {
    // Capture: the realistic test made into a stream by lanesim, and two short lane tests.
    const QString fixtures = SourceDir() + QStringLiteral("/tests/fixtures/");
    // lanesim turns the fixture's print and curve text into one lane stream on standard output;
    // this run only checks that it succeeds.
    const RunResult made =
        run(QStringLiteral("lanesim"),
            {QStringLiteral("--make-stream"), fixtures + QStringLiteral("realistic-printdata.txt"),
             fixtures + QStringLiteral("realistic-curvedata.txt")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    QByteArray streams = made.out.toLatin1();
    {
        QProcess lanesim; // the stream is binary: read it again as bytes
        lanesim.start(BinDir() + QStringLiteral("/lanesim"),
                      {QStringLiteral("--make-stream"),
                       fixtures + QStringLiteral("realistic-printdata.txt"),
                       fixtures + QStringLiteral("realistic-curvedata.txt")});
        // Its exit code is not checked again; the first run already was.
        lanesim.waitForFinished(60000);
        streams = lanesim.readAllStandardOutput();
    }
    // Appends two short tests for the same registration, each with texts carrying n and one curve
    // byte, so the stream holds three tests in all.
    for (int n = 1; n <= 2; ++n) {
        LaneStream stream;
        stream.syncPattern().section(0x31).text("      " + QByteArray::number(n));
        stream.vehicleBlock("KM  " + QByteArray::number(1000 + n), "  M-AB 1", "HU/AU     065075");
        stream.curve(8, QByteArray(1, char(n))).section(0x00).endOfTest().sync();
        streams += stream.bytes();
    }
    const QString streamFile = dir.filePath(QStringLiteral("lane.bin"));
    WriteFileBytes(streamFile, streams);
    // Importing the combined stream into the captured target must store three tests, each reported
    // with "stored ".
    const RunResult imported = kovactl(capturedDir(), {QStringLiteral("import"), streamFile});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    ASSERT_EQ(imported.out.count(QStringLiteral("stored ")), 3) << imported.out.toStdString();

    // The captured rows, written as the old program kept them.
    std::vector<PxRow> rows;
    std::vector<QString> registrations;
    {
        KovaDatabase captured(capturedDir() + QStringLiteral("/kovadb"));
        QSqlQuery query = captured.prepare(
            QStringLiteral("SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, "
                           "Bearbeitet, AU, Druckdaten, Grafikdaten FROM Messungen ORDER BY Id"));
        captured.exec(query);
        // Copies each captured row back into cells in TestFields order; a null Km becomes an empty
        // cell, and texts become Latin-1 bytes as the old tables keep them.
        while (query.next()) {
            registrations.push_back(query.value(1).toString());
            rows.push_back(
                {PxCell::num(query.value(0).toInt()),
                 PxCell::text(query.value(1).toString().toLatin1()),
                 PxCell::day(query.value(2).toDate()), PxCell::clock(query.value(3).toTime()),
                 PxCell::text(query.value(4).toString().toLatin1()),
                 query.value(5).isNull() ? PxCell{} : PxCell::num(query.value(5).toDouble()),
                 PxCell::text(query.value(6).toString().toLatin1()),
                 PxCell::text(query.value(7).toString().toLatin1()),
                 PxCell::text(query.value(8).toString().toLatin1()),
                 PxCell::text(query.value(9).toByteArray()),
                 PxCell::text(query.value(10).toByteArray())});
        }
    }
    ASSERT_EQ(rows.size(), 3u);
    // Written under names in a different letter case from writeStation's, with empty vehicle and
    // employee tables, so only the tests come from the old folder.
    WriteParadoxTable(oldFolder() + QStringLiteral("/Messungen.db"), TestFields, rows, 1252,
                      QStringLiteral("Messungen.MB"));
    WriteParadoxTable(oldFolder() + QStringLiteral("/Kfz.DB"), {{"Kennzeichen", PxType::Alpha, 20}},
                      {});
    WriteParadoxTable(oldFolder() + QStringLiteral("/Mitarbeiter.DB"),
                      {{"Text", PxType::Alpha, 81}}, {});
    const RunResult result = migrate();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("imported 3 tests, 0 vehicles")))
        << result.out.toStdString();

    // show must print the same in both targets for each Id, which depends on the ORDER BY Id copy
    // giving the imported tests the Ids they had when captured.
    for (int id = 1; id <= 3; ++id) {
        const QStringList show{QStringLiteral("show"), QString::number(id)};
        const RunResult fromStream = kovactl(capturedDir(), show);
        const RunResult fromParadox = kovactl(workDir(), show);
        ASSERT_EQ(fromStream.exitCode, 0) << fromStream.err.toStdString();
        ASSERT_EQ(fromParadox.exitCode, 0) << fromParadox.err.toStdString();
        EXPECT_EQ(fromParadox.out, fromStream.out) << id;
    }
    // The history of the vehicle of the last two tests shows them both.
    const QString registration = registrations.back().trimmed();
    const RunResult history =
        kovactl(workDir(), {QStringLiteral("history"), registration, QStringLiteral("--csv")});
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    const RunResult capturedHistory =
        kovactl(capturedDir(), {QStringLiteral("history"), registration, QStringLiteral("--csv")});
    EXPECT_EQ(history.out, capturedHistory.out);
    // At least three lines of CSV, so the history is not empty and holds more than a single line.
    EXPECT_GE(history.out.count(QLatin1Char('\n')), 3) << history.out.toStdString();
}

} // namespace
