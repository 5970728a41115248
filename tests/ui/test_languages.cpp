// A station's own "languages.tsv" in the assistant: the Polish and the Russian file select their
// country variant (class list, limits, gravity factor) and put their texts on the windows; a faulty
// file is told in the error box and the built-in table runs whole; what the program says speaks
// the interface language.
#include "Grundeinstellung.h"
#include "Mitarbeiter.h"
#include "app/employeelines.h"
#include "evaluation/limits.h"
#include "station.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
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

// What the program says speaks the interface language, from the same row kovactl's English
// comes from: the refusal of a 101st employee line, said by the library, worded by the window.
TEST(StationLanguages, TheWindowSaysItsMessagesInItsLanguage) {
    struct Case {
        const char *language;
        int index;
        const char *file;
        const char *begins; // how the refusal begins in that language
    } cases[] = {
        {"German", 1, nullptr, "Die Mitarbeiterzeilen umfassen 100 Zeilen"},
        {"English", 2, nullptr, "The employee lines hold 100 lines"},
        {"French", 3, nullptr, "Les lignes d'employés comptent 100 lignes"},
        {"Polish", 3, "docs/languages-pl.tsv", "Wierszy pracowników jest 100"},
        {"Russian", 3, "docs/languages-ru.tsv", "Строк сотрудников уже 100"},
    };
    for (const Case &c : cases) {
        TestStation station;
        if (c.file)
            WriteFileBytes(station.ownProgramFolder() + "languages.tsv",
                           ReadFileBytes(SourceDir() + "/" + c.file));
        StoreLanguage(station, c.index);
        station.create();
        {
            KovaTable table(station.assi().database(), MitarbeiterTable());
            table.open();
            for (int line = 1; line <= 100; ++line) {
                table.append();
                table.setField("Text", QStringLiteral("Zeile %1").arg(line));
                table.post();
            }
        }
        station.assi().show();
        station.assi().findChild<QAction *>("MitarbeiterTextzeile1")->trigger();
        TfoMitarbeiter &dialog = *station.windows->foMitarbeiter;
        dialog.DBGrid1()->setCurrentIndex(dialog.taMitarbeiter().index(99, 0));
        QTest::keyClick(dialog.DBGrid1(), Qt::Key_Down);
        const QStringList errors = station.takeErrors();
        ASSERT_EQ(errors.size(), 1) << c.language;
        const AppState &state = station.assi().state();
        QString expected = state.languageTable.text(txtEmployeeLinesFull, c.index);
        EXPECT_EQ(errors[0], expected.replace(QStringLiteral("%1"), QStringLiteral("100")))
            << c.language;
        EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8(c.begins)))
            << c.language << ": " << errors[0].toStdString();
    }
}
