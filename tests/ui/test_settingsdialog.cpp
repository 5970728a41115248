// The basic settings dialog on the real settings file of a station: loading on show, saving the
// 32 bytes, reopening the port, and the language list ignoring text that names no language.
#include "Grundeinstellung.h"
#include "app/pagedlistmodel.h"
#include "station.h"
#include "testlisttab.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Returns the first push button anywhere under the window whose caption equals the text exactly;
// if none matches, it records a non-fatal failure and returns null, so the test goes on running.
QPushButton *Button(QWidget &window, const QString &text) {
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

} // namespace

TEST(SettingsDialog, OkWritesTheThirtyTwoBytesAndReceivesOnTheNewPort) {
    TestStation station;
    station.start();
    PseudoTerminal second;
    // The second pseudo-terminal is linked as port 2, so after the dialog switches to that port, a
    // plate played on it can only arrive if the station has reopened the port.
    station.linkPort(2, second.slavePath());
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    // These checked ids are what the dialog shows for the station's starting settings file, read
    // when the dialog is shown.
    EXPECT_EQ(dialog.PrintModeGroup()->checkedId(), 2);
    EXPECT_EQ(dialog.DeletePeriodGroup()->checkedId(), 1);
    EXPECT_EQ(dialog.ComPortGroup()->checkedId(), 1);
    EXPECT_EQ(dialog.PlateCountGroup()->checkedId(), 2);
    EXPECT_FALSE(dialog.cbEuPl()->isVisible()); // EU: no period and no vehicle-type list
    EXPECT_FALSE(dialog.cbFahrzeugtyp()->isVisible());

    dialog.ComPortGroup()->button(2)->click();
    dialog.DeletePeriodGroup()->button(3)->click();
    dialog.PlateCountGroup()->button(4)->click();
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    // The eighth 32-bit field, PlateCount, starts at 7 × 4 = 28; button 4 of its group stores the
    // value 4 as four little-endian bytes.
    QByteArray expected = SettingsBytes({2, 3, 2});
    expected.replace(28, 4, QByteArray("\x04\0\0\0", 4)); // four plates
    EXPECT_EQ(ReadFileBytes(station.path("KOVA_Assistant.ini")), expected);
    // The running state takes the new port and deletion period at once, without a restart.
    EXPECT_EQ(station.assi().state().ComPortName, QStringLiteral("COM2:"));
    EXPECT_EQ(station.assi().state().settings.DeletePeriod, 3);

    // Receiving the plate on the second terminal proves that the station listens on the new port.
    ASSERT_TRUE(station.playAndWait(second, "M-AB 123", 1));
}

