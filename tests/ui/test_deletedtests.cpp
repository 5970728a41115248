// Deleted tests in the main window, on a real database: the undo in the status area right after a
// delete, the "Gelöschte Tests…" dialog that restores one, a double click that deletes one test,
// and what the housekeeping says it deleted.
#include "app/pagedlistmodel.h"
#include "app/testlistops.h"
#include "deletedtestsdialog.h"
#include "rawsqlite.h"
#include "station.h"
#include "statusarea.h"
#include "store/database.h"
#include "testlisttab.h"
#include "vehiclefields.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int Count(TestStation &station, const char *table) {
    RawSqlite raw(station.assi().database().filePath());
    return raw.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

// A double click as the window system delivers it: press and release, then the second press as a
// double-click event and its release. (QTest::mouseDClick sends no first click.)
void DoubleClick(QWidget *widget) {
    const QPointF at(widget->rect().center());
    const QPointF global(widget->mapToGlobal(widget->rect().center()));
    QTest::mouseClick(widget, Qt::LeftButton);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(widget, &second);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The highlighted row, the edits and the views show one test.
void ExpectOneTest(TestStation &station, TestListTab &tab) {
    EXPECT_EQ(station.assi().currentTestId(), tab.currentId());
    EXPECT_EQ(tab.fields()->edit("Kennzeichen")->text(),
              tab.model().valueAt(tab.currentRow(), "Kennzeichen").toString());
}

// A station with three unprocessed tests (C newest) and two filed ones (Y newest).
void FillStation(TestStation &station) {
    station.create();
    for (const char *plate : {"X-1", "Y-2"}) {
        station.addVehicle(plate, "Owner");
        station.addTest(plate, QDate(2026, 3, 9), "j");
    }
    for (const char *plate : {"A-1", "B-2", "C-3"})
        station.addTest(plate, QDate(2026, 3, 10), "n");
    station.assi().show();
}

} // namespace

TEST(DeletedTests, DeleteThenUndoFromTheStatusAreaBringsTheTestBack) {
    struct Case {
        const char *name;
        TfoAssi::Tab tab;
        QStringList before, afterDelete;
    } cases[] = {
        {"unprocessed", TfoAssi::TabCustomerVehicle, {"C-3", "B-2", "A-1"}, {"C-3", "A-1"}},
        {"archive", TfoAssi::TabArchive, {"Y-2", "X-1"}, {"Y-2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestStation station;
        FillStation(station);
        station.assi().tabs()->setCurrentIndex(c.tab);
        TestListTab &tab = c.tab == TfoAssi::TabArchive ? station.archive() : station.unprocessed();
        ASSERT_EQ(Plates(tab), c.before);
        tab.goToRow(1);
        const int32_t id = tab.currentId();
        StatusArea *status = station.assi().statusArea();
        EXPECT_FALSE(status->undoButton()->isVisible());

        QTest::mouseClick(tab.rightButton(), Qt::LeftButton);
        EXPECT_EQ(Plates(tab), c.afterDelete);
        ExpectOneTest(station, tab);
        EXPECT_EQ(status->text(), QStringLiteral("Test %1 (%2, %3 09:30:00) gelöscht")
                                      .arg(id)
                                      .arg(c.before[1])
                                      .arg(c.tab == TfoAssi::TabArchive ? "09.03.26" : "10.03.26"));
        ASSERT_TRUE(status->undoButton()->isVisible());
        EXPECT_EQ(status->undoButton()->text(), QStringLiteral("Rückgängig"));
        EXPECT_TRUE(status->offerTimer().isActive());
        EXPECT_EQ(Count(station, "GeloeschteTests"), 1);

        QTest::mouseClick(status->undoButton(), Qt::LeftButton);
        EXPECT_EQ(Plates(tab), c.before);
        // The restored test is the current one, under its Id.
        EXPECT_EQ(tab.currentId(), id);
        ExpectOneTest(station, tab);
        EXPECT_FALSE(status->undoButton()->isVisible());
        EXPECT_TRUE(status->text().startsWith(QStringLiteral("Test %1 (").arg(id)));
        EXPECT_TRUE(status->text().endsWith(QStringLiteral(" wiederhergestellt")));
        EXPECT_EQ(Count(station, "GeloeschteTests"), 0);
    }
}

// The undo is offered for the test deleted last, until the next delete or its time is up; a double
// click on a delete button deletes one test, and its undo brings that one back.
TEST(DeletedTests, TheUndoIsForTheLastDeleteAndADoubleClickDeletesOne) {
    TestStation station;
    FillStation(station);
    TestListTab &unprocessed = station.unprocessed();
    StatusArea *status = station.assi().statusArea();
    unprocessed.goToRow(0);
    DoubleClick(unprocessed.rightButton());
    EXPECT_EQ(Plates(unprocessed), (QStringList{"B-2", "A-1"}));
    EXPECT_EQ(Count(station, "GeloeschteTests"), 1);

    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton); // deletes B-2
    EXPECT_EQ(Plates(unprocessed), QStringList{"A-1"});
    DoubleClick(status->undoButton());
    EXPECT_EQ(Plates(unprocessed), (QStringList{"B-2", "A-1"})); // C-3 stays deleted
    EXPECT_EQ(Count(station, "GeloeschteTests"), 1);

    // Time up: nothing is offered any more, and the line says what it said before.
    const QString restoredLine = status->text();
    unprocessed.goToRow(1);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton);
    ASSERT_TRUE(status->undoButton()->isVisible());
    EXPECT_EQ(status->offerTimer().interval(), StatusArea::UndoOfferMs);
    QMetaObject::invokeMethod(&status->offerTimer(), "timeout");
    EXPECT_FALSE(status->undoButton()->isVisible());
    EXPECT_EQ(status->text(), restoredLine);
    EXPECT_EQ(Plates(unprocessed), QStringList{"B-2"});
}

