// An operator's day at the main window: the filter above the lists, the lists' result column,
// Ctrl+End in a long list, the keyboard, and the status line while a test arrives.
#include "Assis.h"
#include "Grundeinstellung.h"
#include "app/listfilter.h"
#include "app/pagedlistmodel.h"
#include "app/vehiclehistory.h"
#include "historychart.h"
#include "historyfixture.h"
#include "historywindow.h"
#include "lanestream.h"
#include "listfilterbar.h"
#include "printmenu.h"
#include "rawsqlite.h"
#include "station.h"
#include "statistics/keptresults.h"
#include "statusarea.h"
#include "statusline.h"
#include "store/database.h"
#include "testlisttab.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests written as another program would have left them: registration, order number, owner.
void StoreRows(TestStation &station) {
    RawSqlite raw(station.assi().database().filePath());
    raw.run("BEGIN");
    const char *const rows[][3] = {
        {"M-AB 123", "A-100", "Berger"}, {"B-CD 4", "50%-Rabatt", "Schmidt"},
        {"O'BR 77", "X_1", "O'Neill"},   {"HH-MA 9", "a100", "Müller"},
        {"K-ZZ 1", "Q-7", "Zander"},
    };
    int day = 1;
    for (const auto &row : rows) {
        const QString plate = QString::fromUtf8(row[0]).replace("'", "''");
        raw.run(QStringLiteral("INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, AuftragsNr, "
                               "Bearbeitet) VALUES ('%1', '2026-03-0%2', '09:30:00', '%3', 'n')")
                    .arg(plate)
                    .arg(day++)
                    .arg(QString::fromUtf8(row[1])));
        raw.run(QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name) VALUES ('%1', '%2')")
                    .arg(plate, QString::fromUtf8(row[2]).replace("'", "''")));
    }
    raw.run("COMMIT");
}

void TypeFilter(TestListTab &tab, const QString &text) {
    QLineEdit *edit = tab.filterBar()->textEdit();
    edit->clear();
    // Typed as the keyboard types it; QTest types ASCII only.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
    // The list narrows once typing pauses.
    ASSERT_TRUE(WaitFor([&] { return tab.filterBar()->filter().Text == text; }));
    ASSERT_TRUE(WaitFor([&] { return tab.filterBar()->applied().Text == text; }));
}

void ActivateWindow(TfoAssi &assi) {
    assi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assi));
}

} // namespace

TEST(OperatorDay, TheFilterNarrowsByPlateOwnerAndOrderInAnyCaseWithQuoteAndPercent) {
    TestStation station;
    station.start();
    StoreRows(station);
    TfoAssi &assi = station.assi();
    assi.ShowUnprocessed();
    TestListTab &list = station.unprocessed();
    ASSERT_EQ(list.model().rowCount(), 5);
    ListFilterBar &bar = *list.filterBar();
    EXPECT_FALSE(bar.narrowedLabel()->isVisibleTo(&assi));

    const std::pair<const char *, QStringList> cases[] = {
        {"ab 1", {"M-AB 123"}},  // part of a plate
        {"SCHMIDT", {"B-CD 4"}}, // an owner, upper case
        {"müll", {"HH-MA 9"}},   // an owner with an umlaut
        {"A100", {"HH-MA 9"}},   // an order number, other case
        {"o'", {"O'BR 77"}},     // a quote in plate and owner
        {"50%", {"B-CD 4"}},     // a percent sign is no wildcard
        {"x_1", {"O'BR 77"}},    // nor an underscore
        {"%-r", {"B-CD 4"}},     {"nobody", {}},
    };
    for (const auto &[text, plates] : cases) {
        TypeFilter(list, QString::fromUtf8(text));
        EXPECT_EQ(Plates(list), plates) << text;
        // The narrowed list says so and offers to show all.
        EXPECT_TRUE(bar.narrowedLabel()->isVisibleTo(&assi)) << text;
        EXPECT_TRUE(bar.showAllButton()->isVisibleTo(&assi)) << text;
        // The views show the narrowed list's first test.
        if (!plates.isEmpty()) {
            EXPECT_EQ(assi.currentTestId(), list.currentId()) << text;
        }
    }

    // Switching tabs keeps the filter: the list comes back narrowed.
    TypeFilter(list, QStringLiteral("ber"));
    ASSERT_EQ(Plates(list), QStringList{"M-AB 123"});
    assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
    assi.tabs()->setCurrentIndex(TfoAssi::TabCustomerVehicle);
    EXPECT_EQ(bar.textEdit()->text(), QStringLiteral("ber"));
    EXPECT_EQ(Plates(list), QStringList{"M-AB 123"});

    // A date range narrows as well, together with the text.
    bar.textEdit()->clear();
    bar.fromEdit()->setDate(QDate(2026, 3, 2));
    bar.toEdit()->setDate(QDate(2026, 3, 4));
    EXPECT_EQ(Plates(list), (QStringList{"HH-MA 9", "O'BR 77", "B-CD 4"}));

    // "Alle zeigen" shows every test again.
    QTest::mouseClick(bar.showAllButton(), Qt::LeftButton);
    EXPECT_EQ(list.model().rowCount(), 5);
    EXPECT_FALSE(bar.narrowedLabel()->isVisibleTo(&assi));
    EXPECT_TRUE(bar.textEdit()->text().isEmpty());
}

