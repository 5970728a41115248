#include "kovactl.h"

#include "app/readystate.h"
#include "app/stationdatabase.h"
#include "app/stationfolder.h"

#include <QCoreApplication>
#include <QStringList>

AppState &KovactlContext::prepareState() {
    if (state)
        return *state;
    StartUp startUp;
    startUp.WorkDir = workDir;
    startUp.ProgramFolder = FindProgramFiles(QCoreApplication::applicationDirPath()).folder;
    startUp.StationFolder = workDir + QLatin1Char('/');
    // --lang de|en|fr picks column 1, 2 or 3 for this call only.
    startUp.LanguageIndex = int(QStringList{"de", "en", "fr"}.indexOf(languageCode)) + 1;
    startUp.LanguageFile = languageTable;
    // A settings or company file that cannot be read does not stop the command: it is said once
    // and the command goes on with what a new installation has, as the assistant does.
    QStringList unreadFiles;
    startUp.UnreadFiles = &unreadFiles;
    state = MakeReadyState(startUp);
    for (const QString &unread : unreadFiles)
        PrintWarning(unread);
    // The program folder's language file could not be used: said, and the call goes on with
    // the built-in texts, as the assistant does. A file named by --language-table throws instead.
    if (!state->LanguageFileError.isEmpty())
        PrintWarning(state->LanguageFileError);
    return *state;
}

KovaDatabase &KovactlContext::openDatabase() {
    if (!database) {
        database = OpenStationDatabase(workDir);
        // A read-only database of an earlier release is read without the indexes it lacks.
        const QString notice = database->missingIndexNotice();
        if (!notice.isEmpty())
            PrintWarning(notice);
    }
    return *database;
}
