// The language table: lookups in every column and the country variant drawn from its content.
#include "app/appstate.h"

#include <gtest/gtest.h>
#include <memory>

// Column 1 holds the German texts, 2 the English and 3 the third language's, as these cases show;
// the texts are compared exactly, so the padding and colons of the header rows count.
TEST(LanguageTable, LooksUpRowsInEveryColumn) {
    const LanguageTable table = LanguageTable::Builtin();
    struct Case {
        LangRow row;
        int column;
        const char *text;
    };
    const Case cases[] = {
        {txtMenuFile, 1, "&Datei"},
        {txtMenuFile, 2, "&File"},
        {txtMenuFile, 3, "&Fichier"},
        {txtMenuClose, 1, "Schließen"},
        {txtHdrRegNo, 1, "Kennzeichen  : "},
        {txtHdrMileage, 3, "Kilomètre.      : "},
        {txtTabCustomerVehicle, 2, "Customer/Car data´s"},
        {txtDiffRearAtLimit, 3, "Diff. ARR  à la limite"},
        {txtLangThird, 1, "französisch"},
    };
    // The literals hold characters such as ß and è, so they are read as UTF-8 before being
    // compared with the table's QString.
    for (const Case &c : cases)
        EXPECT_EQ(table.text(c.row, c.column), QString::fromUtf8(c.text)) << c.text;
    // The table must have exactly one row per enum value; a row added on only one side fails here.
    EXPECT_EQ(table.rowCount(), int(LangRowCount));
}

// Rows are reached by offsets: the language names follow txtLangGerman in order, and each OK row
// is followed by its not-OK text and then its at-limit text. Reordering the enum breaks these
// checks.
TEST(LanguageTable, KeepsTheOrderOtherCodeReliesOn) {
    EXPECT_EQ(txtLangEnglish, txtLangGerman + 1);
    EXPECT_EQ(txtLangThird, txtLangGerman + 2);
    for (LangRow okRow : {txtDiffFrontOk, txtDiffRearOk, txtDiffParkingOk}) {
        const LanguageTable table = LanguageTable::Builtin();
        EXPECT_TRUE(table.text(LangRow(okRow + 1), 2).endsWith("N.OK"));
        EXPECT_TRUE(table.text(LangRow(okRow + 2), 2).endsWith("at Limit"));
    }
}

// Column 0 gives the first column's text and 7 the third column's, so an out-of-range column is
// clamped rather than rejected.
TEST(LanguageTable, ClampsAColumnOutsideTheTable) {
    const LanguageTable table = LanguageTable::Builtin();
    EXPECT_EQ(table.text(txtSave, 0), "Speichern");
    EXPECT_EQ(table.text(txtSave, 7), "Mémoriser");
}

// Only "polnisch" gives PL and a gravity factor of 10.0. "Polnisch" falls back to EU, so the match
// is case-sensitive.
TEST(LanguageTable, DerivesTheCountryVariantFromTheGermanNameOfTheThirdLanguage) {
    struct Case {
        const char *germanThird;
        CountryVariant variant;
        double gravity;
    };
    const Case cases[] = {
        {"französisch", CountryVariant::EU, 9.81},
        {"polnisch", CountryVariant::PL, 10.0},
        {"Polnisch", CountryVariant::EU, 9.81},
        {"russisch", CountryVariant::RUS, 9.81},
    };
    for (const Case &c : cases) {
        // A fresh state for each case, so no variant or gravity from the previous case carries
        // over.
        auto state = std::make_unique<AppState>();
        state->languageTable.setText(txtLangThird, 1, QString::fromUtf8(c.germanThird));
        state->LanguageIndex = 2; // the current language plays no part
        // The derivation reads the table, so the text must be set first.
        state->deriveCountryVariant();
        EXPECT_EQ(state->countryVariant, c.variant) << c.germanThird;
        EXPECT_DOUBLE_EQ(state->GravityFactor, c.gravity) << c.germanThird;
    }
}
