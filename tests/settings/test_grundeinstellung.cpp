// The basic settings: the 32-byte file, loading defaults and clamps, saving from the dialog's
// buttons, and the vehicle-type and period lists of the dialog model.
#include "app/appsettings.h"
#include "app/appstate.h"
#include "base/error.h"
#include "testsupport.h"
#include "unreadablefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Lays the values out as consecutive 4-byte little-endian int32, so {1, 2} gives 01 00 00 00 02 00
// 00 00. It builds the input files and also the exact bytes a save is expected to write;
// {languageIndex} alone gives the 4-byte slice at offset 16.
QByteArray SettingsBytes(const std::vector<int32_t> &values) {
    QByteArray bytes(int(values.size()) * 4, '\0');
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<int32_t>(values[i], bytes.data() + 4 * i);
    return bytes;
}

// Lists the fields in the order the 32-byte file stores them, as the round-trip test shows, so the
// result compares directly with the vector passed to SettingsBytes.
std::vector<int32_t> FieldsOf(const Settings &s) {
    return {s.StartView, s.PrintMode,   s.DeletePeriod,       s.ComPort,
            s.Language,  s.VehicleType, s.RegistrationPeriod, s.PlateCount};
}

// Every test gets a fresh AppState whose WorkDir is its own temporary folder, so the settings file
// from one test never reaches another.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state = std::make_unique<AppState>();
        state->WorkDir = dir.path();
    }
    QString path() const { return dir.filePath("KOVA_Assistant.ini"); }
    // Puts the given text into column 1 of txtLangThird, then derives the country variant again,
    // so any load after this call sees the variant chosen from that text.
    void useVariant(const char *germanThird) {
        state->languageTable.setText(txtLangThird, 1, QString::fromUtf8(germanThird));
        state->deriveCountryVariant();
    }

    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
};

} // namespace

