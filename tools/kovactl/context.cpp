#include "kovactl.h"

#include "app/readystate.h"
#include "app/reportservice.h"

#include <QCoreApplication>
#include <QStringList>

AppState &KovactlContext::prepareState() {
    if (state)
        return *state;
    StartUp startUp;
    startUp.WorkDir = workDir;
    startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // --lang de|en|fr picks column 1, 2 or 3 for this call only.
    startUp.LanguageIndex = int(QStringList{"de", "en", "fr"}.indexOf(languageCode)) + 1;
    state = MakeReadyState(startUp);
    return *state;
}

KovaDatabase &KovactlContext::openDatabase() {
    if (!database)
        database = OpenStationDatabase(workDir);
    return *database;
}
