#include "app/readystate.h"

#include "base/error.h"
#include "settings/Firma.h"
#include "settings/Grundeinstellung.h"
#include "settings/languagefile.h"

#include <QFileInfo>

StationLanguages LoadStationLanguages(const StartUp &startUp) {
    StationLanguages languages;
    if (!startUp.LanguageFile.isEmpty()) {
        languages.table = ReadLanguageFile(startUp.LanguageFile, languages.table);
        return languages;
    }
    QString path;
    for (const QString &folder : {startUp.StationFolder, startUp.ProgramFolder}) {
        if (!folder.isEmpty() &&
            QFileInfo::exists(folder + QString::fromLatin1(LanguageFileName))) {
            path = folder + QString::fromLatin1(LanguageFileName);
            break;
        }
    }
    if (path.isEmpty())
        return languages;
    // A station's file that cannot be used must not keep the program from starting: it says
    // so and runs with the built-in texts.
    try {
        languages.table = ReadLanguageFile(path, languages.table);
    } catch (const KovaError &error) {
        languages.error = error.text();
    }
    return languages;
}

std::unique_ptr<AppState> MakeReadyState(const StartUp &startUp) {
    auto state = std::make_unique<AppState>();
    state->WorkDir = startUp.WorkDir;
    state->ProgramFolder = startUp.ProgramFolder;
    state->StationFolder = startUp.StationFolder;
    if (startUp.Languages) {
        state->languageTable = *startUp.Languages;
    } else if (startUp.ReadFiles) {
        StationLanguages languages = LoadStationLanguages(startUp);
        state->languageTable = std::move(languages.table);
        state->LanguageFileError = languages.error;
    }
    // The variant first: loading the settings fills the dialog's lists by it.
    state->deriveCountryVariant();
    if (startUp.ReadFiles) {
        LoadSettings(*state, state->WorkDir, state->ComPortName);
        LoadCompanyFile(*state);
    } else {
        Settings &s = state->settings;
        s.StartView = s.PrintMode = s.DeletePeriod = s.VehicleType = s.RegistrationPeriod = 1;
        s.Language = state->LanguageIndex = 1;
    }
    if (startUp.LanguageIndex >= 1 && startUp.LanguageIndex <= 3)
        state->LanguageIndex = startUp.LanguageIndex;
    return state;
}