TEST(OperatorDay, CtrlEndReachesTheLastOf100000Rows) {
    TestStation station;
    station.start();
    {
        RawSqlite raw(station.assi().database().filePath());
        raw.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "INSERT INTO Messungen (Id, Kennzeichen, Datum, Bearbeitet) SELECT i, "
                "'K-' || i, '2026-03-10', 'n' FROM n");
    }
    TfoAssi &assi = station.assi();
    assi.ShowUnprocessed();
    TestListTab &list = station.unprocessed();
    // Newest first, and only a first batch of the keys is read.
    ASSERT_LT(list.model().rowCount(), 100000);
    list.grid()->setFocus();
    QTest::keyClick(list.grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(list.model().rowCount(), 100000);
    EXPECT_EQ(list.currentRow(), 99999);
    EXPECT_EQ(list.currentId(), 1);
    EXPECT_EQ(assi.currentTestId(), 1);
    // And back to the top.
    QTest::keyClick(list.grid(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list.currentId(), 100000);
}

TEST(OperatorDay, TheResultColumnJudgesTheShownRowsOnly) {
    TestStation station;
    station.start();
    KovaDatabase &database = station.assi().database();
    const QDateTime at(QDate(2026, 3, 9), QTime(8, 0));
    const int32_t passed = StoreHistoryTest(database, "P-ASS 1", at, "n", RealisticPrintData());
    const int32_t failed =
        StoreHistoryTest(database, "F-AIL 2", at.addSecs(60), "n", RealisticPrintData(60));
    {
        // Many tests without texts below them: none of them is judged unless it is shown.
        RawSqlite raw(database.filePath());
        raw.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                "INSERT INTO Messungen (Id, Kennzeichen, Datum, Bearbeitet) SELECT i + 100, "
                "'N-' || i, '2026-03-01', 'n' FROM n");
    }
    TfoAssi &assi = station.assi();
    assi.ShowUnprocessed();
    TestListTab &list = station.unprocessed();
    PagedListModel &model = list.model();
    const int column = model.columnOf(QStringLiteral("Ergebnis"));
    ASSERT_GE(column, 0);
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), QStringLiteral("Ergebnis"));
    QTest::qWait(50); // painted
    list.grid()->viewport()->repaint();

    // Only the rows the grid shows were judged.
    const int shown = list.grid()->viewport()->height() / list.grid()->rowHeight(0) + 2;
    EXPECT_GT(model.derivedCellsMade(), 2);
    EXPECT_LE(model.derivedCellsMade(), shown);

    const auto cell = [&](int32_t id, int role) {
        return model.data(model.index(model.rowOfKey(id), column), role);
    };
    EXPECT_EQ(cell(failed, Qt::DisplayRole).toString(), assi.state().Text(txtHistoryFailed));
    EXPECT_EQ(cell(passed, Qt::DisplayRole).toString(), assi.state().Text(txtHistoryPassed));
    EXPECT_EQ(cell(2100, Qt::DisplayRole).toString(), assi.state().Text(txtHistoryNotJudged));
    EXPECT_EQ(cell(failed, Qt::BackgroundRole).value<QColor>(), QColor(0xf8, 0xc8, 0xc8));
    EXPECT_EQ(cell(passed, Qt::BackgroundRole).value<QColor>(), QColor(0xc8, 0xf0, 0xc8));
    EXPECT_EQ(cell(2100, Qt::BackgroundRole).value<QColor>(), QColor(0xe4, 0xe4, 0xe4));
    // The list shows the same judgement as the history of the test's vehicle.
    EXPECT_EQ(KeptResults(database, assi.state()).figures(failed)->Verdict, HistoryVerdict::Failed);

    // Another language chosen: the verdicts already shown are worded in it.
    const QString german = cell(failed, Qt::DisplayRole).toString();
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    dialog.cbSprache()->setEditText(dialog.cbSprache()->itemText(1));
    ASSERT_EQ(assi.state().LanguageIndex, 2);
    EXPECT_NE(assi.state().Text(txtHistoryFailed), german);
    EXPECT_EQ(cell(failed, Qt::DisplayRole).toString(), assi.state().Text(txtHistoryFailed));
    EXPECT_EQ(cell(passed, Qt::DisplayRole).toString(), assi.state().Text(txtHistoryPassed));
}