// With no file, loading leaves the defaults 1,1,1,0,0,1,1,0. The save writes the dialog's buttons
// (port 5, 2 plates) and LanguageIndex 1 at offset 16, not the 0 held in settings.Language.
// ComPortName is set only by the save, after the callback has received "COM5:".
TEST_F(SettingsFile, WithoutAFileOkStoresTheChoicesOfTheNewDialog) {
    SettingsDialogModel dialog; // as created: COM5 and 2 plates checked
    LoadSettings(*state, dialog);
    EXPECT_EQ(FieldsOf(state->settings), (std::vector<int32_t>{1, 1, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(state->LanguageIndex, 1);
    EXPECT_TRUE(state->ComPortName.isEmpty()); // the port is not opened until saved once
    EXPECT_EQ(dialog.LanguageText, "deutsch");

    QStringList reopened;
    SaveSettings(*state, dialog, [&](const QString &name) { reopened << name; });
    EXPECT_EQ(ReadFileBytes(path()), SettingsBytes({1, 1, 1, 5, 1, 1, 1, 2}));
    EXPECT_EQ(reopened, QStringList{"COM5:"});
    EXPECT_EQ(state->ComPortName, "COM5:");
}

// Buttons feed start view, print mode, delete period, port and plate count. The language comes
// from LanguageIndex, and vehicle type and period come from settings as they stand. Loading turns
// port 8 into "COM8:", index 2 into "English", and each field back into its button.
TEST_F(SettingsFile, RoundTripsEveryFieldInFileOrder) {
    SettingsDialogModel dialog;
    dialog.StartViewButton = 3;
    dialog.PrintModeButton = 2;
    dialog.DeletePeriodButton = 3;
    dialog.ComPortButton = 8;
    dialog.PlateCountButton = 4;
    state->LanguageIndex = 2;
    state->settings.VehicleType = 4; // written as it stands in memory
    state->settings.RegistrationPeriod = 2;
    SaveSettings(*state, dialog);
    EXPECT_EQ(ReadFileBytes(path()), SettingsBytes({3, 2, 3, 8, 2, 4, 2, 4}));
    EXPECT_EQ(state->ComPortName, "COM8:");

    auto loaded = std::make_unique<AppState>();
    loaded->WorkDir = dir.path();
    SettingsDialogModel shown;
    LoadSettings(*loaded, shown);
    EXPECT_EQ(FieldsOf(loaded->settings), (std::vector<int32_t>{3, 2, 3, 8, 2, 4, 2, 4}));
    EXPECT_EQ(loaded->ComPortName, "COM8:");
    EXPECT_EQ(loaded->LanguageIndex, 2);
    EXPECT_EQ(shown.LanguageText, "English");
    EXPECT_EQ(
        (std::vector<int>{shown.StartViewButton, shown.PrintModeButton, shown.DeletePeriodButton,
                          shown.ComPortButton, shown.PlateCountButton}),
        (std::vector<int>{3, 2, 3, 8, 4}));
}

// The value 0x01020304 proves the little-endian read, since a big-endian read would give
// 0x04030201. The raw -7 stays in settings.Language, and only LanguageIndex is raised to 1.
TEST_F(SettingsFile, ReadsLittleEndianIntegersAndIgnoresBytesBehindThe32) {
    QByteArray bytes = SettingsBytes({4, 2, 2, 0x01020304, -7, 3, 2, 4});
    bytes.append("trailing");
    WriteFileBytes(path(), bytes);
    LoadSettings(*state);
    EXPECT_EQ(FieldsOf(state->settings), (std::vector<int32_t>{4, 2, 2, 0x01020304, -7, 3, 2, 4}));
    // A port without a button leaves the name; a language below 1 reads as German.
    EXPECT_TRUE(state->ComPortName.isEmpty());
    EXPECT_EQ(state->LanguageIndex, 1);
}

// The language is kept within 1 to 3 (0 and -5 give 1, 7 gives 3), and a vehicle type below 1
// becomes 1 while 6 and 9 stay. LanguageText follows the clamped index.
TEST_F(SettingsFile, ClampsTheLanguageAndAVehicleTypeBelowOne) {
    struct Case {
        int32_t language, vehicleType;
        int languageIndex, loadedType;
        const char *languageText;
    };
    const Case cases[] = {
        {0, 0, 1, 1, "deutsch"}, {7, -2, 3, 1, "francaise"}, {-5, 4, 1, 4, "deutsch"},
        {2, 6, 2, 6, "English"}, {3, 9, 3, 9, "francaise"},
    };
    for (const Case &c : cases) {
        WriteFileBytes(path(), SettingsBytes({1, 1, 1, 3, c.language, c.vehicleType, 1, 2}));
        SettingsDialogModel dialog;
        LoadSettings(*state, dialog);
        // The trace tags every failure in this pass with its language and vehicle type, because
        // the expectations themselves cannot tell the cases apart.
        SCOPED_TRACE(testing::Message() << c.language << "/" << c.vehicleType);
        EXPECT_EQ(state->LanguageIndex, c.languageIndex);
        EXPECT_EQ(state->settings.VehicleType, c.loadedType);
        EXPECT_EQ(dialog.LanguageText, QString::fromUtf8(c.languageText));
        // Saving stores the clamped language.
        SaveSettings(*state, dialog);
        EXPECT_EQ(ReadFileBytes(path()).mid(16, 4), SettingsBytes({c.languageIndex}));
    }
}

// Start view 9, print mode 0, delete period 4, port 9 and plate count 3 match no button, so each
// group keeps its prior choice, including the print mode of 2 set before loading.
TEST_F(SettingsFile, ValuesWithoutAButtonLeaveTheirGroupAsItWas) {
    WriteFileBytes(path(), SettingsBytes({9, 0, 4, 9, 1, 1, 1, 3}));
    SettingsDialogModel dialog;
    dialog.PrintModeButton = 2;
    LoadSettings(*state, dialog);
    // As created, every group has a button checked: start view 1, "Täglich", "COM5:", 2 plates.
    EXPECT_EQ(dialog.StartViewButton, 1);
    EXPECT_EQ(dialog.PrintModeButton, 2);
    EXPECT_EQ(dialog.DeletePeriodButton, 1);
    EXPECT_EQ(dialog.ComPortButton, 5);
    EXPECT_EQ(dialog.PlateCountButton, 2);
    // Saving stores the checked buttons, so what the dialog shows.
    SaveSettings(*state, dialog);
    EXPECT_EQ(ReadFileBytes(path()), SettingsBytes({1, 2, 1, 5, 1, 1, 1, 2}));
}

// Loading without a dialog still overwrites the in-memory vehicle type 4 and period 2 with the
// file's 1 and 1.
TEST_F(SettingsFile, ShowingTheDialogReplacesTheDecodedVehicleTypeByTheStoredOne) {
    WriteFileBytes(path(), SettingsBytes({1, 1, 1, 5, 1, 1, 1, 2}));
    state->settings.VehicleType = 4; // set by a motorcycle test
    state->settings.RegistrationPeriod = 2;
    LoadSettings(*state);
    EXPECT_EQ(state->settings.VehicleType, 1);
    EXPECT_EQ(state->settings.RegistrationPeriod, 1);
}

// The expected state shows that loading sets start view, print mode, delete period, vehicle type
// and period to 1 before it reads the file, while port, language, plate count, LanguageIndex and
// ComPortName keep their preset values.
TEST_F(SettingsFile, AShortOrUnreadableFileRaisesAnErrorNamingIt) {
    ForEachUnreadableFile(
        dir.path(), "KOVA_Assistant.ini", SettingsFileSize,
        [&] {
            state->settings = Settings{7, 7, 7, 7, 2, 7, 7, 4};
            state->LanguageIndex = 2;
            state->ComPortName = "COM7:";
        },
        [&] { LoadSettings(*state); },
        [&](const char *what) {
            // Loading stopped after the defaults: nothing else changed.
            EXPECT_EQ(FieldsOf(state->settings), (std::vector<int32_t>{1, 1, 1, 7, 2, 1, 1, 4}))
                << what;
            EXPECT_EQ(state->LanguageIndex, 2);
            EXPECT_EQ(state->ComPortName, "COM7:");
        });
}

// A folder with the file's name makes the write fail. The callback has already run and
// settings.ComPort already holds 2 when the error comes, so the error does not undo the port
// change.
TEST_F(SettingsFile, AFailedWriteRaisesAnErrorAfterThePortWasReopened) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("KOVA_Assistant.ini"));
    SettingsDialogModel dialog;
    dialog.ComPortButton = 2;
    bool reopened = false;
    try {
        SaveSettings(*state, dialog, [&](const QString &) { reopened = true; });
        ADD_FAILURE() << "no error";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains("KOVA_Assistant.ini")) << error.text().toStdString();
    }
    EXPECT_TRUE(reopened);
    EXPECT_EQ(state->settings.ComPort, 2);
}

