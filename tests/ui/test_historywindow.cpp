// The "Verlauf" window opened from both list tabs of the main window, on a real database: its
// rows, the re-test beside the failed test it repeats, and the chart's tests.
#include "Assis.h"
#include "app/historytable.h"
#include "app/pagedlistmodel.h"
#include "historychart.h"
#include "historyfixture.h"
#include "historywindow.h"
#include "station.h"
#include "testlisttab.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Selects the row whose key is id through the model's rowOfKey, clicks the tab's history button
// and returns the history window that FindHistoryWindow finds under the tab's window; the tests
// assert that it is non-null before using it.
HistoryWindow *OpenFrom(TestListTab &tab, int32_t id) {
    tab.goToRow(tab.model().rowOfKey(id));
    QTest::mouseClick(tab.historyButton(), Qt::LeftButton);
    return FindHistoryWindow(tab.window());
}

// Reads HistoryIdRole from column 0 of every row, top to bottom, so the vector keeps the table's
// row order; comparing it with {retest, failed, yearly} checks both which tests are listed and in
// what order.
std::vector<int32_t> RowIds(const HistoryWindow &window) {
    const QAbstractItemModel &model = *window.table()->model();
    std::vector<int32_t> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.push_back(model.data(model.index(row, 0), HistoryIdRole).toInt());
    return ids;
}

// The role defaults to the display text; the marks below pass HistoryChangeRole and
// Qt::BackgroundRole to read the change markers and the cell colouring.
QVariant Cell(const QTableView *view, int row, int column, int role = Qt::DisplayRole) {
    return view->model()->data(view->model()->index(row, column), role);
}

} // namespace

