// The employee text-line dialog on a real employee table: lines typed into the grid are stored and
// loaded for the reports, texts cut to 81 characters, deleting a row keeps the entry behind the
// last one, a refused write keeps the typed text and the dialog, and the 100 lines a test can name.
#include "Mitarbeiter.h"
#include "app/employeelines.h"
#include "station.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"
#include "writesrefused.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EmployeeDialog : public testing::Test {
protected:
    void start(const QStringList &rows = {}) {
        station.create();
        KovaTable table(station.assi().database(), MitarbeiterTable());
        table.open();
        for (const QString &text : rows) {
            table.append();
            table.setField("Text", text);
            table.post();
        }
        table.close();
        station.assi().show();
        dialog = station.windows->foMitarbeiter.get();
        station.assi().findChild<QAction *>("MitarbeiterTextzeile1")->trigger();
        ASSERT_TRUE(dialog->isVisible());
    }
    EmployeeGrid &grid() const { return *dialog->DBGrid1(); }
    EmployeeLinesModel &model() const { return dialog->taMitarbeiter(); }
    // Types into the cell of this row as the operator does: the editor opens, the keys go in.
    void typeInto(int row, const QString &text) {
        grid().setCurrentIndex(model().index(row, 0));
        grid().edit(model().index(row, 0));
        // Editors closed before wait for their deletion; the open one is the visible one.
        QLineEdit *editor = nullptr;
        for (QLineEdit *candidate : grid().viewport()->findChildren<QLineEdit *>())
            if (candidate->isVisible())
                editor = candidate;
        ASSERT_NE(editor, nullptr);
        // Typed as the keyboard would insert it (umlauts included).
        editor->selectAll();
        editor->insert(text);
    }
    void appendAndType(const QString &text) {
        if (model().rowCount() > 0)
            grid().setCurrentIndex(model().index(model().rowCount() - 1, 0));
        QTest::keyClick(&grid(), Qt::Key_Down);
        typeInto(model().rowCount() - 1, text);
    }
    void speichern() {
        QTest::mouseClick(dialog->findChild<QPushButton *>("buSpeichern"), Qt::LeftButton);
    }
    QStringList storedTexts() const {
        QStringList texts;
        KovaTable table(station.assi().database(), MitarbeiterTable());
        table.open();
        for (; !table.eof() && !table.isEmpty(); table.next())
            texts << table.fieldText("Text");
        return texts;
    }
    const std::array<QString, 100> &employeeTexts() const {
        return station.assi().state().EmployeeTexts;
    }

    TestStation station;
    TfoMitarbeiter *dialog = nullptr;
};

} // namespace

TEST_F(EmployeeDialog, LinesTypedIntoTheGridAreStoredAndLoadedForTheReports) {
    start();
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(model().rowCount(), 0);
    appendAndType("Prüfer: A. Schmidt");
    appendAndType("Prüfer: B. Meier");
    speichern();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedTexts(), (QStringList{"Prüfer: A. Schmidt", "Prüfer: B. Meier"}));
    EXPECT_EQ(employeeTexts()[0], QStringLiteral("Prüfer: A. Schmidt"));
    EXPECT_EQ(employeeTexts()[1], QStringLiteral("Prüfer: B. Meier"));

    // Shown again: the grid reads the table; the rows are numbered 1, 2 as the employee numbers.
    dialog->show();
    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_EQ(model().headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    EXPECT_EQ(model().headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
}

TEST_F(EmployeeDialog, TheFirstEightRowsAreNumberedOneToEight) {
    QStringList rows;
    for (int i = 1; i <= 10; ++i)
        rows << QStringLiteral("Zeile %1").arg(i);
    start(rows);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(grid().model()->headerData(row, Qt::Vertical).toString(),
                  QString::number(row + 1));
    EXPECT_TRUE(grid().verticalHeader()->isVisible());
}

TEST_F(EmployeeDialog, ATextOf90CharactersIsHeldWithItsFirst81) {
    start({"kurz"});
    const QString ninety = QString(90, QLatin1Char('x')).replace(0, 6, "Prüfer");
    typeInto(0, ninety);
    speichern();
    EXPECT_EQ(employeeTexts()[0], ninety.left(81));
    EXPECT_EQ(storedTexts(), QStringList{ninety.left(81)});
}

TEST_F(EmployeeDialog, DeletingTheLastOfFiveRowsKeepsTheFifthEntry) {
    start({"eins", "zwei", "drei", "vier", "fünf"});
    EXPECT_EQ(employeeTexts()[4], QStringLiteral("fünf")); // loaded when the main window showed
    grid().setCurrentIndex(model().index(4, 0));
    QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(model().rowCount(), 4);
    speichern();
    EXPECT_EQ(storedTexts(), (QStringList{"eins", "zwei", "drei", "vier"}));
    // Only rows 1..4 were refreshed; the fifth entry keeps the deleted text until the next start.
    EXPECT_EQ(employeeTexts()[3], QStringLiteral("vier"));
    EXPECT_EQ(employeeTexts()[4], QStringLiteral("fünf"));
}

TEST_F(EmployeeDialog, SpeichernWithoutAChangeClosesAndKeepsTheLines) {
    start({"eins"});
    station.assi().state().EmployeeTexts[0] = "im Speicher";
    speichern();
    EXPECT_FALSE(dialog->isVisible());
    // Loaded again from the table.
    EXPECT_EQ(employeeTexts()[0], QStringLiteral("eins"));
}

TEST_F(EmployeeDialog, ATextTheTableRefusesStaysInTheGridAndTheDialogStaysOpen) {
    start({"alt"});
    typeInto(0, "neu");
    {
        WritesRefused refused;
        speichern();
    }
    ASSERT_FALSE(station.errors().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(model().data(model().index(0, 0)).toString(), QStringLiteral("neu"));
    EXPECT_EQ(employeeTexts()[0], QStringLiteral("alt"));
    EXPECT_EQ(storedTexts(), QStringList{"alt"});

    // Closed and shown again, the dialog still holds the waiting text.
    dialog->close();
    dialog->show();
    EXPECT_EQ(model().data(model().index(0, 0)).toString(), QStringLiteral("neu"));

    // The disk takes bytes again: the same button stores the waiting text and closes.
    station.takeErrors();
    speichern();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedTexts(), QStringList{"neu"});
    EXPECT_EQ(employeeTexts()[0], QStringLiteral("neu"));
}

TEST_F(EmployeeDialog, NoLineIsAddedBeyondTheHundredthButMoreStoredOnesAreShown) {
    QStringList rows;
    for (int i = 1; i <= 100; ++i)
        rows << QStringLiteral("Zeile %1").arg(i);
    start(rows);
    grid().setCurrentIndex(model().index(99, 0));
    QTest::keyClick(&grid(), Qt::Key_Down);
    EXPECT_EQ(model().rowCount(), 100);
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("100")) << errors[0].toStdString();

    // Rows another program added beyond the hundredth are listed (and can be deleted); the
    // reports hold the first hundred.
    dialog->close();
    KovaTable table(station.assi().database(), MitarbeiterTable());
    table.open();
    table.append();
    table.setField("Text", "Zeile 101");
    table.post();
    table.close();
    dialog->show();
    EXPECT_EQ(model().rowCount(), 101);
    speichern();
    EXPECT_EQ(employeeTexts()[99], QStringLiteral("Zeile 100"));
}