// A 40-byte file becomes exactly 32 bytes. The loaded 2s for language, vehicle type and period are
// written back, while the old plate count of 4 gives way to the new dialog's 2. The listing proves
// that no temporary file is left beside it.
TEST_F(SettingsFile, SavingReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
    WriteFileBytes(path(), SettingsBytes({2, 2, 2, 2, 2, 2, 2, 4}) + "12345678");
    LoadSettings(*state);
    // As created: start view 1, "Sofort Drucken", "Täglich", COM5, 2 plates.
    SaveSettings(*state, SettingsDialogModel{});
    EXPECT_EQ(ReadFileBytes(path()), SettingsBytes({1, 1, 1, 5, 2, 2, 2, 2}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KOVA_Assistant.ini"});
}

// The variant chooses the list items and which controls are visible. The language picks the item
// set within the Polish variant, and the vehicle type picks the shown item. The Russian list has
// four items, yet type 6 shows "N2", and the French variant empties and hides both controls.
TEST_F(SettingsFile, TheLimitControlsFollowTheCountryVariant) {
    struct Case {
        const char *germanThird;
        int language, vehicleType, period;
        QStringList items;
        const char *text;
        bool typeVisible, periodVisible;
    };
    const Case cases[] = {
        {"polnisch",
         2,
         2,
         1,
         {"Car", "Transporter", "Bus", "Motorbike", "Tractor", "Trailer"},
         "Transporter",
         true,
         true},
        {"polnisch",
         3,
         1,
         2,
         {"Sam.osob.", "Sam.cięż.", "Autobus", "Motocykl", "Ciągnik", "Przyczepa"},
         "Sam.osob.",
         true,
         true},
        {"russisch", 1, 3, 1, {"M1", "M2", "N1", "N2"}, "N1", true, false},
        // A tractor decoded in the Russian variant shows the nearest category.
        {"russisch", 1, 6, 1, {"M1", "M2", "N1", "N2"}, "N2", true, false},
        {"französisch", 1, 1, 1, {}, "", false, false},
    };
    for (const Case &c : cases) {
        // The variant must be derived before loading, because loading reads it to fill the
        // dialog's lists.
        useVariant(c.germanThird);
        WriteFileBytes(path(), SettingsBytes({1, 1, 1, 1, c.language, c.vehicleType, c.period, 2}));
        SettingsDialogModel dialog;
        LoadSettings(*state, dialog);
        SCOPED_TRACE(c.germanThird);
        EXPECT_EQ(dialog.VehicleTypeItems, c.items);
        EXPECT_EQ(dialog.VehicleTypeText, QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.VehicleTypeVisible, c.typeVisible);
        EXPECT_EQ(dialog.PeriodVisible, c.periodVisible);
    }
}

// The loaded text "Sam. osob." is not one of the list items; a period change replaces it with the
// item "Sam.osob.". Period index 1 stores period 2, and language index 1 stores LanguageIndex 2.
// The indices -1 and 3 change nothing.
TEST_F(SettingsFile, ListChangesApplyAtOnceAndIgnoreTypedTextThatMatchesNoItem) {
    useVariant("polnisch");
    WriteFileBytes(path(), SettingsBytes({1, 1, 1, 1, 3, 1, 1, 2}));
    SettingsDialogModel dialog;
    LoadSettings(*state, dialog);
    EXPECT_EQ(dialog.VehicleTypeText, "Sam. osob.");
    EXPECT_EQ(dialog.PeriodText, "01.07.1999 - ");

    PeriodListChanged(*state, dialog, 1);
    EXPECT_EQ(state->settings.RegistrationPeriod, 2);
    EXPECT_EQ(dialog.VehicleTypeText, "Sam.osob.");
    EXPECT_EQ(dialog.PeriodText, "- 30.06.1999");
    PeriodListChanged(*state, dialog, -1);
    EXPECT_EQ(state->settings.RegistrationPeriod, 2);

    LanguageListChanged(*state, 1);
    EXPECT_EQ(state->LanguageIndex, 2);
    LanguageListChanged(*state, -1);
    LanguageListChanged(*state, 3);
    EXPECT_EQ(state->LanguageIndex, 2);
    // Cancel writes nothing; the next load restores the stored language and period.
    LoadSettings(*state, dialog);
    EXPECT_EQ(state->LanguageIndex, 3);
    EXPECT_EQ(state->settings.RegistrationPeriod, 1);
}