TEST(OperatorDay, KeysFileDeletePrintFindAndStepThroughTheTabs) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    ActivateWindow(assi);
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    ASSERT_TRUE(station.playAndWait(station.lane, "B-CD 4", 2));
    TestListTab &list = station.unprocessed();
    list.grid()->setFocus();

    // Ctrl+Tab and Ctrl+PgDn step to the next tab, Ctrl+PgUp back; F5 is "Unbearbeitete Tests".
    QTest::keyClick(&assi, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(assi.tabs()->currentIndex(), int(TfoAssi::TabNumeric));
    QTest::keyClick(&assi, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(assi.tabs()->currentIndex(), int(TfoAssi::TabCurves));
    QTest::keyClick(&assi, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(assi.tabs()->currentIndex(), int(TfoAssi::TabNumeric));
    QTest::keyClick(&assi, Qt::Key_F5);
    EXPECT_EQ(assi.tabs()->currentIndex(), int(TfoAssi::TabCustomerVehicle));

    // Del, of the main keys or the keypad, deletes the grid's test and offers its undo; the undo
    // brings it back.
    for (const Qt::KeyboardModifier keys : {Qt::NoModifier, Qt::KeypadModifier}) {
        // A second delete within a double-click's time is taken for a repeated click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        list.goToRow(0);
        list.grid()->setFocus();
        ASSERT_EQ(Plates(list), (QStringList{"B-CD 4", "M-AB 123"}));
        QTest::keyClick(list.grid(), Qt::Key_Delete, keys);
        EXPECT_EQ(Plates(list), QStringList{"M-AB 123"}) << int(keys);
        ASSERT_TRUE(assi.statusArea()->undoOffered());
        QTest::mouseClick(assi.statusArea()->undoButton(), Qt::LeftButton);
        EXPECT_EQ(Plates(list), (QStringList{"B-CD 4", "M-AB 123"}));
    }

    // Ctrl+S files the current test ("Speichern").
    list.goToRow(0);
    QTest::keyClick(&assi, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Plates(list), QStringList{"M-AB 123"});

    // Ctrl+F goes into the shown list's filter.
    QTest::keyClick(&assi, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(list.filterBar()->textEdit()->hasFocus());

    // Ctrl+P opens the print menu with its first item selected.
    QTest::keyClick(&assi, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return assi.printMenu()->isVisible(); }));
    EXPECT_EQ(assi.printMenu()->activeAction(), assi.printMenu()->Numerisch());
    assi.printMenu()->close();
}

TEST(OperatorDay, TheStatusLineShowsATestBeingReceivedAndThePortWaitingForItsDevice) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    StatusLine &line = *assi.statusLine();
    EXPECT_EQ(line.portLabel()->text(), QStringLiteral("COM1: offen"));
    EXPECT_EQ(line.lastTestLabel()->text(), QStringLiteral("noch kein Test empfangen"));
    EXPECT_FALSE(line.receivingLabel()->isVisibleTo(&assi));
    EXPECT_TRUE(line.databaseLabel()->text().contains(KovaDatabase::LocalFileName));
    EXPECT_TRUE(line.printerLabel()->text().endsWith(QStringLiteral("Nach Bestätigung")));

    // The first half of a test: the line says that a test is being received, and how much.
    const QByteArray test = LaneStream()
                                .syncPattern()
                                .vehicleBlock("KM  123456", "M-AB 123", "HU/AU     065075")
                                .bytes();
    ASSERT_TRUE(station.lane.write(test));
    ASSERT_TRUE(WaitFor([&] { return line.receivingLabel()->isVisibleTo(&assi); }));
    EXPECT_TRUE(line.receivingLabel()->text().startsWith(QStringLiteral("Test wird empfangen")));
    EXPECT_TRUE(line.receivingLabel()->text().endsWith(QStringLiteral(" KB")));
    SaveScreenshot(&assi, QStringLiteral("status-line-receiving"));

    // Its end: the test is stored, the line tells when.
    ASSERT_TRUE(station.lane.write(LaneStream().endOfTest().sync().bytes()));
    ASSERT_TRUE(WaitFor([&] {
        station.lane.write(LaneStream().sync().bytes());
        return station.unprocessed().model().rowCount() == 1;
    }));
    EXPECT_FALSE(line.receivingLabel()->isVisibleTo(&assi));
    EXPECT_EQ(line.lastTestLabel()->text(),
              QStringLiteral("Letzter Test ") +
                  station.now.toString(QStringLiteral("dd.MM.yy HH:mm")));

    // A port whose device is not there: the line says the port waits for it.
    station.linkPort(7, station.path(QStringLiteral("no-such-device")));
    assi.ReopenPort(QStringLiteral("COM7:"));
    EXPECT_EQ(line.portLabel()->text(), QStringLiteral("COM7: wartet auf das Gerät"));
    // English texts from the language table.
    assi.state().LanguageIndex = 2;
    assi.ApplyCaptions();
    EXPECT_EQ(line.portLabel()->text(), QStringLiteral("COM7: waiting for the device"));
}

