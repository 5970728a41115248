// Every window's captions in German, English and French from the language table: at start-up,
// after a language is chosen in the settings dialog, and with a language index outside 1..3.
#include "Grundeinstellung.h"
#include "captiontable.h"
#include "settings/languagefile.h"
#include "station.h"
#include "testsupport.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The settings file of a station whose stored language is this one.
void StoreLanguage(TestStation &station, int32_t language) {
    QByteArray bytes = SettingsBytes({});
    qToLittleEndian(language, bytes.data() + 16);
    WriteFileBytes(station.path("KOVA_Assistant.ini"), bytes);
}

// Compares every caption of the table with the column of this language (1..3).
void ExpectCaptions(AssistantWindows &windows, int language) {
    for (const ExpectedCaption &caption : ExpectedCaptions()) {
        const QString expected = QString::fromUtf8(caption.texts[language - 1]);
        EXPECT_EQ(ShownCaption(windows, caption).toStdString(), expected.toStdString())
            << caption.window << " " << caption.control << " column " << caption.column
            << " language " << language;
    }
}

} // namespace

TEST(Captions, EveryWindowShowsTheStoredLanguageOnceTheMainWindowIsShown) {
    for (int language : {1, 2, 3}) {
        TestStation station;
        StoreLanguage(station, language);
        station.start();
        ExpectCaptions(*station.windows, language);
    }
}

TEST(Captions, ALanguageChosenInTheSettingsReachesEveryWindowWithUebernehmen) {
    TestStation station;
    station.start();
    ExpectCaptions(*station.windows, 1);
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    dialog.cbSprache()->setCurrentIndex(2); // "französisch"
    EXPECT_EQ(station.assi().state().LanguageIndex, 3);
    QTest::mouseClick(dialog.findChild<QPushButton *>("Button2"), Qt::LeftButton);
    ExpectCaptions(*station.windows, 3);
}

TEST(Captions, ALanguageIndexOutsideTheTableIsClampedFirst) {
    struct Case {
        int index, clamped;
    } cases[] = {{0, 1}, {4, 3}, {-7, 1}};
    for (const Case &c : cases) {
        TestStation station;
        StoreLanguage(station, 2);
        station.start();
        station.assi().state().LanguageIndex = c.index;
        ApplyCaptions(*station.windows);
        EXPECT_EQ(station.assi().state().LanguageIndex, c.clamped) << c.index;
        ExpectCaptions(*station.windows, c.clamped);
    }
}

TEST(Captions, TheLanguageListNamesTheLanguagesInTheCurrentOne) {
    struct Case {
        int language;
        QStringList items;
        QString text;
    } cases[] = {
        {1, {"deutsch", "englisch", "französisch"}, "deutsch"},
        {2, {"German", "English", "French"}, "English"},
        {3, {"allemande", "anglais", "francaise"}, "francaise"},
    };
    for (const Case &c : cases) {
        TestStation station;
        StoreLanguage(station, c.language);
        station.start();
        QComboBox *list = station.windows->foGrundeinstellung->cbSprache();
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, c.items) << c.language;
        EXPECT_EQ(list->currentText(), c.text) << c.language;
        // Showing the dialog fills it again, alike.
        station.windows->foGrundeinstellung->show();
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), c.text) << c.language;
    }
}

TEST(Captions, TheVariantIsDerivedAgainBeforeTheVehicleTypeListIsFilled) {
    TestStation station;
    station.start();
    AppState &state = station.assi().state();
    ASSERT_EQ(state.countryVariant, CountryVariant::EU);
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    EXPECT_FALSE(dialog.cbFahrzeugtyp()->isVisibleTo(&dialog));

    // Another table comes into force; the next captions derive its variant and list its classes.
    state.languageTable =
        ReadLanguageFile(SourceDir() + "/docs/languages-pl.tsv", LanguageTable::Builtin());
    ApplyCaptions(*station.windows);
    EXPECT_EQ(state.countryVariant, CountryVariant::PL);
    EXPECT_EQ(state.GravityFactor, 10.0);
    EXPECT_TRUE(dialog.cbFahrzeugtyp()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.cbEuPl()->isVisibleTo(&dialog));
    ASSERT_EQ(dialog.cbFahrzeugtyp()->count(), 6);
    EXPECT_EQ(dialog.cbFahrzeugtyp()->itemText(0), QStringLiteral("PKW")); // German names
    EXPECT_EQ(dialog.cbFahrzeugtyp()->currentText(), QStringLiteral("PKW"));
}

// Qt's own texts follow the interface language: the buttons of a message box Qt makes.
TEST(Captions, QtsOwnTextsSpeakTheInterfaceLanguage) {
    const char *cancel[] = {"Abbrechen", "Cancel", "Annuler"};
    for (int language : {1, 2, 3}) {
        TestStation station;
        StoreLanguage(station, language);
        station.start();
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
                  QString::fromUtf8(cancel[language - 1]))
            << "language " << language;
    }
}
