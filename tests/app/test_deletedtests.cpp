// Deleted tests on a real SQLite file and, when a test server is named, on a real PostgreSQL
// database: deleting moves a test with every field into the deleted tests, restoring moves it back
// to its list under its Id, the housekeeping purges them after 30 days, and a copy of the database
// keeps them.
#include "app/testlistops.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/deletedtests.h"
#include "store/fieldvalue.h"
#include "store/migration.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Every field of a row as a text that means the same on both drivers; none when there is no row.
std::optional<QStringList> RowOf(KovaDatabase &database, const TableDef &table, int32_t id) {
    KovaTable rows(database, table);
    rows.open();
    if (!rows.findKey(id))
        return std::nullopt;
    QStringList fields;
    for (const FieldDef &field : table.fields) {
        const QVariant value = rows.fieldValue(field.name);
        switch (field.kind) {
        case FieldKind::Blob:
            fields << QString::fromLatin1(ValueAsBytes(value).toHex());
            break;
        case FieldKind::Date:
            fields << ValueAsDate(value).toString(Qt::ISODate);
            break;
        case FieldKind::Time:
            fields << ValueAsTime(value).toString(Qt::ISODate);
            break;
        default:
            fields << ValueAsText(value);
        }
    }
    return fields;
}

class DeletedTests : public testing::TestWithParam<std::string> {
protected:
    TestDatabase testDb{GetParam()};
    std::unique_ptr<KovaDatabase> database = testDb.open();

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
    }

    // A test with every field filled; blobs with CR LF, a zero byte and high bytes.
    int32_t addTest(const QString &plate, const QString &bearbeitet,
                    const QDate &date = QDate(2026, 3, 9)) {
        KovaTable table(*database, MessungenTable());
        table.open();
        table.append();
        table.setField("Kennzeichen", plate);
        table.setField("Datum", date);
        table.setField("Uhrzeit", QTime(14, 5, 33));
        table.setField("AuftragsNr", QStringLiteral("4711    "));
        table.setField("Km", 123456.5);
        table.setField("HU", QStringLiteral("06.2027"));
        table.setField("AU", QStringLiteral("05.2027"));
        table.setField("Bearbeitet", bearbeitet);
        table.setField("Druckdaten", QByteArray("$00\r\n  P K W\r\n\x00\x80\xff\r\n", 20));
        table.setField("Grafikdaten", QByteArray("0A0B\r\n\xc4\xd6\r\n", 10));
        table.post();
        return table.postedKey().toInt();
    }
    std::optional<QStringList> test(int32_t id) { return RowOf(*database, MessungenTable(), id); }
    std::optional<QStringList> deleted(int32_t id) {
        return RowOf(*database, GeloeschteTestsTable(), id);
    }
    std::vector<int32_t> deletedIds() {
        std::vector<int32_t> ids;
        for (const DeletedTestRow &row : ListDeletedTests(*database))
            ids.push_back(row.Id);
        return ids;
    }
};

INSTANTIATE_TEST_SUITE_P(Drivers, DeletedTests, testing::ValuesIn(TestDrivers()), DriverName);

} // namespace

