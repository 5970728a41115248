#include "kovactl.h"

#include "settings/Firma.h"
#include "settings/Grundeinstellung.h"
#include "store/engineconfig.h"

#include <QCoreApplication>
#include <QStringList>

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
    // --lang de|en|fr picks column 1, 2 or 3 for this call only.
    const int column = QStringList{"de", "en", "fr"}.indexOf(languageCode);
    if (column >= 0)
        state->LanguageIndex = column + 1;
    return *state;
}

KovaDatabase &KovactlContext::openDatabase() {
    if (!database)
        database = KovaDatabase::OpenAlias(workDir, EngineConfig::DefaultFilePath(), KovaAliasName);
    return *database;
}
