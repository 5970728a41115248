// The application state as the assistant has it after start-up, built in one place for the
// assistant, kovactl, the tests and the benchmarks.
#pragma once

#include "app/appstate.h"

#include <QString>
#include <memory>
#include <optional>

struct StartUp {
    // The working folder: its settings file "KOVA_Assistant.ini" is read (missing: defaults) and
    // it holds the alias folder and ports/.
    QString WorkDir;
    // The program's folder, with a trailing separator: the company address "Params.ini" is read
    // from it (missing: empty lines) and the report pictures are found in it.
    QString ProgramFolder;
    // False: no file is read; the settings are those of a new installation.
    bool ReadFiles = true;
    // 1..3 overrides the language of the settings for this run; 0 keeps it.
    int LanguageIndex = 0;
    // Another language table, for instance one whose third language is Polish or Russian.
    std::optional<LanguageTable> Languages;
};

// Settings loaded, country variant derived from the language table, company address read, the
// language override applied. File errors throw with their own text.
std::unique_ptr<AppState> MakeReadyState(const StartUp &startUp);
