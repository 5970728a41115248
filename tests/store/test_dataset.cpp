// Live tables and queries on a real SQLite file and, when a test server is named, on a real
// PostgreSQL database: filters, key searches, posting, deleting, bound parameters, empty fields and
// the engine's own error texts.
#include "base/error.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/testlists.h"
#include "testdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The fixture is templated on its gtest base so the same helpers serve both the per-driver and the
// SQLite-only suites. Members are built in declaration order: testDb first, then the database
// opened from it, then the two tables bound to that database. Reordering them would bind the
// tables to a database that does not yet exist.
template <typename Base> class DatasetFixture : public Base {
protected:
    explicit DatasetFixture(const std::string &driver) : testDb(driver) {}

    TestDatabase testDb;
    std::unique_ptr<KovaDatabase> database = testDb.open();
    KovaTable messungen{*database, MessungenTable()};
    KovaTable kfz{*database, KfzTable()};

    // The skip comes before the tables are opened, so a driver whose test database is unavailable
    // never touches them.
    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        messungen.open();
        kfz.open();
    }

    // Appends, fills and posts a test. It then reads the Id of the row just posted, because post
    // leaves the new row current. Field names match regardless of case throughout.
    int32_t addTest(const QString &kennzeichen, const QString &bearbeitet) {
        messungen.append();
        messungen.setField(QStringLiteral("kennzeichen"), kennzeichen);
        messungen.setField(QStringLiteral("BEARBEITET"), bearbeitet);
        messungen.post();
        return messungen.fieldInt(QStringLiteral("id"));
    }

    // Without a name argument, the Name field is set to a null QString.
    void addVehicle(const QString &kennzeichen, const QString &name = QString()) {
        kfz.append();
        kfz.setField(QStringLiteral("Kennzeichen"), kennzeichen);
        kfz.setField(QStringLiteral("Name"), name);
        kfz.post();
    }

    // Ids met walking the table from first to eof, or backwards from last to bof.
    std::vector<int32_t> walk(KovaTable &table, bool forward = true) {
        // The loop stops on eof going forward or bof going back, so the cursor is left past the
        // end the walk came from.
        std::vector<int32_t> ids;
        if (forward)
            table.first();
        else
            table.last();
        while (!(forward ? table.eof() : table.bof())) {
            ids.push_back(table.fieldInt(QStringLiteral("Id")));
            if (forward)
                table.next();
            else
                table.prior();
        }
        return ids;
    }
};

// Runs on every driver.
class DatasetTest : public DatasetFixture<testing::TestWithParam<std::string>> {
protected:
    // GetParam can be called this early because TestWithParam supplies the parameter before the
    // fixture is constructed.
    DatasetTest() : DatasetFixture(GetParam()) {}
};

// Creates one copy of every DatasetTest per driver from TestDrivers, named by DriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, DatasetTest, testing::ValuesIn(TestDrivers()), DriverName);

// What only the local file shows: its settings, its locks, its size limit.
class LocalDatasetTest : public DatasetFixture<testing::Test> {
protected:
    // Always SQLite, since these tests inspect the local file directly.
    LocalDatasetTest() : DatasetFixture("SQLite") {}
};

