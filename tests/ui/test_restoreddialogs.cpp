// Minimising a dialog and restoring it keeps what the operator typed and picked: only a real
// showing (from the menu or the archive's search) reads the stored values again. One table over
// the four dialogs that load on showing.
#include "Firma.h"
#include "Grundeinstellung.h"
#include "Mitarbeiter.h"
#include "SuchenKFZ.h"
#include "app/employeelines.h"
#include "station.h"
#include "store/dataset.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// What the operator leaves unsaved in one dialog, and how to read it back.
struct RestoreCase {
    const char *name;
    std::function<QDialog *(AssistantWindows &)> dialog;
    std::function<void(QDialog &)> enter;
    std::function<QString(QDialog &)> entered;
    QString expected;
};

QString CheckedText(QButtonGroup *group) {
    return group->checkedButton() ? group->checkedButton()->text() : QString();
}

const RestoreCase RestoreCases[] = {
    {"Settings", [](AssistantWindows &w) { return w.foGrundeinstellung.get(); },
     [](QDialog &d) {
         static_cast<TfoGrundeinstellung &>(d).PrintModeGroup()->button(1)->click();
         static_cast<TfoGrundeinstellung &>(d).ComPortGroup()->button(7)->click();
     },
     [](QDialog &d) {
         auto &settings = static_cast<TfoGrundeinstellung &>(d);
         return CheckedText(settings.PrintModeGroup()) + " " + CheckedText(settings.ComPortGroup());
     },
     "Sofort Drucken COM7:"},
    {"CompanyAddress", [](AssistantWindows &w) { return w.foFirma.get(); },
     [](QDialog &d) { static_cast<TfoFirma &>(d).edit(2)->setText("Neue Straße 5"); },
     [](QDialog &d) { return static_cast<TfoFirma &>(d).edit(2)->text(); }, "Neue Straße 5"},
    {"EmployeeLines", [](AssistantWindows &w) { return w.foMitarbeiter.get(); },
     [](QDialog &d) {
         // A line typed into the grid's editor, not yet stored.
         EmployeeGrid &grid = *static_cast<TfoMitarbeiter &>(d).DBGrid1();
         const QModelIndex third = grid.model()->index(2, 0);
         grid.setCurrentIndex(third);
         grid.edit(third);
         for (QLineEdit *editor : grid.viewport()->findChildren<QLineEdit *>())
             if (editor->isVisible())
                 editor->setText("Prüfer Neu");
     },
     [](QDialog &d) {
         EmployeeGrid &grid = *static_cast<TfoMitarbeiter &>(d).DBGrid1();
         for (QLineEdit *editor : grid.viewport()->findChildren<QLineEdit *>())
             if (editor->isVisible())
                 return QString::number(grid.currentIndex().row()) + " " + editor->text();
         return QString::number(grid.currentIndex().row());
     },
     "2 Prüfer Neu"},
    {"VehicleSearch", [](AssistantWindows &w) { return w.foSuchenKFZ.get(); },
     [](QDialog &d) { static_cast<TfoSuchenKFZ &>(d).edKennz()->setText("M-K"); },
     [](QDialog &d) { return static_cast<TfoSuchenKFZ &>(d).edKennz()->text(); }, "M-K"},
};

void PrintTo(const RestoreCase &c, std::ostream *os) {
    *os << c.name;
}

class RestoredDialog : public testing::TestWithParam<RestoreCase> {};

} // namespace

TEST_P(RestoredDialog, KeepsUnsavedInputWhenMinimisedAndRestored) {
    const RestoreCase &c = GetParam();
    TestStation station;
    station.create();
    {
        KovaTable table(station.assi().database(), MitarbeiterTable());
        table.open();
        for (const char *text : {"Prüfer Eins", "Prüfer Zwei", "Prüfer Drei"}) {
            table.append();
            table.setField("Text", QString::fromUtf8(text));
            table.post();
        }
        table.close();
    }
    station.addVehicle("M-KV 100", "Kunde");
    station.assi().show();

    QDialog &dialog = *c.dialog(*station.windows);
    dialog.show();
    c.enter(dialog);
    ASSERT_EQ(c.entered(dialog).toStdString(), c.expected.toStdString());

    // The window system hides the minimised window and shows it again on restoring: both
    // are spontaneous events.
    dialog.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog.isMinimized());
    dialog.showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialog.isMinimized());

    EXPECT_EQ(c.entered(dialog).toStdString(), c.expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, RestoredDialog, testing::ValuesIn(RestoreCases),
                         [](const testing::TestParamInfo<RestoreCase> &info) {
                             return std::string(info.param.name);
                         });