// "Einstellungen / Gelöschte Tests…" lists the deleted tests, the one deleted last first, and
// restores the chosen one to its list; a restored test's list finds it, and a double click on the
// button restores one test.
TEST(DeletedTests, TheDialogRestoresTheChosenTestToItsList) {
    TestStation station;
    FillStation(station);
    TfoAssi &assi = station.assi();
    TestListTab &unprocessed = station.unprocessed();
    unprocessed.goToRow(2);
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton);
    assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
    station.now = station.now.addSecs(60);
    station.archive().goToRow(0); // Y-2
    QTest::mouseClick(station.archive().rightButton(), Qt::LeftButton);
    assi.tabs()->setCurrentIndex(TfoAssi::TabCustomerVehicle);
    const int32_t current = assi.currentTestId();

    assi.deletedTestsAction()->trigger();
    DeletedTestsDialog *dialog = FindDeletedTestsDialog(&assi);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gelöschte Tests"));
    QTableWidget *grid = dialog->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    const auto cell = [grid](int row, int column) { return grid->item(row, column)->text(); };
    EXPECT_EQ(QStringList({cell(0, 2), cell(0, 4), cell(0, 5)}),
              (QStringList{"Y-2", "Testarchiv", "10.03.26 10:01:00"}));
    EXPECT_EQ(QStringList({cell(1, 0), cell(1, 1), cell(1, 2), cell(1, 4), cell(1, 5)}),
              (QStringList{"10.03.26", "09:30:00", "A-1", "KD/Kfz Daten", "10.03.26 10:00:00"}));
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), QStringLiteral("Gelöscht am"));

    // The archived test goes back to the archive; the unprocessed list keeps its current test.
    grid->selectRow(0);
    DoubleClick(dialog->restoreButton());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(0, 2), QStringLiteral("A-1"));
    EXPECT_FALSE(dialog->restoreButton()->isEnabled()); // nothing chosen after a restore
    EXPECT_EQ(assi.currentTestId(), current);
    assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
    EXPECT_EQ(Plates(station.archive()), (QStringList{"Y-2", "X-1"}));

    // The unprocessed test goes back to the unprocessed list, which is active: it is current.
    assi.tabs()->setCurrentIndex(TfoAssi::TabCustomerVehicle);
    grid->selectRow(0);
    QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(Plates(unprocessed), (QStringList{"C-3", "B-2", "A-1"}));
    EXPECT_EQ(unprocessed.currentRow(), 2);
    ExpectOneTest(station, unprocessed);
    EXPECT_EQ(Count(station, "GeloeschteTests"), 0);
    EXPECT_EQ(Count(station, "Messungen"), 5);
}

// A test restored elsewhere meanwhile (kovactl, another workstation) is said by its own text.
TEST(DeletedTests, ATestNoLongerDeletedIsSaidWhenRestored) {
    TestStation station;
    FillStation(station);
    TestListTab &unprocessed = station.unprocessed();
    unprocessed.goToRow(0);
    const int32_t id = unprocessed.currentId();
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton);
    station.assi().deletedTestsAction()->trigger();
    RestoreDeletedTest(station.assi().database(), id); // by another program
    DeletedTestsDialog *dialog = FindDeletedTestsDialog(&station.assi());
    dialog->grid()->selectRow(0);
    dialog->RestoreClick();
    EXPECT_EQ(station.takeErrors(),
              QStringList{station.assi().state().Text(txtDeletedTestGone).arg(id)});
    EXPECT_EQ(dialog->grid()->rowCount(), 0);
}

TEST(DeletedTests, TheHousekeepingSaysWhatItDeleted) {
    TestStation station; // "Täglich"
    station.create();
    KovaDatabase &database = station.assi().database();
    station.addTest("OLD-1", QDate(2026, 3, 5), "n");
    station.addTest("OLD-2", QDate(2026, 3, 7), "n");
    station.addTest("NEW", QDate(2026, 3, 8), "n");
    station.addTest("GONE", QDate(2026, 1, 5), "j");
    station.addTest("KEPT", QDate(2026, 1, 5), "j");
    RawSqlite raw(database.filePath());
    const int32_t gone = raw.value("SELECT Id FROM Messungen WHERE Kennzeichen = 'GONE'").toInt();
    const int32_t kept = raw.value("SELECT Id FROM Messungen WHERE Kennzeichen = 'KEPT'").toInt();
    ASSERT_TRUE(DeleteArchived(database, gone, station.now.addDays(-31)));
    ASSERT_TRUE(DeleteArchived(database, kept, station.now.addDays(-30)));
    station.assi().show();
    EXPECT_EQ(station.assi().statusArea()->text(),
              QStringLiteral("Aufräumen: unbearbeitete Tests bis zum 07.03.26 gelöscht: 2; "
                             "gelöschte Tests nach 30 Tagen endgültig entfernt: 1"));
    EXPECT_EQ(Plates(station.unprocessed()), QStringList{"NEW"});
    EXPECT_EQ(raw.value("SELECT Kennzeichen FROM GeloeschteTests").toString(),
              QStringLiteral("KEPT"));
}