TEST_P(DatasetTest, PostedRowIsCurrentWithItsIdAndExactValues) {
    // The length is passed explicitly; built from the literal alone, the QByteArray would stop at
    // the embedded NUL and lose the last bytes.
    QByteArray blob("line 1\r\n\x00\x80\xff\xc4\r\n", 14);
    messungen.append();
    messungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    messungen.setField(QStringLiteral("Datum"), QDate(2026, 12, 15));
    // The time carries milliseconds, while the raw check below expects the stored value with whole
    // seconds only.
    messungen.setField(QStringLiteral("Uhrzeit"), QTime(14, 5, 33, 250));
    // Km is given as text with a decimal comma. It reads back as the double 1234.5 and as the same
    // text it was given.
    messungen.setField(QStringLiteral("km"), QStringLiteral("1234,5"));
    messungen.setField(QStringLiteral("Druckdaten"), blob);
    messungen.post();
    const int32_t first = messungen.fieldInt(QStringLiteral("ID"));
    EXPECT_GT(first, 0);
    // Ids are handed out consecutively, so the next posted test gets the first Id plus one.
    EXPECT_EQ(addTest(QStringLiteral("B"), QStringLiteral("n")), first + 1);

    ASSERT_TRUE(messungen.findKey(first));
    EXPECT_EQ(messungen.fieldText(QStringLiteral("Kennzeichen")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRST")); // cut to the field's 20 characters
    EXPECT_EQ(messungen.fieldDate(QStringLiteral("Datum")), QDate(2026, 12, 15));
    EXPECT_EQ(messungen.fieldDouble(QStringLiteral("KM")), 1234.5);
    EXPECT_EQ(messungen.fieldText(QStringLiteral("Km")), QStringLiteral("1234,5"));
    EXPECT_EQ(messungen.fieldBytes(QStringLiteral("Druckdaten")), blob);

    if (!testDb.isLocal())
        return;
    // RawSqlite opens the file itself, bypassing KovaTable, so these checks see what was actually
    // stored: an ISO date, a time without milliseconds, and the blob byte for byte.
    RawSqlite raw(database->filePath());
    const QString where = QStringLiteral(" FROM Messungen WHERE Id = %1").arg(first);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Datum") + where).toString(), "2026-12-15");
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Uhrzeit") + where).toString(), "14:05:33");
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Druckdaten") + where).toByteArray(), blob);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    // Together with synchronous FULL, this checks the journal mode the database connection sets on
    // the file.
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
}

// A null field reads as empty text and as zero through both accessors, whatever its column type. A
// field name the table does not have throws instead of reading empty.
TEST_P(DatasetTest, EmptyFieldsReadAsEmptyTextOrZero) {
    addTest(QStringLiteral("A"), QStringLiteral("n"));
    for (const char *field : {"Km", "HU", "Datum", "Druckdaten", "AuftragsNr"}) {
        EXPECT_EQ(messungen.fieldText(QString::fromLatin1(field)), QString()) << field;
        EXPECT_EQ(messungen.fieldInt(QString::fromLatin1(field)), 0) << field;
    }
    EXPECT_TRUE(messungen.fieldIsNull(QStringLiteral("Km")));
    EXPECT_THROW(messungen.fieldText(QStringLiteral("Mileage")), KovaError);
}

TEST_P(DatasetTest, FilterShowsOnlyMatchingRows) {
    // The marks alternate, so a filter on the unprocessed mark leaves only a and c visible.
    const int32_t a = addTest(QStringLiteral("A"), QStringLiteral("n"));
    const int32_t b = addTest(QStringLiteral("B"), QStringLiteral("j"));
    const int32_t c = addTest(QStringLiteral("C"), QStringLiteral("n"));
    const int32_t d = addTest(QStringLiteral("D"), QStringLiteral("j"));
    messungen.setFilter(UnprocessedFilter);
    messungen.setFiltered(true);
    EXPECT_EQ(walk(messungen), (std::vector<int32_t>{a, c}));
    EXPECT_EQ(walk(messungen, false), (std::vector<int32_t>{c, a}));
    messungen.last();
    EXPECT_EQ(messungen.fieldInt(QStringLiteral("Id")), c);

    // A hidden row is not found, and the position stays.
    EXPECT_FALSE(messungen.findKey(b));
    EXPECT_EQ(messungen.fieldInt(QStringLiteral("Id")), c);

    // Filing the current test: it leaves the view at once, the cursor goes to a neighbour.
    messungen.edit();
    messungen.setField(QStringLiteral("Bearbeitet"), QStringLiteral("j"));
    messungen.post();
    // c was the last visible row, so once it leaves the view the cursor falls back to the row
    // before it.
    EXPECT_EQ(messungen.fieldInt(QStringLiteral("Id")), a);
    EXPECT_EQ(walk(messungen), (std::vector<int32_t>{a}));

    // Turning the filter off brings back b and d, and c is now shown as filed.
    messungen.setFiltered(false);
    EXPECT_EQ(walk(messungen), (std::vector<int32_t>{a, b, c, d}));
    EXPECT_EQ(walk(messungen, false), (std::vector<int32_t>{d, c, b, a}));
    EXPECT_TRUE(messungen.findKey(b));
    EXPECT_EQ(messungen.fieldText(QStringLiteral("Kennzeichen")), QStringLiteral("B"));
}

TEST_P(DatasetTest, EmptyOrFilteredAwayTableReadsEmpty) {
    // No test writes to this table, so it is empty. Reads on it return zero or empty text, but
    // edit and deleteRow throw because there is no row to act on.
    KovaTable mitarbeiter(*database, MitarbeiterTable());
    mitarbeiter.open();
    EXPECT_TRUE(mitarbeiter.isEmpty());
    EXPECT_TRUE(mitarbeiter.eof());
    EXPECT_EQ(mitarbeiter.fieldInt(QStringLiteral("Id")), 0);
    EXPECT_EQ(mitarbeiter.fieldText(QStringLiteral("Text")), QString());
    EXPECT_THROW(mitarbeiter.edit(), KovaError);
    EXPECT_THROW(mitarbeiter.deleteRow(), KovaError);

    addTest(QStringLiteral("A"), QStringLiteral("j"));
    // The only row is marked j, so this filter hides everything and the table then reads exactly
    // like an empty one.
    messungen.setFilter(QStringLiteral("Bearbeitet='n'"));
    messungen.setFiltered(true);
    messungen.last();
    EXPECT_TRUE(messungen.isEmpty());
    EXPECT_EQ(messungen.fieldInt(QStringLiteral("Id")), 0);
    EXPECT_EQ(messungen.fieldText(QStringLiteral("Kennzeichen")), QString());
}

// Filters are parsed, not pasted into SQL. The accepted form is a known field, an equals sign and
// a quoted value with doubled inner quotes, with blanks and case ignored. OR clauses, unquoted
// values, trailing statements, unknown fields and the blob field are all refused.
TEST_P(DatasetTest, FilterTextIsParsedNeverPasted) {
    addTest(QStringLiteral("O'Brien"), QStringLiteral("n"));
    addTest(QStringLiteral("X"), QStringLiteral("n"));
    struct Case {
        const char *filter;
        int visible; // -1: refused
    };
    const Case cases[] = {
        {"Bearbeitet='n'", 2},         {"  bearbeitet = 'n' ", 2},
        {"Kennzeichen='O''Brien'", 1}, {"Kennzeichen='O''Brien' OR 1=1", -1},
        {"Bearbeitet=n", -1},          {"Bearbeitet='n'; DELETE FROM Messungen", -1},
        {"Unknown='n'", -1},           {"Druckdaten='x'", -1},
    };
    for (const Case &c : cases) {
        // Each case starts from a cleared filter with filtering on, so a refused filter is met
        // from the same state every time.
        messungen.setFilter(QString());
        messungen.setFiltered(true);
        if (c.visible < 0) {
            // A refused filter throws from setFilter itself, before any walk.
            EXPECT_THROW(messungen.setFilter(QString::fromLatin1(c.filter)), KovaError) << c.filter;
            continue;
        }
        messungen.setFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(int(walk(messungen).size()), c.visible) << c.filter;
    }
    messungen.setFiltered(false);
    // Neither the accepted nor the refused filters changed any row.
    EXPECT_EQ(walk(messungen).size(), 2u);
}

TEST_P(DatasetTest, FindKeyAndNearestKeyOnVehicles) {
    for (const char *plate : {"B-XY 9", "M-AB 1", "M-AC 2", "S-Q 5"})
        addVehicle(QString::fromLatin1(plate));
    kfz.first();
    // A failed findKey leaves the cursor where it was, on the first row.
    EXPECT_FALSE(kfz.findKey(QStringLiteral("HH-ZZ 1")));
    EXPECT_EQ(kfz.fieldText(QStringLiteral("Kennzeichen")), QStringLiteral("B-XY 9"));

    struct Case {
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {
        {"", "B-XY 9"},       {"M", "M-AB 1"}, {"M-AC", "M-AC 2"},
        {"M-AB 1", "M-AB 1"}, {"N", "S-Q 5"},  {"Z", "S-Q 5"}, // past the last key: the last row
    };
    for (const Case &c : cases) {
        // findNearest moves to the first key not below the typed text in key order. An empty text
        // goes to the first row, and N lands on S-Q 5 because N sorts after M-AC 2.
        kfz.findNearest(QString::fromLatin1(c.typed));
        EXPECT_EQ(kfz.fieldText(QStringLiteral("Kennzeichen")), QString::fromLatin1(c.expected))
            << c.typed;
    }
    // One vehicle row per registration.
    kfz.append();
    kfz.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-AB 1"));
    try {
        kfz.post();
        FAIL() << "a second row for the same registration was stored";
    } catch (const KovaError &error) {
        // Only the word unique is looked for, without regard to case, so the check does not depend
        // on the exact wording of the engine's message.
        EXPECT_TRUE(error.text().contains(QStringLiteral("unique"), Qt::CaseInsensitive))
            << error.what();
    }
    // A failed post leaves the pending row in Insert state. cancel discards it so the fixture's
    // table is not left mid-insert.
    EXPECT_EQ(kfz.state(), KovaTable::State::Insert);
    kfz.cancel();
}

// A vehicle that another workstation stored between a failed lookup and the append: the append
// keeps that row and positions on it.
TEST_P(DatasetTest, AppendUnlessKeyExistsKeepsTheStoredRow) {
    addVehicle(QStringLiteral("M-AB 1"), QStringLiteral("First"));
    // A second table object on the same database, so its append cannot see the row just posted
    // through kfz.
    KovaTable other(*database, KfzTable());
    other.open();
    other.append();
    other.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-AB 1"));
    other.setField(QStringLiteral("Name"), QStringLiteral("Second"));
    // When the key is already stored, postUnlessKeyExists returns false, goes back to Browse on
    // the stored row and leaves the earlier Name untouched.
    EXPECT_FALSE(other.postUnlessKeyExists());
    EXPECT_EQ(other.state(), KovaTable::State::Browse);
    EXPECT_EQ(other.fieldText(QStringLiteral("Name")), QStringLiteral("First"));

    other.append();
    other.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-AB 2"));
    other.setField(QStringLiteral("Name"), QStringLiteral("New"));
    // When the key is new, the row is posted as usual and stays current.
    EXPECT_TRUE(other.postUnlessKeyExists());
    EXPECT_EQ(other.fieldText(QStringLiteral("Kennzeichen")), QStringLiteral("M-AB 2"));
    std::vector<QString> keys;
    // The walk goes through kfz, the first table object, which must see the row the other object
    // inserted.
    for (kfz.first(); !kfz.eof(); kfz.next())
        keys.push_back(kfz.fieldText(QStringLiteral("Kennzeichen")));
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("M-AB 1"), QStringLiteral("M-AB 2")}));
    // A table keyed by an auto-increment Id has no key of its own to keep.
    messungen.append();
    // The refusal comes at the call itself; cancel afterwards clears the pending append.
    EXPECT_THROW(messungen.postUnlessKeyExists(), KovaError);
    messungen.cancel();
}

