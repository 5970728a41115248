// Filing, deleting and the housekeeping on a real SQLite database.
#include "app/testlistops.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new temporary folder with its own database. Rows are written through KovaTable
// and read back through a separate RawSqlite connection, so the checks see what was stored on
// disk.
class ListOps : public testing::Test {
protected:
    QTemporaryDir dir;
    KovaDatabase database{dir.path()};

    // Appends one Messungen row and returns the key it was stored under. post() must run before
    // postedKey(). Bearbeitet defaults to "n", an unprocessed test.
    int32_t add(const QString &plate, const QDate &date, const QString &bearbeitet = "n") {
        KovaTable table(database, MessungenTable());
        table.open();
        table.append();
        table.setField("Kennzeichen", plate);
        table.setField("Datum", date);
        table.setField("Bearbeitet", bearbeitet);
        table.post();
        return table.postedKey().toInt();
    }
    // The checks below expect an empty string for a row that housekeeping or deleting has removed.
    QString bearbeitet(int32_t id) {
        RawSqlite raw(database.filePath());
        return raw.value(QStringLiteral("SELECT Bearbeitet FROM Messungen WHERE Id = %1").arg(id))
            .toString();
    }
    int count() {
        RawSqlite raw(database.filePath());
        return raw.value("SELECT COUNT(*) FROM Messungen").toInt();
    }
};

} // namespace

