// Employee text lines loaded from a real employee table.
#include "decodefixtures.h"
#include "store/Mitarbeiter.h"
#include "store/database.h"
#include "store/dataset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder with its own database, employee table and application
// state. Members are built in declaration order, so dir must stay above database, and database
// above taMitarbeiter, which is built from it.
class EmployeeTexts : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database = std::make_unique<KovaDatabase>(dir.path());
    KovaTable taMitarbeiter{*database, MitarbeiterTable()};
    std::unique_ptr<AppState> state = MakeState();

    // Opens the table, appends count rows and closes it again. Each Text is the row number padded
    // to three digits, a blank and length - 4 'x', so it is exactly length characters: row 7 with
    // length 10 gives "007 xxxxxx".
    void addRows(int count, int length = 10) {
        taMitarbeiter.open();
        for (int i = 1; i <= count; ++i) {
            taMitarbeiter.append();
            taMitarbeiter.setField("Text", QStringLiteral("%1 ").arg(i, 3, 10, QLatin1Char('0')) +
                                               QString(length - 4, QLatin1Char('x')));
            taMitarbeiter.post();
        }
        taMitarbeiter.close();
    }
};

TEST_F(EmployeeTexts, RowsInTableOrderLaterEntriesKept) {
    state->EmployeeTexts[2] = "old third";
    state->EmployeeTexts[4] = "old fifth";
    // Three rows of 81 characters, so the whole first text comes back unshortened. Entries from
    // index 3 on belong to no row and keep what they held.
    addRows(3, 81);
    LoadEmployeeTexts(*state, taMitarbeiter);
    EXPECT_EQ(state->EmployeeTexts[0], "001 " + QString(77, QLatin1Char('x')));
    EXPECT_EQ(state->EmployeeTexts[2].left(4), "003 ");
    EXPECT_EQ(state->EmployeeTexts[3], "");
    EXPECT_EQ(state->EmployeeTexts[4], "old fifth"); // behind the last row
    // LoadEmployeeTexts leaves the table closed.
    EXPECT_FALSE(taMitarbeiter.active());
}

TEST_F(EmployeeTexts, OnlyTheFirstHundredRows) {
    // 105 rows but only the first 100 are read: slot 99 holds row 100, and rows 101 to 105 land
    // nowhere.
    addRows(105);
    LoadEmployeeTexts(*state, taMitarbeiter);
    EXPECT_EQ(state->EmployeeTexts[99].left(4), "100 ");
    EXPECT_EQ(state->EmployeeTexts[0].left(4), "001 ");
}

// With no row appended, the table is empty and every entry keeps its earlier text.
TEST_F(EmployeeTexts, EmptyTableChangesNothing) {
    state->EmployeeTexts[0] = "kept";
    LoadEmployeeTexts(*state, taMitarbeiter);
    EXPECT_EQ(state->EmployeeTexts[0], "kept");
}

} // namespace