TEST_P(DatasetTest, DeletingMovesToANeighbour) {
    const int32_t a = addTest(QStringLiteral("A"), QStringLiteral("n"));
    const int32_t b = addTest(QStringLiteral("B"), QStringLiteral("n"));
    const int32_t c = addTest(QStringLiteral("C"), QStringLiteral("n"));
    struct Step {
        int32_t deleted;
        int32_t currentAfter; // 0: empty table
    };
    // Deleting the middle row moves the cursor to the next row. Deleting the row that is then last
    // moves it back to the previous one. Deleting the only row leaves an empty table whose Id
    // reads 0.
    for (const Step &step : {Step{b, c}, Step{c, a}, Step{a, 0}}) {
        ASSERT_TRUE(messungen.findKey(step.deleted));
        messungen.deleteRow();
        EXPECT_EQ(messungen.fieldInt(QStringLiteral("Id")), step.currentAfter);
        EXPECT_FALSE(messungen.findKey(step.deleted));
    }
    EXPECT_TRUE(messungen.isEmpty());
}

TEST_P(DatasetTest, MovingWhileEditingPostsTheEdit) {
    const int32_t a = addTest(QStringLiteral("A"), QStringLiteral("n"));
    addTest(QStringLiteral("B"), QStringLiteral("n"));
    ASSERT_TRUE(messungen.findKey(a));
    messungen.edit();
    messungen.setField(QStringLiteral("AuftragsNr"), QStringLiteral("4711"));
    // Moving off a row that is being edited posts the edit implicitly, and the table returns to
    // browsing.
    messungen.next();
    ASSERT_TRUE(messungen.findKey(a));
    EXPECT_EQ(messungen.fieldText(QStringLiteral("AuftragsNr")), QStringLiteral("4711"));
    EXPECT_THROW(messungen.setField(QStringLiteral("AuftragsNr"), QStringLiteral("1")),
                 KovaError); // not in edit mode
}

