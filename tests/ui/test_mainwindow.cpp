// The main window on a real database and a real pseudo-terminal: receiving, filing, deleting, the
// archive search, the housekeeping, the immediate print and the error box.
#include "SuchenKFZ.h"
#include "app/pagedlistmodel.h"
#include "link/comport.h"
#include "printmenu.h"
#include "rawsqlite.h"
#include "station.h"
#include "store/database.h"
#include "testlisttab.h"
#include "testsupport.h"
#include "vehiclefields.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void ClickRow(TestListTab &tab, int row) {
    QTableView *grid = tab.grid();
    const QRect cell = grid->visualRect(tab.model().index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

TEST(MainWindow, StartsEmptyAndListsATestPlayedIntoThePort) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    EXPECT_EQ(assi.windowTitle(), QStringLiteral("KOVA Assistant 6.4"));
    EXPECT_EQ(assi.tabs()->currentIndex(), int(TfoAssi::TabCustomerVehicle));
    EXPECT_EQ(station.unprocessed().model().rowCount(), 0);
    EXPECT_EQ(assi.currentTestId(), 0);
    EXPECT_FALSE(assi.printMenu()->Numerisch()->isEnabled());
    EXPECT_FALSE(assi.printMenu()->Kurven()->isEnabled());
    EXPECT_FALSE(assi.printMenu()->Balken()->isEnabled());
    EXPECT_TRUE(assi.printMenu()->Abbrechen()->isEnabled());
    EXPECT_TRUE(assi.station().receiveTimer().isActive());
    EXPECT_EQ(assi.state().ComPortName, QStringLiteral("COM1:"));
    EXPECT_NE(assi.station().port().Handle(), TComport::InvalidHandle);

    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    EXPECT_EQ(Plates(station.unprocessed()), QStringList{"M-AB 123"});
    EXPECT_TRUE(assi.printMenu()->Numerisch()->isEnabled());
    ASSERT_TRUE(station.playAndWait(station.lane, "B-CD 4", 2));
    // The newest test comes first.
    EXPECT_EQ(Plates(station.unprocessed()), (QStringList{"B-CD 4", "M-AB 123"}));
    // With "Nach Bestätigung" a received test is not printed; the grid stands on the newest
    // test, and the views show the test the grid stands on.
    EXPECT_EQ(assi.currentTestId(), station.unprocessed().currentId());
    EXPECT_FALSE(assi.state().AutoPrinted);
}

TEST(MainWindow, SpeichernFilesThePickedTestAndLoeschenDeletes) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    ASSERT_TRUE(station.playAndWait(station.lane, "B-CD 4", 2));
    TestListTab &unprocessed = station.unprocessed();
    const int32_t firstId = unprocessed.model().keyAt(1).toInt();

    // Picking loads the test, which makes its vehicle row; the archive lists it once filed.
    ClickRow(unprocessed, 1);
    EXPECT_EQ(station.assi().currentTestId(), firstId);
    EXPECT_TRUE(station.assi().state().TestSelected);
    EXPECT_EQ(unprocessed.fields()->edit("Kennzeichen")->text(), QStringLiteral("M-AB 123"));
    QTest::mouseClick(unprocessed.leftButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(unprocessed), QStringList{"B-CD 4"});
    // The highlight moved to the test that took the filed one's row: the views follow it.
    EXPECT_EQ(station.assi().currentTestId(), unprocessed.currentId());

    station.assi().tabs()->setCurrentIndex(TfoAssi::TabArchive);
    EXPECT_EQ(Plates(station.archive()), QStringList{"M-AB 123"});
    EXPECT_EQ(station.archive().model().keyAt(0).toInt(), firstId);

    station.assi().buUnbearbeitet()->click();
    ASSERT_EQ(station.assi().tabs()->currentIndex(), int(TfoAssi::TabCustomerVehicle));
    unprocessed.goToRow(0);
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton);
    EXPECT_EQ(unprocessed.model().rowCount(), 0);

    RawSqlite raw(station.assi().database().filePath());
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM Messungen").toInt(), 1);
    EXPECT_EQ(raw.value("SELECT Bearbeitet FROM Messungen").toString(), QStringLiteral("j"));
}