TEST_P(DeletedTests, DeletingAndRestoringKeepEveryFieldAndTheList) {
    using Delete = bool (*)(KovaDatabase &, int32_t, const QDateTime &);
    struct Case {
        const char *name;
        const char *bearbeitet;
        Delete remove;
    } cases[] = {
        {"unprocessed, from its list", "n", &DeleteUnprocessed},
        {"filed, from the archive", "j", &DeleteArchived},
        {"unprocessed, from the archive's delete", "n", &DeleteArchived},
    };
    const QDateTime at(QDate(2026, 3, 10), QTime(11, 12, 13));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t other = addTest("OTHER", c.bearbeitet);
        const int32_t id = addTest("M-AB 123", c.bearbeitet);
        const std::optional<QStringList> before = test(id);
        ASSERT_TRUE(before);

        ASSERT_TRUE(c.remove(*database, id, at));
        EXPECT_FALSE(test(id));
        const std::optional<QStringList> moved = deleted(id);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->mid(0, before->size()), *before);
        EXPECT_EQ(moved->mid(before->size()), (QStringList{"2026-03-10", "11:12:13"}));
        const std::vector<DeletedTestRow> listed = ListDeletedTests(*database);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].Id, id);
        EXPECT_EQ(listed[0].Kennzeichen, QStringLiteral("M-AB 123"));
        EXPECT_EQ(listed[0].AuftragsNr, QStringLiteral("4711    "));
        EXPECT_EQ(listed[0].Bearbeitet, QLatin1String(c.bearbeitet));
        EXPECT_EQ(listed[0].GeloeschtDatum, at.date());
        EXPECT_EQ(listed[0].GeloeschtUhrzeit, at.time());

        const RestoredTest restored = RestoreDeletedTest(*database, id);
        EXPECT_EQ(restored.Id, id);
        EXPECT_EQ(restored.Bearbeitet, QLatin1String(c.bearbeitet));
        EXPECT_EQ(restored.Kennzeichen, QStringLiteral("M-AB 123"));
        EXPECT_EQ(restored.Datum, QDate(2026, 3, 9));
        EXPECT_EQ(restored.Uhrzeit, QTime(14, 5, 33));
        EXPECT_EQ(test(id), before);
        EXPECT_FALSE(deleted(id));
        EXPECT_TRUE(test(other)); // nothing else moved
        EXPECT_TRUE(deletedIds().empty());
    }
}

TEST_P(DeletedTests, WhatIsNotThereIsNeitherDeletedNorRestored) {
    const int32_t filed = addTest("F-1", "j");
    // The unprocessed list's delete does not reach a filed test.
    EXPECT_FALSE(DeleteUnprocessed(*database, filed, QDateTime::currentDateTime()));
    EXPECT_TRUE(test(filed));
    EXPECT_FALSE(DeleteArchived(*database, filed + 100, QDateTime::currentDateTime()));
    EXPECT_EQ(RestoreDeletedTest(*database, filed).Id, 0); // not deleted
    EXPECT_EQ(RestoreDeletedTest(*database, filed + 100).Id, 0);

    ASSERT_TRUE(DeleteArchived(*database, filed, QDateTime::currentDateTime()));
    EXPECT_FALSE(DeleteArchived(*database, filed, QDateTime::currentDateTime())); // gone already
    EXPECT_EQ(RestoreDeletedTest(*database, filed).Id, filed);
    EXPECT_EQ(RestoreDeletedTest(*database, filed).Id, 0); // restored already
    EXPECT_TRUE(test(filed));
}

TEST_P(DeletedTests, HousekeepingPurgesDeletedTestsAfterThirtyDays) {
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    struct Deleted {
        QDateTime at;
        bool kept;
    } deletions[] = {
        {now, true},
        {QDateTime(QDate(2026, 2, 8), QTime(0, 0)), true},    // 30 days before today
        {QDateTime(QDate(2026, 2, 7), QTime(23, 59)), false}, // 31 days
        {QDateTime(QDate(2025, 12, 24), QTime(8, 0)), false},
    };
    std::vector<int32_t> kept;
    for (const Deleted &d : deletions) {
        const int32_t id = addTest("D", "j");
        ASSERT_TRUE(DeleteArchived(*database, id, d.at));
        if (d.kept)
            kept.push_back(id); // listed as deleted, the latest first
    }
    // An unprocessed test past the deletion period goes for good, not to the deleted tests.
    const int32_t stale = addTest("S", "n", QDate(2026, 3, 1));

    HousekeepingState state;
    const HousekeepingResult result = Housekeeping(*database, 1, state, now);
    EXPECT_TRUE(result.Ran);
    EXPECT_EQ(result.Deleted, 1);
    EXPECT_EQ(result.PurgeCutOff, QDate(2026, 2, 8));
    EXPECT_EQ(result.Purged, 2);
    EXPECT_EQ(deletedIds(), kept);
    EXPECT_FALSE(test(stale));
    EXPECT_FALSE(deleted(stale));

    // The next day's run takes the next day's deletions.
    const HousekeepingResult nextDay = Housekeeping(*database, 1, state, now.addDays(1));
    EXPECT_EQ(nextDay.Purged, 1);
    EXPECT_EQ(deletedIds(), std::vector<int32_t>{kept.front()});
}