// Unlike the Km of Messungen, which accepted 1234,5 above, this Km accepts only whole numbers
// given as text. A decimal comma or dot is refused, a negative number is accepted, and blank text
// stores an empty field.
TEST_P(DatasetTest, NumbersGivenAsTextAreConvertedOrRefused) {
    addVehicle(QStringLiteral("M-AB 1"));
    kfz.edit();
    struct Case {
        const char *field;
        const char *text;
        bool accepted;
        double stored; // when accepted; NaN: empty field
    };
    // NaN marks the cases that expect an empty field. They are checked with isnan because NaN
    // never compares equal, not even to itself.
    const double empty = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"Km", "123456", true, 123456}, {"Km", " ", true, empty}, {"Km", "123,5", false, 0},
        {"Km", "12.345", false, 0},     {"Km", "abc", false, 0},  {"Km", "-7", true, -7},
    };
    for (const Case &c : cases) {
        const QString field = QString::fromLatin1(c.field);
        if (!c.accepted) {
            try {
                kfz.setField(field, QString::fromLatin1(c.text));
                ADD_FAILURE() << c.text << " was accepted";
            } catch (const KovaError &error) {
                // The refusal must quote the rejected text, so the user can see which input was
                // wrong.
                EXPECT_TRUE(error.text().contains(QString::fromLatin1(c.text))) << error.what();
            }
            continue;
        }
        kfz.setField(field, QString::fromLatin1(c.text));
        // Each accepted value is posted and checked, and editing starts again so the next case
        // finds the row in edit mode.
        kfz.post();
        if (std::isnan(c.stored))
            EXPECT_TRUE(kfz.fieldIsNull(field)) << c.text;
        else
            EXPECT_EQ(kfz.fieldDouble(field), c.stored) << c.text;
        kfz.edit();
    }
    kfz.cancel();
}