TEST(OperatorDay, TheHistoryOfA1000TestVehicleJudgesNoMoreRowsThanAreVisible) {
    TestStation station;
    station.start();
    KovaDatabase &database = station.assi().database();
    StoreHistoryTest(database, "V-1000", QDateTime(QDate(2026, 1, 1), QTime(8, 0)), "n",
                     RealisticPrintData());
    {
        RawSqlite raw(database.filePath());
        raw.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                "INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, Bearbeitet, Druckdaten, "
                "Grafikdaten) SELECT Kennzeichen, date(Datum, '+' || i || ' days'), Uhrzeit, "
                "'n', Druckdaten, Grafikdaten FROM Messungen, n WHERE Kennzeichen = 'V-1000'");
    }
    TfoAssi &assi = station.assi();
    assi.ShowUnprocessed();
    TestListTab &list = station.unprocessed();
    ASSERT_GT(list.model().rowCount(), 0);
    list.goToRow(0);
    QTest::mouseClick(list.historyButton(), Qt::LeftButton);
    HistoryWindow *window = FindHistoryWindow(&assi);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    VehicleHistory &history = *window->history();
    ASSERT_EQ(history.size(), 1000);
    const QTableView *table = window->table();
    // The rows in the table's height, a row cut at its foot, and one more for the height the
    // window had before the screen's size settled it.
    const int visible = table->viewport()->height() / table->rowHeight(0) + 2;
    EXPECT_GT(history.figuresRead(), 0);
    EXPECT_LE(history.figuresRead(), std::max(visible, int(HistoryChart::TestsShown)));
    // The columns are as wide as their titles and the shown cells.
    for (int column = 0; column < table->model()->columnCount(); ++column)
        EXPECT_GE(table->columnWidth(column), table->horizontalHeader()->sectionSizeHint(column))
            << column;
}

TEST(OperatorDay, TheWindowOpensAgainWithTheSizeAndPlaceItWasClosedWith) {
    TestStation station;
    station.start();
    // A new workstation: the layout's size.
    const QSize first = station.assi().frameGeometry().size();
    EXPECT_EQ(first, TfoAssi::LayoutSize);
    station.assi().setGeometry(QRect(QPoint(60, 40), QSize(1000, 700)));
    const QRect left = station.assi().geometry();
    station.assi().close();
    EXPECT_TRUE(QFileInfo::exists(station.path(QString::fromLatin1(TfoAssi::WindowPlaceFileName))));

    station.windows.reset();
    station.start();
    QTest::qWait(100);
    EXPECT_EQ(station.assi().geometry(), left);
}
