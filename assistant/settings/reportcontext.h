// What every report, view and decoder reads besides the test itself: the settings, the language
// and the country variant it selects, the company address and the employee lines, and the
// folder of the report pictures.
#pragma once

#include "settings/Grundeinstellung.h"
#include "settings/say.h"
#include "settings/sprachen.h"

#include <QString>
#include <array>

struct ReportContext {
    Settings settings;

    LanguageTable languageTable = LanguageTable::Builtin();
    int LanguageIndex = 0; // 1 German, 2 English, 3 third language
    CountryVariant countryVariant = CountryVariant::EU;
    double GravityFactor = 9.81;

    std::array<QString, 8> CompanyLines;    // report address lines 1..8 at indexes 0..7
    std::array<QString, 100> EmployeeTexts; // employee lines 1..100 at indexes 0..99
    // A company file that exists but could not be read, and why: the lines above are not its
    // lines, so it must not be written over with them. Empty when the file was read or missing.
    QString CompanyFileUnread;
    QString CompanyFileError;

    QString ProgramFolder; // folder of the program, with a trailing separator
    // The station's folder, with a trailing separator: its "Params.ini" is read before the
    // program folder's and the company address is written into it. Empty: the program folder.
    QString StationFolder;

    // The row's text in the current language.
    const QString &Text(LangRow row) const { return languageTable.text(row, LanguageIndex); }
    // What the program says, in the current language.
    QString Worded(const Said &said) const { return ::Worded(said, languageTable, LanguageIndex); }

    // Sets CountryVariant and GravityFactor from the language table's content.
    void deriveCountryVariant();
    // After the language or the language table changed: the language index clamped to 1..3 and
    // the country variant (with its gravity factor) derived from the table, which chooses the
    // limits tables.
    void applyLanguage();
};
