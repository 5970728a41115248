// The application state as the assistant has it after start-up, built in one place for the
// assistant, kovactl, the tests and the benchmarks.
#pragma once

#include "app/appstate.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct StartUp {
    // The working folder: its settings file "KOVA_Assistant.ini" is read (missing: defaults) and
    // it holds the alias folder and ports/.
    QString WorkDir;
    // The program's folder, with a trailing separator: the company address "Params.ini" is read
    // from it (missing: empty lines) and the report pictures are found in it.
    QString ProgramFolder;
    // The station's folder, with a trailing separator: its "Params.ini" and "languages.tsv" are
    // read before the program folder's, and the company address is written into it. Empty: the
    // program folder alone, for both.
    QString StationFolder;
    // False: no file is read; the settings are those of a new installation.
    bool ReadFiles = true;
    // 1..3 overrides the language of the settings for this run; 0 keeps it.
    int LanguageIndex = 0;
    // Another language table, for instance one whose third language is Polish or Russian.
    std::optional<LanguageTable> Languages;
    // A language file whose rows replace the built-in texts for this run (kovactl
    // --language-table): a fault in it throws. When empty, "languages.tsv" in the StationFolder,
    // else in the ProgramFolder, is read if it exists; a fault in that one is noted in
    // LanguageFileError and the built-in table stays. Neither is read when Languages is given or
    // ReadFiles is false.
    QString LanguageFile;
    // When given, a settings file or company address file that exists but cannot be read (too
    // short, not a regular file, unreadable) does not throw: its error is appended here, followed
    // by what is used in its place, and the state goes on with what a new installation has (the
    // default settings, an empty address). kovactl and the assistant say each once and go on;
    // the state keeps the errors (UnreadFileErrors), so that later readings do not repeat them.
    std::vector<Said> *UnreadFiles = nullptr;
};

// The language table of this start-up (see StartUp::LanguageFile), with the error of a program
// folder's language file that could not be used (empty when there was none).
struct StationLanguages {
    LanguageTable table = LanguageTable::Builtin();
    std::optional<Said> error;
};
StationLanguages LoadStationLanguages(const StartUp &startUp);

// The language table set up, settings loaded, country variant derived from the language table,
// company address read, the language override applied. File errors throw with their own text.
std::unique_ptr<AppState> MakeReadyState(const StartUp &startUp);