TEST_P(DatasetTest, QueryParametersCarryQuotesAsData) {
    const QString hostile = QStringLiteral("X');DROP TABLE Kfz--"); // the field's 20 characters
    addVehicle(hostile, QStringLiteral("Mustermann"));
    addVehicle(QStringLiteral("M-AB 1"), QStringLiteral("Other"));
    // Of the two tests on the quoted plate, only this one is filed. The plate without a vehicle
    // row is filed too but must stay out of the archive.
    const int32_t filed = addTest(hostile, QStringLiteral("j"));
    addTest(hostile, QStringLiteral("n"));
    addTest(QStringLiteral("NO-ROW 1"), QStringLiteral("j")); // no vehicle: not in the archive

    KovaQuery query(*database);
    // Both values are bound, so the plate's quote, parenthesis and semicolon stay data. The
    // archive query then returns exactly the filed test joined to its vehicle's name.
    query.setSql(ArchiveSql(true));
    query.bindValue(QStringLiteral(":Bearbeitet"), FiledMark);
    query.bindValue(QStringLiteral(":Kennzeichen"), hostile);
    query.open();
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(query.fieldInt(QStringLiteral("id")), filed);
    EXPECT_EQ(query.fieldText(QStringLiteral("NAME")), QStringLiteral("Mustermann"));
    query.next();
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.fieldText(QStringLiteral("Name")), QString()); // past the end reads empty

    // The same query object is reused: setSql replaces the statement, and the new binding applies
    // to it.
    query.setSql(QStringLiteral("SELECT Name FROM Kfz WHERE Kennzeichen = :k"));
    query.bindValue(QStringLiteral(":k"), QStringLiteral("nobody"));
    query.open();
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.fieldText(QStringLiteral("Name")), QString());

    query.setSql(
        QStringLiteral("DELETE FROM Messungen WHERE Bearbeitet = :b AND Kennzeichen = :k"));
    query.bindValue(QStringLiteral(":b"), QStringLiteral("n"));
    query.bindValue(QStringLiteral(":k"), hostile);
    // execSql returns the number of affected rows. Only the unfiled test with that plate matches,
    // so it is 1.
    EXPECT_EQ(query.execSql(), 1);
    // The vehicle row can still be found, so the table it lives in is still there.
    EXPECT_TRUE(kfz.findKey(hostile));
}