TEST(MainWindow, EditsAboveTheListAreStoredInTheTestAndVehicleRows) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    TestListTab &unprocessed = station.unprocessed();
    ClickRow(unprocessed, 0);
    QLineEdit *name = unprocessed.fields()->edit("Name");
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Müller"));
    unprocessed.fields()->edit("AuftragsNr")->setText(QStringLiteral("0815"));
    unprocessed.fields()->submit();
    RawSqlite raw(station.assi().database().filePath());
    EXPECT_EQ(raw.value("SELECT Name FROM Kfz WHERE Kennzeichen = 'M-AB 123'").toString(),
              QStringLiteral("Müller"));
    EXPECT_EQ(raw.value("SELECT AuftragsNr FROM Messungen").toString(), QStringLiteral("0815"));
    EXPECT_TRUE(unprocessed.fields()->edit("Kennzeichen")->isReadOnly());
}

TEST(MainWindow, ArchiveSearchNarrowsToOneVehicleAndDeletingKeepsTheSearch) {
    TestStation station;
    station.create();
    station.addVehicle("B-CD 4", "Berg");
    station.addVehicle("M-AB 123", "Maier");
    for (const char *plate : {"M-AB 123", "B-CD 4", "M-AB 123", "B-CD 4", "B-CD 4"})
        station.addTest(plate, QDate(2026, 3, 9), "j");
    station.addTest("B-CD 4", QDate(2026, 3, 9), "n"); // unprocessed: never in the archive
    station.assi().show();
    station.assi().tabs()->setCurrentIndex(TfoAssi::TabArchive);
    TestListTab &archive = station.archive();
    ASSERT_EQ(archive.model().rowCount(), 5);
    EXPECT_EQ(archive.currentRow(), 0); // the archive opens on its newest test
    EXPECT_EQ(station.assi().currentTestId(), archive.model().keyAt(0).toInt());
    EXPECT_EQ(archive.model().valueAt(0, "Name").toString(), QStringLiteral("Berg"));

    // Typing "B" moves the search grid to the nearest registration; Enter picks it.
    TfoSuchenKFZ *search = station.windows->foSuchenKFZ.get();
    QTimer::singleShot(0, search, [search] {
        QTest::keyClicks(search->edKennz(), "C");
        QTest::keyClick(search->edKennz(), Qt::Key_Return);
    });
    QTest::mouseClick(archive.leftButton(), Qt::LeftButton);
    EXPECT_EQ(search->ChosenRegistration(), QStringLiteral("M-AB 123"));
    EXPECT_EQ(Plates(archive), (QStringList{"M-AB 123", "M-AB 123"}));

    archive.goToRow(0);
    QTest::mouseClick(archive.rightButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(archive), QStringList{"M-AB 123"});

    // Closing the search without a pick lists the whole archive again.
    QTimer::singleShot(0, search, [search] { search->reject(); });
    QTest::mouseClick(archive.leftButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(archive), (QStringList{"B-CD 4", "B-CD 4", "B-CD 4", "M-AB 123"}));
}

TEST(MainWindow, EnterInTheArchiveGridLoadsTheSelectedTest) {
    TestStation station;
    station.create();
    station.addVehicle("B-CD 4", "Berg");
    station.addTest("B-CD 4", QDate(2026, 3, 9), "j");
    station.addTest("B-CD 4", QDate(2026, 3, 9), "j");
    station.assi().show();
    station.assi().tabs()->setCurrentIndex(TfoAssi::TabArchive);
    TestListTab &archive = station.archive();
    archive.goToRow(0);
    QTest::keyClick(archive.grid(), Qt::Key_Return);
    EXPECT_EQ(station.assi().currentTestId(), archive.model().keyAt(0).toInt());
    EXPECT_TRUE(station.assi().state().TestSelected);
}

TEST(MainWindow, HousekeepingRunsAtShowAndOnEvery101stTick) {
    TestStation station; // "Täglich": tests older than two rounded days go
    station.create();
    for (int day = 5; day <= 9; ++day)
        station.addTest(QStringLiteral("T-%1").arg(day), QDate(2026, 3, day), "n");
    station.addTest("F-1", QDate(2026, 3, 1), "j"); // filed: never touched
    station.assi().show();
    // 10:00 on 10 March: cut-off 8 March; the 8th stays.
    EXPECT_EQ(Plates(station.unprocessed()), (QStringList{"T-9", "T-8"}));

    // 14:00 the same day counts as the 11th, but only the 101st tick runs the housekeeping.
    station.now = QDateTime(QDate(2026, 3, 10), QTime(14, 0));
    for (int tick = 1; tick <= 100; ++tick)
        station.assi().station().HousekeepingTick();
    EXPECT_EQ(Plates(station.unprocessed()), (QStringList{"T-9", "T-8"}));
    station.assi().station().HousekeepingTick();
    EXPECT_EQ(station.assi().station().housekeepingTicks(), 0);
    EXPECT_EQ(Plates(station.unprocessed()), QStringList{"T-9"});
    RawSqlite raw(station.assi().database().filePath());
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM Messungen WHERE Bearbeitet = 'j'").toInt(), 1);
}