TEST(HistoryWindow, OpensFromBothListsWithTheRetestBesideTheFailedTest) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    const HistoryFleet fleet = StoreHistoryFleet(assi.database());
    assi.ShowUnprocessed();
    EXPECT_EQ(station.unprocessed().historyButton()->text(), QStringLiteral("&Verlauf"));

    // From the unprocessed list: the re-test, which is chosen and compared.
    HistoryWindow *window = OpenFrom(station.unprocessed(), fleet.retest);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Verlauf - RO-MS 412"));
    EXPECT_EQ(RowIds(*window), (std::vector<int32_t>{fleet.retest, fleet.failed, fleet.yearly}));
    const QTableView *table = window->table();
    // Opened from the re-test, which is the first row, the window selects that row.
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(Cell(table, 0, ColDate).toString(), QStringLiteral("25.11.26"));
    EXPECT_EQ(Cell(table, 0, ColState).toString(), QStringLiteral("unbearbeitet"));
    EXPECT_EQ(Cell(table, 1, ColState).toString(), QStringLiteral("archiviert"));
    EXPECT_EQ(Cell(table, 0, ColVerdict).toString(), QStringLiteral("bestanden"));
    EXPECT_EQ(Cell(table, 1, ColVerdict).toString(), QStringLiteral("nicht bestanden"));
    EXPECT_EQ(Cell(table, 1, ColFront).toString(), QStringLiteral("3320 / 1992 N  40 %"));
    EXPECT_EQ(Cell(table, 0, ColRetest).toString(),
              QStringLiteral("Nachtest zu 20.11.26: nicht bestanden -> bestanden"));
    // What changed is marked on the re-test's row only.
    const struct {
        int row, column;
        QVariant change;
    } marks[] = {
        {0, ColVerdict, int(HistoryChange::Better)},
        {0, ColFront, int(HistoryChange::Better)},
        {0, ColRear, int(HistoryChange::Same)},
        {0, ColRetest, int(HistoryChange::Better)},
        {0, ColDate, QVariant()},
        {1, ColVerdict, QVariant()},
        {1, ColRetest, QVariant()},
        {2, ColFront, QVariant()},
    };
    for (const auto &mark : marks) {
        // The trace encodes the cell as row * 100 + column, so row 1 with ColVerdict shows 100 +
        // ColVerdict; this stays unambiguous only while the column numbers stay below 100.
        SCOPED_TRACE(mark.row * 100 + mark.column);
        EXPECT_EQ(Cell(table, mark.row, mark.column, HistoryChangeRole), mark.change);
    }
    // Only a changed cell is coloured: the front brake marked Better has a background, while the
    // rear marked Same has none.
    EXPECT_TRUE(Cell(table, 0, ColFront, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Cell(table, 0, ColRear, Qt::BackgroundRole).isValid());

    // Beside it, the failed test's figures and the re-test's.
    EXPECT_TRUE(window->comparisonBox()->isVisible());
    EXPECT_TRUE(window->comparisonBox()->isEnabled());
    const QTableView *comparison = window->comparison();
    // The comparison lists six figures side by side: earlier test, re-test, and a change word such
    // as "besser" in column 2.
    ASSERT_EQ(comparison->model()->rowCount(), 6);
    EXPECT_EQ(Cell(comparison, 0, 0).toString(), QStringLiteral("nicht bestanden"));
    EXPECT_EQ(Cell(comparison, 0, 1).toString(), QStringLiteral("bestanden"));
    EXPECT_EQ(Cell(comparison, 0, 2).toString(), QStringLiteral("besser"));
    EXPECT_EQ(Cell(comparison, 1, 0).toString(), QStringLiteral("3320 / 1992 N  40 %"));
    EXPECT_EQ(Cell(comparison, 1, 1).toString(), QStringLiteral("3320 / 3180 N  4 %"));
    EXPECT_EQ(Cell(comparison, 2, 2).toString(), QString());
    EXPECT_EQ(comparison->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("vorher (20.11.26)"));
    // All three rows are on the chart, listed from row 2 up to row 0.
    EXPECT_EQ(window->chart()->shownIndexes(), (std::vector<int>{2, 1, 0}));
    // Waiting lets the event loop run so that the chart actually paints.
    QTest::qWait(50); // the chart paints without an error

    // From the archive: the failed test, the same window; it repeats no test within 30 days.
    assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
    HistoryWindow *again = OpenFrom(station.archive(), fleet.failed);
    // Opening again reuses the open window rather than creating a second one, which the count of
    // "foVerlauf" children confirms.
    EXPECT_EQ(again, window);
    EXPECT_EQ(assi.findChildren<QDialog *>(QStringLiteral("foVerlauf")).size(), 1);
    EXPECT_EQ(RowIds(*window), (std::vector<int32_t>{fleet.retest, fleet.failed, fleet.yearly}));
    // The failed test is row 1, so the selection follows the test it was opened from.
    EXPECT_EQ(window->table()->currentIndex().row(), 1);
    // The failed test repeats no earlier test, so the comparison box is disabled, its model is
    // empty, and the chart leaves out the later re-test in row 0.
    EXPECT_FALSE(window->comparisonBox()->isEnabled());
    EXPECT_EQ(window->comparison()->model()->rowCount(), 0);
    EXPECT_EQ(window->chart()->shownIndexes(), (std::vector<int>{2, 1}));

    // Choosing another row compares that one.
    window->table()->setCurrentIndex(window->table()->model()->index(0, 0));
    // Selecting the re-test in row 0 enables the comparison box again without reopening the
    // window.
    EXPECT_TRUE(window->comparisonBox()->isEnabled());
}

TEST(HistoryWindow, AnotherVehicleOrATestWithoutRegistration) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    const HistoryFleet fleet = StoreHistoryFleet(assi.database());
    // Adds a test with an empty registration dated 27.11.26, which becomes the newest row of the
    // unprocessed list.
    station.addTest(QString(), QDate(2026, 11, 27), QStringLiteral("n"));
    assi.ShowUnprocessed();

    HistoryWindow *window = OpenFrom(station.unprocessed(), fleet.lowerCase);
    ASSERT_TRUE(window);
    // The lower-case registration "ro-ms 412" is kept apart from "RO-MS 412", so its history holds
    // only that one test.
    EXPECT_EQ(RowIds(*window), std::vector<int32_t>{fleet.lowerCase});
    EXPECT_EQ(window->heading()->text(), QStringLiteral("Verlauf: ro-ms 412"));
    // One test: no re-test box to stand empty.
    EXPECT_FALSE(window->comparisonBox()->isVisible());

    TestListTab &open = station.unprocessed();
    open.goToRow(0); // the test without registration, the newest
    QTest::mouseClick(open.historyButton(), Qt::LeftButton);
    // A test without a registration has no history: the table is empty, the heading says so, and
    // nothing is charted.
    EXPECT_EQ(window->table()->model()->rowCount(), 0);
    EXPECT_EQ(window->heading()->text(), QStringLiteral("Test ohne Kennzeichen"));
    EXPECT_EQ(window->chart()->shownIndexes(), std::vector<int>{});
    EXPECT_FALSE(window->comparisonBox()->isVisible());
}
