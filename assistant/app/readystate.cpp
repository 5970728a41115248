#include "app/readystate.h"

#include "settings/Firma.h"
#include "settings/Grundeinstellung.h"

std::unique_ptr<AppState> MakeReadyState(const StartUp &startUp) {
    auto state = std::make_unique<AppState>();
    state->WorkDir = startUp.WorkDir;
    state->ProgramFolder = startUp.ProgramFolder;
    if (startUp.Languages)
        state->languageTable = *startUp.Languages;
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
