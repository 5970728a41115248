#include "kovactl.h"

#include "settings/Firma.h"
#include "settings/Grundeinstellung.h"
#include "store/engineconfig.h"

#include <QCoreApplication>

AppState &KovactlContext::prepareState() {
    if (state)
        return *state;
    state = std::make_unique<AppState>();
    state->WorkDir = workDir;
    state->ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // As the assistant starts: the settings file of the working directory (missing: defaults),
    // the country variant of the language table, the company address beside the program.
    LoadSettings(*state);
    state->deriveCountryVariant();
    LoadCompanyFile(*state);
    if (state->LanguageIndex < 1)
        state->LanguageIndex = 1;
    if (languageCode == QLatin1String("en"))
        state->LanguageIndex = 2;
    else if (languageCode == QLatin1String("fr"))
        state->LanguageIndex = 3;
    else if (languageCode == QLatin1String("de"))
        state->LanguageIndex = 1;
    return *state;
}

KovaDatabase &KovactlContext::openDatabase() {
    if (!database)
        database = KovaDatabase::OpenAlias(workDir, EngineConfig::DefaultFilePath(), KovaAliasName);
    return *database;
}