TEST_P(DeletedTests, NewTestsNeverTakeTheIdOfADeletedOne) {
    addTest("A", "n");
    const int32_t newest = addTest("B", "n");
    ASSERT_TRUE(DeleteUnprocessed(*database, newest, QDateTime::currentDateTime()));
    const int32_t next = addTest("C", "n");
    EXPECT_GT(next, newest);
    EXPECT_EQ(RestoreDeletedTest(*database, newest).Id, newest);
    EXPECT_GT(addTest("D", "n"), next);
}

TEST_P(DeletedTests, ARestoredTestWhoseIdWasTakenComesBackUnderANewOne) {
    const int32_t id = addTest("M-AB 123", "n");
    const std::optional<QStringList> before = test(id);
    ASSERT_TRUE(DeleteUnprocessed(*database, id, QDateTime::currentDateTime()));
    // A row stored with that Id by another program.
    QSqlQuery insert = database->prepare(
        QStringLiteral("INSERT INTO Messungen (Id, Kennzeichen, Bearbeitet) VALUES (?, ?, ?)"));
    insert.bindValue(0, id);
    insert.bindValue(1, QStringLiteral("OTHER"));
    insert.bindValue(2, QStringLiteral("n"));
    database->exec(insert);
    database->continueAutoIncrement(MessungenTable());

    const RestoredTest restored = RestoreDeletedTest(*database, id);
    ASSERT_GT(restored.Id, id);
    const std::optional<QStringList> after = test(restored.Id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->mid(1), before->mid(1));
    EXPECT_EQ(test(id)->at(1), QStringLiteral("OTHER"));
    EXPECT_FALSE(deleted(id));
}

// A station's tables copied into an empty database (a shared one, a restored backup): the deleted
// tests come along, and the copy hands out no Id a deleted test keeps.
TEST_P(DeletedTests, ACopyOfTheDatabaseKeepsTheDeletedTestsAndTheirIds) {
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    {
        KovaDatabase source(dir.path());
        KovaTable table(source, MessungenTable());
        table.open();
        for (const char *plate : {"A", "B", "C"}) {
            table.append();
            table.setField("Kennzeichen", QString::fromLatin1(plate));
            table.setField("Bearbeitet", QStringLiteral("n"));
            table.post();
            ids.push_back(table.postedKey().toInt());
        }
        table.close();
        ASSERT_TRUE(DeleteUnprocessed(source, ids[2], QDateTime::currentDateTime()));
        const std::vector<CopiedTable> copied = CopyDatabase(source, *database);
        ASSERT_EQ(copied.size(), 4u);
        EXPECT_EQ(copied[3].name, QStringLiteral("GeloeschteTests"));
        EXPECT_EQ(copied[3].rows, 1);
    }
    EXPECT_EQ(deletedIds(), std::vector<int32_t>{ids[2]});
    EXPECT_GT(addTest("D", "n"), ids[2]);
    EXPECT_EQ(RestoreDeletedTest(*database, ids[2]).Id, ids[2]);
}

// A database made before the deleted tests existed gets their table when it is opened.
TEST(DeletedTestsTable, IsMadeWhenAnEarlierDatabaseIsOpened) {
    QTemporaryDir dir;
    QString file;
    {
        KovaDatabase database(dir.path());
        file = database.filePath();
    }
    RawSqlite(file).run("DROP TABLE GeloeschteTests");
    KovaDatabase database(dir.path());
    EXPECT_EQ(RawSqlite(file)
                  .value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'GeloeschteTests'")
                  .toInt(),
              1);
    EXPECT_TRUE(ListDeletedTests(database).empty());
}