TEST(SettingsDialog, AbbrechenWritesNothingAndShowingLoadsTheFileAgain) {
    TestStation station;
    station.start();
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    const QByteArray before = ReadFileBytes(station.path("KOVA_Assistant.ini"));
    dialog.PrintModeGroup()->button(1)->click();
    QTest::mouseClick(Button(dialog, "Abbrechen"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // "Abbrechen" leaves the file byte for byte as before, even though a print-mode button was
    // clicked first.
    EXPECT_EQ(ReadFileBytes(station.path("KOVA_Assistant.ini")), before);

    // Another program changed the file: the next show reads it.
    WriteFileBytes(station.path("KOVA_Assistant.ini"), SettingsBytes({1, 2, 1}));
    // Showing the dialog again reads the file anew, so the ids follow the bytes just written, not
    // the dialog's last state.
    dialog.show();
    EXPECT_EQ(dialog.PrintModeGroup()->checkedId(), 1);
    EXPECT_EQ(dialog.DeletePeriodGroup()->checkedId(), 2);
}

TEST(SettingsDialog, UebernehmenSavesAndStaysOpen) {
    TestStation station;
    station.start();
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    dialog.PrintModeGroup()->button(1)->click();
    QTest::mouseClick(Button(dialog, "Übernehmen"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // Only the print mode changed; every other field still holds its starting value, and the
    // dialog stays open.
    EXPECT_EQ(ReadFileBytes(station.path("KOVA_Assistant.ini")), SettingsBytes({1, 1, 1}));
    EXPECT_EQ(station.assi().state().settings.PrintMode, 1);
}

TEST(SettingsDialog, TypedLanguageTextThatNamesNoLanguageIsIgnored) {
    TestStation station;
    station.start();
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    QComboBox *languages = dialog.cbSprache();
    ASSERT_EQ(languages->count(), 3);
    languages->setEditText(QStringLiteral("Klingonisch"));
    // Text matching no item keeps the index it had before, 1.
    EXPECT_EQ(station.assi().state().LanguageIndex, 1);
    // Item 1, counted from zero, gives LanguageIndex 2, so the index kept in the state counts from
    // one.
    languages->setEditText(languages->itemText(1));
    EXPECT_EQ(station.assi().state().LanguageIndex, 2);
    // In effect at once, though nothing was saved.
    EXPECT_EQ(ReadFileBytes(station.path("KOVA_Assistant.ini")), SettingsBytes({}));
}

namespace {

// A settings file as a station may have it at start: none, or one whose values have no button.
struct ShownSettingsCase {
    const char *name;
    // When false, the file is removed before start, so the station starts with no settings file.
    bool fileExists;
    int32_t fields[8]; // StartView, PrintMode, DeletePeriod, ComPort, Language, VehicleType,
                       // RegistrationPeriod, PlateCount
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const ShownSettingsCase &c, std::ostream *os) {
    *os << c.name;
}

// The second case stores PrintMode 7 and ComPort 9, and zeros where the groups expect ids from 1,
// so the dialog has no button for those values.
const ShownSettingsCase ShownSettingsCases[] = {
    {"NoFile", false, {}},
    {"ValuesWithoutButtons", true, {0, 7, 0, 9, 1, 1, 1, 3}},
    {"StoredValues", true, {3, 2, 2, 1, 1, 1, 1, 4}},
};

class ShownSettings : public testing::TestWithParam<ShownSettingsCase> {};

} // namespace

// Every group shows a checked button, and "OK" without any change stores exactly what is checked.
TEST_P(ShownSettings, OkStoresWhatTheDialogShows) {
    const ShownSettingsCase &c = GetParam();
    TestStation station;
    const QString file = station.path("KOVA_Assistant.ini");
    if (c.fileExists) {
        QByteArray bytes;
        // Each field becomes four little-endian bytes; for example, 7 becomes 07 00 00 00, which
        // gives a 32-byte file.
        for (int32_t value : c.fields) {
            char le[4];
            qToLittleEndian(value, le);
            bytes.append(le, 4);
        }
        WriteFileBytes(file, bytes);
    } else {
        QFile::remove(file);
    }
    station.start();
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    // Each group is paired with the field it is saved to, at byte offset 4 × field. The StartView
    // group has no accessor, so it is found inside the box named "GroupBox1".
    const std::pair<QButtonGroup *, int> groups[] = {
        {dialog.findChild<QGroupBox *>("GroupBox1")->findChild<QButtonGroup *>(), 0}, // hidden
        {dialog.PrintModeGroup(), 1},
        {dialog.DeletePeriodGroup(), 2},
        {dialog.ComPortGroup(), 3},
        {dialog.PlateCountGroup(), 7},
    };
    int shown[8] = {};
    for (const auto &[group, field] : groups) {
        // A group with no checked button reports -1, so an id of at least 1 means some button is
        // checked.
        EXPECT_GE(group->checkedId(), 1) << "no button checked in the group of field " << field;
        shown[field] = group->checkedId();
    }
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);

    const QByteArray saved = ReadFileBytes(file);
    ASSERT_EQ(saved.size(), 32);
    // Only the five fields that have a button group are compared; Language, VehicleType and
    // RegistrationPeriod are not.
    for (const auto &[group, field] : groups)
        EXPECT_EQ(qFromLittleEndian<int32_t>(saved.constData() + 4 * field), shown[field])
            << "field " << field;
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, ShownSettings, testing::ValuesIn(ShownSettingsCases),
                         [](const testing::TestParamInfo<ShownSettingsCase> &info) {
                             // The case name becomes the test's suffix, such as "/NoFile".
                             return std::string(info.param.name);
                         });
