// A station's own "languages.tsv" in the assistant: the Polish and the Russian file select their
// country variant (class list, limits, gravity factor) and put their texts on the windows; a faulty
// file is told in the error box and the built-in table runs whole.
#include "Grundeinstellung.h"
#include "evaluation/limits.h"
#include "station.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

void StoreLanguage(TestStation &station, int32_t language) {
    QByteArray bytes = SettingsBytes({});
    qToLittleEndian(language, bytes.data() + 16);
    WriteFileBytes(station.path("KOVA_Assistant.ini"), bytes);
}

QStringList Items(const QComboBox *list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

TEST(StationLanguages, ThePolishAndTheRussianFileSelectTheirVariantInTheWindows) {
    struct Case {
        const char *file;
        CountryVariant variant;
        double gravity;
        QStringList classes; // the vehicle-type list in the third language
        bool periodShown;
        double decelMin, pedalForceMax; // of a car
        const char *settingsTitle, *languageText;
    } cases[] = {
        {"docs/languages-pl.tsv",
         CountryVariant::PL,
         10.0,
         {"Sam. osob.", "Sam.cięż.", "Autobus", "Motocykl", "Ciągnik", "Przyczepa"},
         true,
         50,
         500,
         "Ustawienia podstawowe",
         "polski"},
        {"docs/languages-ru.tsv",
         CountryVariant::RUS,
         9.81,
         {"M1", "M2", "N1", "N2"},
         false,
         0.59,
         490,
         "Основные настройки",
         "русский"},
    };
    for (const Case &c : cases) {
        TestStation station;
        WriteFileBytes(station.ownProgramFolder() + "languages.tsv",
                       ReadFileBytes(SourceDir() + "/" + c.file));
        StoreLanguage(station, 3);
        station.start();
        const AppState &state = station.assi().state();
        EXPECT_EQ(state.countryVariant, c.variant) << c.file;
        EXPECT_EQ(state.GravityFactor, c.gravity) << c.file;
        const LimitSet limits = SelectLimits(state, state);
        EXPECT_DOUBLE_EQ(limits.DecelMin, c.decelMin) << c.file;
        EXPECT_DOUBLE_EQ(limits.PedalForceMax, c.pedalForceMax) << c.file;

        TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.settingsTitle)) << c.file;
        EXPECT_TRUE(dialog.cbFahrzeugtyp()->isVisible()) << c.file;
        EXPECT_EQ(Items(dialog.cbFahrzeugtyp()), c.classes) << c.file;
        EXPECT_EQ(dialog.cbFahrzeugtyp()->currentText(), c.classes.first()) << c.file;
        EXPECT_EQ(dialog.cbEuPl()->isVisible(), c.periodShown) << c.file;
        EXPECT_EQ(dialog.cbSprache()->currentText(), QString::fromUtf8(c.languageText)) << c.file;
    }
}

TEST(StationLanguages, AFaultyFileIsToldAndTheBuiltInTableRunsWhole) {
    TestStation station;
    WriteFileBytes(station.ownProgramFolder() + "languages.tsv",
                   "row\tde\ten\tpl\ntxtLangThird\tpolnisch\tPolish\tpolski\n"
                   "txtSettingsTitle\tGrundeinstellungen\tAdjust Base\n");
    StoreLanguage(station, 3);
    station.start();
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    // Said in the interface language: the third of the built-in table, French.
    EXPECT_TRUE(errors[0].contains("languages.tsv, ligne 3 :")) << errors[0].toStdString();
    const AppState &state = station.assi().state();
    EXPECT_EQ(state.countryVariant, CountryVariant::EU);
    EXPECT_EQ(state.GravityFactor, 9.81);
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Installation base")); // French, built in
    EXPECT_FALSE(dialog.cbFahrzeugtyp()->isVisible());
}