TEST_F(LocalDatasetTest, RowsSurviveReopeningAndMissingTablesAreCreated) {
    const int32_t id = addTest(QStringLiteral("KEEP 1"), QStringLiteral("n"));
    // Both tables are closed first, so the fixture holds no open reads while the raw connection
    // drops one of them.
    messungen.close();
    kfz.close();
    {
        RawSqlite raw(database->filePath());
        raw.run(QStringLiteral("DROP TABLE Kfz"));
    }
    // The old connection is released before the new one opens. Opening again must keep the stored
    // test and recreate the dropped table, empty.
    database.reset();
    database = testDb.open();
    KovaTable again(*database, MessungenTable());
    again.open();
    ASSERT_TRUE(again.findKey(id));
    EXPECT_EQ(again.fieldText(QStringLiteral("Kennzeichen")), QStringLiteral("KEEP 1"));
    KovaTable vehicles(*database, KfzTable());
    vehicles.open();
    EXPECT_TRUE(vehicles.isEmpty());
}

// The engine's own texts reach the caller.
TEST_F(LocalDatasetTest, LockedDatabaseReportsTheEngineText) {
    RawSqlite other(database->filePath());
    // BEGIN IMMEDIATE on a second connection takes the write lock and holds it until the rollback
    // below.
    other.run(QStringLiteral("BEGIN IMMEDIATE"));
    messungen.append();
    messungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("A"));
    try {
        messungen.post();
        FAIL() << "posting into a locked database succeeded";
    } catch (const KovaError &error) {
        // The text is the file path followed by the engine's own message.
        EXPECT_EQ(error.text(), database->filePath() + QStringLiteral(": database is locked"));
    }
    other.run(QStringLiteral("ROLLBACK"));
    messungen.post(); // the row is still pending and goes in once the lock is gone
    EXPECT_GT(messungen.fieldInt(QStringLiteral("Id")), 0);
}

TEST_F(LocalDatasetTest, FullDatabaseReportsTheEngineText) {
    {
        // The inner scope ends the raw QSqlQuery before the table posts. Twenty pages leave far
        // less room than the 256 KiB blob needs.
        QSqlQuery limit(database->connection());
        ASSERT_TRUE(limit.exec(QStringLiteral("PRAGMA max_page_count = 20")));
    }
    messungen.append();
    messungen.setField(QStringLiteral("Druckdaten"), QByteArray(256 * 1024, 'x'));
    try {
        messungen.post();
        FAIL() << "a row larger than the database could hold was stored";
    } catch (const KovaError &error) {
        EXPECT_EQ(error.text(),
                  database->filePath() + QStringLiteral(": database or disk is full"));
    }
}

// A server that cannot be reached: the client library's own text, after the connection it tried.
TEST(DatabaseOpen, UnreachableServerFailsWithTheClientText) {
    // Skipped only when Qt has no PostgreSQL driver. No server is needed, since the point is that
    // none answers.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "the PostgreSQL driver of Qt SQL is not installed";
    QTemporaryDir dir; // a socket folder without a server
    ServerConnection server;
    // The PostgreSQL client library treats a host that starts with a slash as a socket folder. The
    // socket it tried, named .s.PGSQL and the port, then shows up in its message.
    server.host = dir.path();
    server.port = 5999;
    server.database = QStringLiteral("kova");
    server.user = QStringLiteral("lane1");
    try {
        KovaDatabase database(server);
        FAIL() << "a server that does not run was opened";
    } catch (const KovaError &error) {
        // The prefix names the driver, the database, the host and port, and the user, followed by
        // a colon and the client's text.
        EXPECT_TRUE(error.text().startsWith(
            QStringLiteral("POSTGRESQL kova on %1:5999 as lane1: ").arg(dir.path())))
            << error.what();
        EXPECT_TRUE(error.text().contains(QStringLiteral(".s.PGSQL.5999"))) << error.what();
    }
}

TEST(DatabaseOpen, UnusableFolderOrFileFails) {
    QTemporaryDir dir;
    // A regular file where the alias folder should be.
    const QString notAFolder = dir.filePath(QStringLiteral("kovadb"));
    // Opening the file for writing creates it empty, so that path is a regular file.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    EXPECT_THROW(KovaDatabase{notAFolder}, KovaError);
    // A folder where the database file should be: the engine cannot open it.
    const QString folder = dir.filePath(QStringLiteral("alias"));
    // mkpath creates a folder under the database file's own name, so the engine is given a folder
    // to open as a file.
    QDir().mkpath(folder + QLatin1Char('/') + KovaDatabase::LocalFileName);
    try {
        KovaDatabase database(folder);
        FAIL() << "a folder was opened as the database file";
    } catch (const KovaError &error) {
        EXPECT_EQ(error.text(), folder + QLatin1Char('/') + KovaDatabase::LocalFileName +
                                    QStringLiteral(": unable to open database file"));
    }
}

} // namespace