TEST(MainWindow, PrintModeOnePrintsAReceivedTestOnTheChosenPrinter) {
    TestStationSettings settings;
    settings.PrintMode = 1;
    TestStation station(settings);
    station.start();
    const QString pdf = station.path("printed.pdf");
    QPrinter &printer = station.assi().printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(pdf).size() > 1000; }));
    EXPECT_TRUE(station.assi().state().AutoPrinted);
    EXPECT_EQ(printer.docName(), QStringLiteral("M-AB 123"));
    EXPECT_EQ(station.assi().currentTestId(), station.unprocessed().model().keyAt(0).toInt());
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));

    // A test without registration prints as "KOVA Test".
    ASSERT_TRUE(station.playAndWait(station.lane, "", 2));
    EXPECT_EQ(printer.docName(), QStringLiteral("KOVA Test"));
}

TEST(MainWindow, AnEngineErrorShowsTheOneErrorBoxAndTheWindowGoesOn) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    TestListTab &unprocessed = station.unprocessed();
    unprocessed.goToRow(0);
    {
        // Another program holds the database locked: filing fails with the engine's text.
        RawSqlite other(station.assi().database().filePath());
        other.run("BEGIN EXCLUSIVE");
        QTest::mouseClick(unprocessed.leftButton(), Qt::LeftButton);
        const QStringList errors = station.takeErrors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains("locked")) << errors.first().toStdString();
        EXPECT_EQ(unprocessed.model().rowCount(), 1);
        other.run("ROLLBACK");
    }
    // The window goes on: it still receives and files.
    ASSERT_TRUE(station.playAndWait(station.lane, "B-CD 4", 2));
    unprocessed.goToRow(0);
    QTest::mouseClick(unprocessed.leftButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(unprocessed), QStringList{"M-AB 123"});
    // No further error box: the station fails the test on any box not taken above.
}

TEST(MainWindow, AMileageThatIsNoNumberIsRefusedWithItsOwnText) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    PagedListModel &model = station.unprocessed().model();
    const QModelIndex km = model.index(0, model.columnOf("Km"));
    EXPECT_FALSE(model.setData(km, QStringLiteral("zwölf")));
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("zwölf")) << errors.first().toStdString();
    EXPECT_TRUE(model.setData(km, QStringLiteral("1234,5")));
    EXPECT_EQ(model.data(km).toString(), QStringLiteral("1234,5"));
}

// The highlighted row, the edits, the views and the print refer to one test however the row
// moves: the arrow keys, an immediate print of a new test, a search that narrows the archive.
TEST(MainWindow, TheRowTheEditsTheViewsAndThePrintReferToOneTest) {
    TestStationSettings settings;
    settings.PrintMode = 1;
    TestStation station(settings);
    station.start();
    QPrinter &printer = station.assi().printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(station.path("printed.pdf"));
    ASSERT_TRUE(station.playAndWait(station.lane, "A-1", 1));
    ASSERT_TRUE(station.playAndWait(station.lane, "B-2", 2));
    TestListTab &unprocessed = station.unprocessed();
    const auto sameTest = [&](TestListTab &tab) {
        EXPECT_EQ(station.assi().currentTestId(), tab.currentId());
        EXPECT_EQ(tab.fields()->edit("Kennzeichen")->text(),
                  tab.model().valueAt(tab.currentRow(), "Kennzeichen").toString());
        EXPECT_EQ(station.assi().printMenu()->Numerisch()->isEnabled(), tab.currentId() != 0);
    };
    // The immediate print made the newest test current: the grid stands on it.
    ASSERT_TRUE(WaitFor([&] { return unprocessed.currentRow() == 0; }));
    EXPECT_EQ(Plates(unprocessed), (QStringList{"B-2", "A-1"}));
    sameTest(unprocessed);

    // The arrow keys move the row; the views follow.
    unprocessed.grid()->setFocus();
    QTest::keyClick(unprocessed.grid(), Qt::Key_Down);
    EXPECT_EQ(unprocessed.currentRow(), 1);
    sameTest(unprocessed);
    QTest::keyClick(unprocessed.grid(), Qt::Key_Up);
    sameTest(unprocessed);

    // A search that narrows the archive makes its first row current.
    ClickRow(unprocessed, 1);
    QTest::mouseClick(unprocessed.leftButton(), Qt::LeftButton); // files A-1
    station.assi().tabs()->setCurrentIndex(TfoAssi::TabArchive);
    TestListTab &archive = station.archive();
    TfoSuchenKFZ *search = station.windows->foSuchenKFZ.get();
    QTimer::singleShot(0, search, [search] {
        QTest::keyClicks(search->edKennz(), "A");
        QTest::keyClick(search->edKennz(), Qt::Key_Return);
    });
    QTest::mouseClick(archive.leftButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(archive), QStringList{"A-1"});
    sameTest(archive);
}