// Before noon a moment keeps its day and after noon it moves to the next. At exactly noon it goes
// to the even day number.
TEST(RoundedDay, AfterNoonIsTheNextDayAndNoonGoesToTheEvenDay) {
    struct Case {
        QDateTime moment;
        QDate day;
    } cases[] = {
        {{QDate(2026, 3, 10), QTime(10, 0)}, QDate(2026, 3, 10)},
        {{QDate(2026, 3, 10), QTime(11, 59, 59)}, QDate(2026, 3, 10)},
        {{QDate(2026, 3, 10), QTime(12, 0, 1)}, QDate(2026, 3, 11)},
        {{QDate(2026, 3, 10), QTime(23, 59)}, QDate(2026, 3, 11)},
        // 10 March 2026 is day 46091 (odd): the tie goes to the 11th (even).
        {{QDate(2026, 3, 10), QTime(12, 0)}, QDate(2026, 3, 11)},
        // 11 March is day 46092 (even): the tie stays.
        {{QDate(2026, 3, 11), QTime(12, 0)}, QDate(2026, 3, 11)},
        {{QDate(1899, 12, 30), QTime(0, 0)}, QDate(1899, 12, 30)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateOfDayNumber(RoundedDayNumber(c.moment)), c.day)
            << c.moment.toString(Qt::ISODate).toStdString();
    // Day numbers count from 30 December 1899, so 46091 days later is 10 March 2026, and the 1899
    // case above maps back to itself.
    EXPECT_EQ(RoundedDayNumber({QDate(2026, 3, 10), QTime(0, 0)}), 46091);
}

// Period 1 keeps 2 days, 2 keeps 8 and 3 keeps 32. Any other period, such as 0 or 7, falls back to
// 2.
TEST(KeptDays, ADayMoreThanADayAWeekAndAMonth) {
    EXPECT_EQ(KeptDays(1), 2);
    EXPECT_EQ(KeptDays(2), 8);
    EXPECT_EQ(KeptDays(3), 32);
    EXPECT_EQ(KeptDays(0), 2);
    EXPECT_EQ(KeptDays(7), 2);
}

// The cut-off is the rounded day of now minus KeptDays(period). At 10:00 on 10 March the day stays
// the 10th, and minus 2 gives the 8th. At 14:00 it rounds to the 11th, giving the 9th. Weekly
// gives 10 minus 8 = 2 March. Monthly gives 20 January minus 32 = 19 December 2025.
TEST_F(ListOps, HousekeepingDeletesUnprocessedTestsBeforeTheCutOffDay) {
    struct Case {
        const char *name;
        QDateTime now;
        int32_t period;
        QDate cutOff; // the first day that stays
    } cases[] = {
        {"daily at 10:00", {QDate(2026, 3, 10), QTime(10, 0)}, 1, QDate(2026, 3, 8)},
        {"daily at 14:00", {QDate(2026, 3, 10), QTime(14, 0)}, 1, QDate(2026, 3, 9)},
        {"weekly", {QDate(2026, 3, 10), QTime(10, 0)}, 2, QDate(2026, 3, 2)},
        {"monthly across a year", {QDate(2026, 1, 20), QTime(9, 0)}, 3, QDate(2025, 12, 19)},
        {"unknown period", {QDate(2026, 3, 10), QTime(10, 0)}, 9, QDate(2026, 3, 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table first means Deleted counts only this case's four rows.
        RawSqlite(database.filePath()).run("DELETE FROM Messungen");
        const int32_t before = add("A", c.cutOff.addDays(-1));
        const int32_t onCutOff = add("B", c.cutOff);
        // This row lies well before the cut-off but is filed ("j"), so it stays: only unprocessed
        // tests are deleted.
        const int32_t filed = add("C", c.cutOff.addDays(-40), "j");
        const int32_t oldest = add("D", c.cutOff.addDays(-400));
        // A fresh state, so that the day a previous case ran cannot stop this one.
        HousekeepingState state;
        const HousekeepingResult result = Housekeeping(database, c.period, state, c.now);
        EXPECT_TRUE(result.Ran);
        EXPECT_EQ(result.CutOff, c.cutOff);
        EXPECT_EQ(result.Deleted, 2);
        EXPECT_EQ(bearbeitet(before), QString());
        EXPECT_EQ(bearbeitet(oldest), QString());
        EXPECT_EQ(bearbeitet(onCutOff), QStringLiteral("n"));
        EXPECT_EQ(bearbeitet(filed), QStringLiteral("j"));
    }
}

// The state remembers the last rounded day it ran on. 10:00 and 11:00 both round to 10 March, so
// the second call does nothing. 13:00 rounds to 11 March, so the third call runs.
TEST_F(ListOps, HousekeepingWorksOncePerRoundedDay) {
    HousekeepingState state;
    const QDateTime morning(QDate(2026, 3, 10), QTime(10, 0));
    EXPECT_TRUE(Housekeeping(database, 1, state, morning).Ran);
    // The row is added after the first run, so only a later run can delete it. Its date, 1 March,
    // is before either cut-off.
    add("A", QDate(2026, 3, 1));
    // Later the same rounded day: nothing is deleted.
    EXPECT_FALSE(Housekeeping(database, 1, state, morning.addSecs(3600)).Ran);
    EXPECT_EQ(count(), 1);
    // After noon it is the next day.
    const HousekeepingResult afternoon =
        Housekeeping(database, 1, state, morning.addSecs(3 * 3600));
    EXPECT_TRUE(afternoon.Ran);
    EXPECT_EQ(afternoon.Deleted, 1);
    EXPECT_EQ(count(), 0);
}

// While another connection holds an exclusive lock, Housekeeping throws. The failed run must leave
// the day unrecorded (0), so the same call made afterwards runs and deletes the row.
TEST_F(ListOps, HousekeepingThatFailsIsTriedAgain) {
    HousekeepingState state;
    add("A", QDate(2026, 3, 1));
    {
        RawSqlite other(database.filePath());
        other.run("BEGIN EXCLUSIVE");
        EXPECT_ANY_THROW(Housekeeping(database, 1, state, {QDate(2026, 3, 10), QTime(10, 0)}));
        other.run("ROLLBACK");
    }
    EXPECT_EQ(state.LastHousekeepingDay, 0);
    EXPECT_EQ(Housekeeping(database, 1, state, {QDate(2026, 3, 10), QTime(10, 0)}).Deleted, 1);
}

// Only a test with a registration can be filed. DeleteUnprocessed refuses a filed test, and
// DeleteArchived refuses the second time because the row is gone. That leaves only the filed plain
// test.
TEST_F(ListOps, FilingNeedsARegistrationAndDeletingNeedsTheRightList) {
    const int32_t plain = add("M-AB 123", QDate(2026, 3, 10));
    const int32_t blank = add("", QDate(2026, 3, 10));
    const int32_t filed = add("B-C 1", QDate(2026, 3, 10), "j");
    EXPECT_EQ(FileTest(database, plain), FileResult::Filed);
    EXPECT_EQ(bearbeitet(plain), QStringLiteral("j"));
    EXPECT_EQ(FileTest(database, blank), FileResult::NoRegistration);
    EXPECT_EQ(bearbeitet(blank), QStringLiteral("n"));
    EXPECT_EQ(FileTest(database, 999), FileResult::NotFound);

    EXPECT_FALSE(DeleteUnprocessed(database, filed)); // not in the unprocessed list
    EXPECT_EQ(bearbeitet(filed), QStringLiteral("j"));
    EXPECT_TRUE(DeleteUnprocessed(database, blank));
    EXPECT_TRUE(DeleteArchived(database, filed));
    EXPECT_FALSE(DeleteArchived(database, filed));
    EXPECT_EQ(count(), 1);
}
