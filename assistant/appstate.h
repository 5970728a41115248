// The program-wide state of the assistant: one object, passed by reference, no globals.
#pragma once

#include "charts/chartframe.h"
#include "decode/curveset.h"
#include "decode/decodedtest.h"
#include "link/capturestate.h"
#include "settings/Grundeinstellung.h"
#include "settings/sprachen.h"

#include <QString>
#include <array>

// Owns the records that the subsystems share. Large (the curve samples alone are 96 x 512
// doubles), so it lives on the heap: create it with std::make_unique<AppState>().
struct AppState {
    Settings settings;
    QString ComPortName; // "COM1:" .. "COM8:", empty until a port was chosen or loaded

    LanguageTable languageTable = LanguageTable::Builtin();
    int LanguageIndex = 0; // 1 German, 2 English, 3 third language
    CountryVariant countryVariant = CountryVariant::EU;
    double GravityFactor = 9.81;

    CaptureState capture;
    DecodedTest decoded;
    CurveSet curves;
    BrakeLineTable brakeLines{};

    std::array<QString, 8> CompanyLines;    // report address lines 1..8 at indexes 0..7
    std::array<QString, 100> EmployeeTexts; // employee lines 1..100 at indexes 0..99

    ChartFrame chartFrame; // plot frame and scales of the curve charts, set by whoever draws

    bool TestSelected = false;
    bool AutoPrinted = false;

    QString WorkDir;       // the working directory: settings file, alias folder, ports/
    QString ProgramFolder; // folder of the program, with a trailing separator

    // The row's text in the current language.
    const QString &Text(LangRow row) const { return languageTable.text(row, LanguageIndex); }

    // Sets CountryVariant and GravityFactor from the language table's content.
    void deriveCountryVariant();
};
