// The journal on a real SQLite file and, when a test server is named, on a real PostgreSQL
// database: every change the program makes is an entry of one intact chain, and every change made
// behind its back (a blob byte, a field, a row or a journal entry changed, deleted or inserted with
// the engine's own tools) is named by the check with its table, key and field.
#include "app/testlistops.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/deletedtests.h"
#include "store/journal.h"
#include "store/journalverify.h"
#include "testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A list as one text, so that a failure shows it readably.
std::string Joined(const QStringList &lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

// One database with the connection the program works through.
struct Station {
    // testDb is declared before database, so it is built first; the initializer of database calls
    // testDb.open() and relies on that order.
    explicit Station(const std::string &driver) : testDb(driver), database(testDb.open()) {}
    TestDatabase testDb;
    std::unique_ptr<KovaDatabase> database;

    // Stores one Messungen row with fixed values: an order number with trailing blanks, and two
    // blobs holding CR LF, a zero byte and high bytes. It returns the Id the engine assigned at
    // posting, as postedKey reports it.
    int32_t addTest(const QString &plate, const QDate &date = QDate(2026, 3, 9)) {
        KovaTable table(*database, MessungenTable());
        table.open();
        table.append();
        table.setField("Kennzeichen", plate);
        table.setField("Datum", date);
        table.setField("Uhrzeit", QTime(14, 5, 33));
        table.setField("AuftragsNr", QStringLiteral("4711    "));
        table.setField("Km", 123456);
        table.setField("HU", QStringLiteral("06.2027"));
        table.setField("AU", QStringLiteral("05.2027"));
        table.setField("Bearbeitet", QStringLiteral("n"));
        // The explicit lengths keep the zero byte and the bytes after it, which a plain C-string
        // constructor would cut off.
        table.setField("Druckdaten", QByteArray("$00\r\n  P K W\r\n\x00\x80\xff\r\n", 20));
        table.setField("Grafikdaten", QByteArray("0A0B\r\n\xc4\xd6\r\n", 10));
        table.post();
        return table.postedKey().toInt();
    }

    // The journal names Kfz rows by their plate ("angelegt Kfz M-AB 123"), so one vehicle row per
    // plate is the key the checks report.
    void addVehicle(const QString &plate) {
        KovaTable kfz(*database, KfzTable());
        kfz.open();
        kfz.append();
        kfz.setField("Kennzeichen", plate);
        kfz.setField("Name", QStringLiteral("Huber"));
        kfz.post();
    }

    // A statement run on a connection of its own, past the program: what another tool does.
    void behindTheBack(const QString &sql, const QVariantList &values = {}) {
        // A second connection from the same TestDatabase, so the statement bypasses the program's
        // KovaDatabase and leaves no journal entry.
        std::unique_ptr<KovaDatabase> other = testDb.open();
        QSqlQuery query(other->connection());
        // With no values the statement is executed directly; the DROP TABLE in the take-over test
        // takes this path. A failed ASSERT only returns from this helper.
        if (values.isEmpty()) {
            // Unprepared: the server prepares no DDL.
            ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
            return;
        }
        // The values are bound positionally to the "?" marks, in list order.
        ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    // With the default 0 the tests expect every entry (eleven in the first test). With a test's Id
    // they expect only that test's own entries.
    std::vector<JournalEntry> entries(int32_t testId = 0) {
        std::vector<JournalEntry> all;
        ReadJournal(*database, {testId, QDate()},
                    [&all](const JournalEntry &entry) { all.push_back(entry); });
        return all;
    }

    // "Art Tabelle Schluessel" of every entry.
    QStringList kinds() {
        QStringList lines;
        for (const JournalEntry &entry : entries())
            lines << entry.Art + QLatin1Char(' ') + entry.Tabelle + QLatin1Char(' ') +
                         entry.Schluessel;
        return lines;
    }

    // One Line() per finding of CheckJournal; an empty list is what the tests treat as an intact
    // journal.
    QStringList findings() {
        QStringList lines;
        for (const JournalFinding &finding : CheckJournal(*database).Findings)
            lines << finding.Line();
        return lines;
    }
};

// Runs once per driver name. The station, and with it testDb.open(), is constructed as a member
// before SetUp decides whether to skip.
class Journal : public testing::TestWithParam<std::string> {
protected:
    Station station{GetParam()};
    // References into the station, so that resetting or reassigning database here replaces the
    // connection the station's helpers use.
    TestDatabase &testDb = station.testDb;
    std::unique_ptr<KovaDatabase> &database = station.database;

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
    }
};

// One instance per entry of TestDrivers, each named by DriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, Journal, testing::ValuesIn(TestDrivers()), DriverName);

TEST_P(Journal, EveryChangeOfTheProgramIsAnEntryOfOneIntactChain) {
    const int32_t id = station.addTest(QStringLiteral("M-AB 123"));
    station.addVehicle(QStringLiteral("M-AB 123"));
    {
        KovaTable table(*database, MessungenTable());
        table.open();
        ASSERT_TRUE(table.findKey(id));
        table.edit();
        table.setField("Km", 123999);
        table.post();
        // Posting the same values again changes nothing and writes nothing.
        table.edit();
        table.post();
    }
    EXPECT_EQ(FileTest(*database, id), FileResult::Filed);
    // A fixed moment shared by the archived delete and by housekeeping, so their outcome does not
    // depend on the clock.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    ASSERT_TRUE(DeleteArchived(*database, id, now));
    EXPECT_EQ(RestoreDeletedTest(*database, id).Id, id);
    // Dated 2 January, before the first test's 9 March. Entry 8 below shows that this is the one
    // test housekeeping deletes.
    const int32_t old = station.addTest(QStringLiteral("HH-X 1"), QDate(2026, 1, 2));
    HousekeepingState state;
    EXPECT_EQ(Housekeeping(*database, 1, state, now).Deleted, 1);
    {
        // A Mitarbeiter row appended and then deleted gets key 1 and yields the last two entries
        // of the list.
        KovaTable lines(*database, MitarbeiterTable());
        lines.open();
        lines.append();
        lines.setField("Text", QStringLiteral("Prüfer Huber"));
        lines.post();
        lines.deleteRow();
    }

    const QString t = QString::number(id);
    // Filing brings the vehicle row up to date with the test, as loading does.
    EXPECT_EQ(Joined(station.kinds()),
              Joined(QStringList{"gespeichert Messungen " + t, "angelegt Kfz M-AB 123",
                                 "geaendert Messungen " + t, "geaendert Kfz M-AB 123",
                                 "abgelegt Messungen " + t, "geloescht Messungen " + t,
                                 "wiederhergestellt Messungen " + t,
                                 "gespeichert Messungen " + QString::number(old),
                                 "geloescht Messungen " + QString::number(old),
                                 "angelegt Mitarbeiter 1", "geloescht Mitarbeiter 1"}));
    // Indices follow the list above: entry 2 is the Km edit (123456 to 123999), and entry 8 is the
    // housekeeping deletion of the older test.
    const std::vector<JournalEntry> all = station.entries();
    EXPECT_EQ(DifferingJournalFields(all[2].Vorher, all[2].Nachher), QStringList{"Km"});
    EXPECT_EQ(all[8].Hinweis, QStringLiteral("Housekeeping"));
    EXPECT_EQ(all[0].Benutzer, JournalUser());
    EXPECT_EQ(all[0].Arbeitsplatz, JournalWorkstation());
    // Each entry is chained to the one before it.
    QByteArray previous = JournalStartHash();
    for (const JournalEntry &entry : all) {
        EXPECT_EQ(entry.Vorgaenger, previous) << entry.Nr;
        EXPECT_EQ(JournalEntryHash(previous, entry), entry.Hash) << entry.Nr;
        previous = entry.Hash;
    }
    EXPECT_EQ(station.findings().join(QLatin1Char('\n')).toStdString(), "");
    // Five of the eleven entries belong to this test: gespeichert, geaendert, abgelegt, geloescht
    // and wiederhergestellt. The Kfz and Mitarbeiter entries and the other test's are not counted.
    EXPECT_EQ(station.entries(id).size(), 5u);
}

// What another tool changes, and the one line the check says about it.
struct Tampering {
    const char *name;
    const char *sql; // %1: the test's Id
    // Bound in order when not empty; when empty the statement runs unprepared.
    QVariantList values;
    const char *finding; // %1: the test's Id
};

TEST_P(Journal, ChangesBehindTheProgramsBackAreNamedWithTableKeyAndField) {
    // The same bytes addTest stores, with a single byte replaced, so only Druckdaten differs from
    // entry 1.
    QByteArray changedBlob("$00\r\n  P K W\r\n\x00\x80\xff\r\n", 20);
    changedBlob[7] = 'X';
    // Entries are numbered in storing order: 1 is the first test, 2 the vehicle row and 3 the
    // second test. Deleting entry 2 therefore leaves a gap before 3 and the Kfz row without an
    // entry. Setting its Hash to its Vorgaenger breaks both entry 2 and entry 3's link.
    const Tampering cases[] = {
        {"blob byte",
         "UPDATE Messungen SET Druckdaten = ? WHERE Id = {id}",
         {changedBlob},
         "Messungen {id} Druckdaten: differs from journal entry 1: changed behind the program's "
         "back"},
        {"verdict field",
         "UPDATE Messungen SET Km = 5 WHERE Id = {id}",
         {},
         "Messungen {id} Km: differs from journal entry 1: changed behind the program's back"},
        {"test deleted",
         "DELETE FROM Messungen WHERE Id = {id}",
         {},
         "Messungen {id}: is missing although journal entry 1 stored it: deleted behind the "
         "program's back"},
        {"test inserted",
         "INSERT INTO Messungen (Id, Kennzeichen, Bearbeitet) VALUES ({new}, 'X', 'n')",
         {},
         "Messungen {new}: has no journal entry: stored behind the program's back"},
        {"vehicle changed",
         "UPDATE Kfz SET Name = 'Meier'",
         {},
         "Kfz M-AB 123 Name: differs from journal entry 2: changed behind the program's back"},
        {"entry deleted",
         "DELETE FROM Journal WHERE Nr = 2",
         {},
         "Journal 2 Nr: entries removed: the chain goes on at entry 3\nKfz M-AB 123: has no "
         "journal entry: stored behind the program's back"},
        {"entry edited",
         "UPDATE Journal SET Hinweis = 'nothing' WHERE Nr = 2",
         {},
         "Journal 2 Hash: entry altered: its content does not give its hash"},
        {"entry hash replaced",
         "UPDATE Journal SET Hash = Vorgaenger WHERE Nr = 2",
         {},
         "Journal 2 Hash: entry altered: its content does not give its hash\nJournal 3 "
         "Vorgaenger: does not follow the entry before it: an entry was inserted, replaced or "
         "rehashed here"},
    };
    for (const Tampering &tampering : cases) {
        SCOPED_TRACE(tampering.name);
        // Each case gets its own station, so every tampering starts from an intact journal, which
        // the next lines assert before changing anything.
        Station fresh(GetParam());
        const int32_t id = fresh.addTest(QStringLiteral("M-AB 123"));
        fresh.addVehicle(QStringLiteral("M-AB 123"));
        fresh.addTest(QStringLiteral("M-AB 124"));
        ASSERT_EQ(fresh.findings().join(QLatin1Char('\n')).toStdString(), "");
        // Fills {id} with the first test's Id and {new} with that Id plus 100; for Id 1, {new}
        // becomes 101, a row the program never stored.
        const auto filled = [id](const char *text) {
            return QString::fromLatin1(text)
                .replace(QStringLiteral("{id}"), QString::number(id))
                .replace(QStringLiteral("{new}"), QString::number(id + 100));
        };
        fresh.behindTheBack(filled(tampering.sql), tampering.values);
        EXPECT_EQ(fresh.findings().join(QLatin1Char('\n')).toStdString(),
                  filled(tampering.finding).toStdString());
    }
}

TEST_P(Journal, ADatabaseMadeBeforeTheJournalIsTakenOverOnceWithProgress) {
    const int32_t first = station.addTest(QStringLiteral("A-1"));
    const int32_t second = station.addTest(QStringLiteral("A-2"));
    station.addVehicle(QStringLiteral("A-1"));
    // The program's connection is closed before Journal is dropped, so the reopening below finds
    // rows without a journal.
    database.reset();
    station.behindTheBack(QStringLiteral("DROP TABLE Journal"));

    std::vector<std::pair<int64_t, int64_t>> told;
    // Records every progress call as (done, total) pairs.
    const TakeOverProgress progress = [&told](int64_t done, int64_t total) {
        told.emplace_back(done, total);
    };
    // Opens a writable connection on the same local folder or server, passing the progress
    // callback; assigning through the reference makes the station's helpers read the new
    // connection.
    const auto reopen = [&] {
        database = testDb.isLocal()
                       ? std::make_unique<KovaDatabase>(testDb.folder(), DatabaseAccess::ReadWrite,
                                                        progress)
                       : std::make_unique<KovaDatabase>(*testDb.server(), DatabaseAccess::ReadWrite,
                                                        progress);
    };
    reopen();
    ASSERT_FALSE(told.empty());
    // Total 3: the two tests and the one vehicle row, counted from 0 to 3.
    EXPECT_EQ(told.front(), std::make_pair(int64_t(0), int64_t(3)));
    EXPECT_EQ(told.back(), std::make_pair(int64_t(3), int64_t(3)));
    EXPECT_EQ(Joined(station.kinds()),
              Joined(QStringList{"uebernommen Messungen " + QString::number(first),
                                 "uebernommen Messungen " + QString::number(second),
                                 "uebernommen Kfz A-1"}));
    EXPECT_EQ(station.findings().join(QLatin1Char('\n')).toStdString(), "");

    // Once: the next opening takes nothing over again.
    told.clear();
    database.reset();
    // With the journal present again, no progress is reported and the entry count stays at 3.
    reopen();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(station.entries().size(), 3u);
}

TEST_P(Journal, AReadOnlyConnectionOpensAndWritesNoEntry) {
    station.addTest(QStringLiteral("A-1"));
    std::unique_ptr<KovaDatabase> reader =
        testDb.isLocal()
            ? std::make_unique<KovaDatabase>(testDb.folder(), DatabaseAccess::ReadOnly)
            : std::make_unique<KovaDatabase>(*testDb.server(), DatabaseAccess::ReadOnly);
    // A read-only connection is not journaled, yet CheckJournal can still read the one entry the
    // writable station made.
    EXPECT_FALSE(reader->journaled());
    EXPECT_EQ(CheckJournal(*reader).Entries, 1);
    KovaTable table(*reader, MessungenTable());
    table.open();
    table.edit();
    table.setField("Km", 1);
    EXPECT_THROW(table.post(), KovaError);
    // Counted through the station's writable connection: the refused post added no entry.
    EXPECT_EQ(station.entries().size(), 1u);
}

TEST_P(Journal, AVerificationCodeSaysWhetherItsTestIsUnchanged) {
    const int32_t id = station.addTest(QStringLiteral("M-AB 123"));
    const int32_t other = station.addTest(QStringLiteral("M-AB 124"));
    const QString code = TestVerificationCode(*database, id);
    EXPECT_TRUE(code.startsWith(QString::number(id) + QLatin1Char('-'))) << code.toStdString();
    // The Id, a dash and nine more characters; for Id 7 the code has 11 characters.
    EXPECT_EQ(code.size(), QString::number(id).size() + 10);
    EXPECT_NE(code, TestVerificationCode(*database, other));

    // Lower-cased input is still accepted as the same code.
    CodeCheck check = CheckVerificationCode(*database, code.toLower());
    EXPECT_EQ(check.Result, CodeCheck::Outcome::Unchanged);
    EXPECT_EQ(check.Kennzeichen, QStringLiteral("M-AB 123"));
    // Filing does not change what the code stands for.
    EXPECT_EQ(FileTest(*database, id), FileResult::Filed);
    EXPECT_EQ(TestVerificationCode(*database, id), code);
    EXPECT_EQ(CheckVerificationCode(*database, code).Result, CodeCheck::Outcome::Unchanged);

    // Another test's Id with this code's letters, or letters of no entry: no test has it.
    EXPECT_EQ(CheckVerificationCode(*database, QString::number(other) + code.mid(code.indexOf('-')))
                  .Result,
              CodeCheck::Outcome::Unknown);
    // A text without an Id and a dash is not a code at all and throws, rather than reporting
    // Unknown.
    EXPECT_THROW(CheckVerificationCode(*database, QStringLiteral("ABC")), KovaError);

    // A change past the program: Fields names it, and JournaledFields stays empty because no entry
    // recorded it.
    station.behindTheBack(QStringLiteral("UPDATE Messungen SET Grafikdaten = ? WHERE Id = ?"),
                          {QByteArray("0A0C\r\n"), id});
    check = CheckVerificationCode(*database, code);
    EXPECT_EQ(check.Result, CodeCheck::Outcome::Changed);
    EXPECT_EQ(check.Fields, QStringList{"Grafikdaten"});
    EXPECT_TRUE(check.JournaledFields.isEmpty());

    // A change through the program: named as such; the test's new content has a new code.
    const QString otherCode = TestVerificationCode(*database, other);
    {
        KovaTable table(*database, MessungenTable());
        table.open();
        ASSERT_TRUE(table.findKey(other));
        table.edit();
        table.setField("Kennzeichen", QStringLiteral("M-AB 125"));
        table.post();
    }
    check = CheckVerificationCode(*database, otherCode);
    EXPECT_EQ(check.Result, CodeCheck::Outcome::Changed);
    // A change through the program is reported in JournaledFields, because its entry exists.
    EXPECT_EQ(check.JournaledFields, QStringList{"Kennzeichen"});
    const QString newCode = TestVerificationCode(*database, other);
    EXPECT_NE(newCode, otherCode);
    EXPECT_EQ(CheckVerificationCode(*database, newCode).Result, CodeCheck::Outcome::Unchanged);
}

} // namespace