// The edits take typing only while they are bound to a row: after the last test was deleted they
// are empty and read-only, so nothing typed into them is lost.
TEST(MainWindow, EditsWithoutARowAreEmptyAndReadOnly) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    TestListTab &unprocessed = station.unprocessed();
    ClickRow(unprocessed, 0);
    QLineEdit *name = unprocessed.fields()->edit("Name");
    QLineEdit *order = unprocessed.fields()->edit("AuftragsNr");
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_FALSE(order->isReadOnly());
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton);
    ASSERT_EQ(unprocessed.model().rowCount(), 0);
    for (const char *field : {"Name", "AuftragsNr", "Ort", "Fabrikat"}) {
        QLineEdit *edit = unprocessed.fields()->edit(field);
        EXPECT_TRUE(edit->isReadOnly()) << field;
        EXPECT_TRUE(edit->text().isEmpty()) << field;
    }
    EXPECT_FALSE(station.assi().printMenu()->Numerisch()->isEnabled());
}

// "Speichern" on a test without a registration says why it is not filed; a registration typed
// into the grid afterwards files it, and the archive lists it with the vehicle row filing made.
// A second click of a double click on "loeschen" does not delete the next test.
TEST(MainWindow, FilingWithoutRegistrationSaysWhyAndARegistrationTypedLaterIsFiled) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "KEEP 1", 1));
    ASSERT_TRUE(station.playAndWait(station.lane, "", 2));
    TestListTab &unprocessed = station.unprocessed();
    ClickRow(unprocessed, 0);
    QTest::mouseClick(unprocessed.leftButton(), Qt::LeftButton);
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), station.assi().state().Text(txtCannotFileWithoutRegistration));
    EXPECT_EQ(unprocessed.model().rowCount(), 2);

    // The registration typed into the grid's cell.
    const int column = unprocessed.model().columnOf(QStringLiteral("Kennzeichen"));
    ASSERT_TRUE(
        unprocessed.model().setData(unprocessed.model().index(0, column), QStringLiteral("NEW 2")));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(unprocessed.leftButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(unprocessed), QStringList{"KEEP 1"});
    station.assi().tabs()->setCurrentIndex(TfoAssi::TabArchive);
    EXPECT_EQ(Plates(station.archive()), QStringList{"NEW 2"});

    station.assi().tabs()->setCurrentIndex(TfoAssi::TabCustomerVehicle);
    ASSERT_TRUE(station.playAndWait(station.lane, "KEEP 3", 2));
    ClickRow(unprocessed, 0);
    QTest::mouseDClick(unprocessed.rightButton(), Qt::LeftButton);
    QTest::mouseClick(unprocessed.rightButton(), Qt::LeftButton);
    EXPECT_EQ(Plates(unprocessed), QStringList{"KEEP 1"});
}

// A print that fails leaves the printer ready: printing to a PDF file chosen afterwards works.
TEST(MainWindow, AFailedPrintDoesNotStopLaterPrinting) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    station.assi().printer().printer().setOutputFormat(QPrinter::PdfFormat);
    station.assi().printer().printer().setOutputFileName(QString()); // no file: cannot start
    station.assi().printMenu()->PrintNumeric();
    EXPECT_EQ(station.takeErrors().size(), 1);

    const QString pdf = station.path("after.pdf");
    QPrinter &printer = station.assi().printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    station.assi().printMenu()->PrintNumeric();
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
}

TEST(MainWindow, OpensInTheMiddleOfItsScreen) {
    TestStation station;
    station.start();
    const QRect screen = station.assi().screen()->availableGeometry();
    const QPoint offset = station.assi().frameGeometry().center() - screen.center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();
}
