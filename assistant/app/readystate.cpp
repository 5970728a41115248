/*
 * Builds the start-up application state in a fixed order: the language table, then the country
 * variant derived from it, then the settings and company address, then the language override. An
 * explicit language file throws on a fault. A found languages.tsv only notes its fault. With
 * UnreadFiles given, an unreadable settings or company file is noted and replaced by
 * new-installation values.
 */
#include "app/readystate.h"

#include "base/error.h"
#include "settings/Firma.h"
#include "settings/Grundeinstellung.h"
#include "settings/languagefile.h"
#include "settings/say.h"

#include <QFileInfo>
#include <functional>

StationLanguages LoadStationLanguages(const StartUp &startUp) {
    StationLanguages languages;
    // An explicit file is read over the built-in table, and its KovaError is not caught, so a
    // fault in it throws out of start-up.
    if (!startUp.LanguageFile.isEmpty()) {
        languages.table =
            ReadLanguageFile(startUp.LanguageFile, languages.table, LanguageFileUse::ForThisCall);
        return languages;
    }
    QString path;
    // The station folder is tried before the program folder. With an empty StationFolder, only the
    // program folder is checked.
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
        languages.error = error.said();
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
    // Resets the settings to their defaults and sets the listed choices and the language to 1. It
    // also serves as the fallback when the settings file cannot be read.
    const auto newInstallationSettings = [&state] {
        Settings &s = state->settings;
        s = Settings();
        s.StartView = s.PrintMode = s.DeletePeriod = s.VehicleType = s.RegistrationPeriod = 1;
        s.Language = state->LanguageIndex = 1;
        state->ComPortName.clear();
    };
    // Runs load; with UnreadFiles given, its error is noted with what is used instead.
    const auto loadOrNote = [&startUp, &state](const std::function<void()> &load,
                                               const Said &instead,
                                               const std::function<void()> &fallBack) {
        try {
            load();
        } catch (const KovaError &error) {
            // Without an UnreadFiles list the error propagates unchanged. With one, the error is
            // paired with its replacement, its text is kept in the state, and the fallback runs.
            if (!startUp.UnreadFiles)
                throw;
            startUp.UnreadFiles->push_back(Say(txtFileUnreadInstead, error.said(), instead));
            state->UnreadFileErrors.append(error.text());
            fallBack();
        }
    };
    if (startUp.ReadFiles) {
        loadOrNote([&state] { LoadSettings(*state, state->WorkDir, state->ComPortName); },
                   Say(txtNewInstallationSettingsUsed), newInstallationSettings);
        loadOrNote([&state] { LoadCompanyFile(*state); }, Say(txtCompanyAddressStaysEmpty),
                   [&state] {
                       for (QString &line : state->CompanyLines)
                           line.clear();
                   });
    } else {
        newInstallationSettings();
    }
    // Only 1 to 3 override the loaded language. 0 or any other value keeps it.
    if (startUp.LanguageIndex >= 1 && startUp.LanguageIndex <= 3)
        state->LanguageIndex = startUp.LanguageIndex;
    return state;
}
