#include "kovactl.h"

#include "app/readystate.h"
#include "app/stationdatabase.h"
#include "app/stationfolder.h"
#include "options.h"

#include <QCoreApplication>
#include <QStringList>

StartUp KovactlContext::startUp() const {
    StartUp startUp;
    startUp.WorkDir = workDir;
    startUp.ProgramFolder = FindProgramFiles(QCoreApplication::applicationDirPath()).folder;
    startUp.StationFolder = workDir + QLatin1Char('/');
    startUp.LanguageFile = languageTable;
    return startUp;
}

AppState &KovactlContext::prepareState() {
    if (state)
        return *state;
    StartUp startUp = this->startUp();
    // --lang picks the column for this call only.
    startUp.LanguageIndex = languageColumn();
    // A settings or company file that cannot be read does not stop the command: it is said once
    // and the command goes on with what a new installation has, as the assistant does.
    std::vector<Said> unreadFiles;
    startUp.UnreadFiles = &unreadFiles;
    state = MakeReadyState(startUp);
    for (const Said &unread : unreadFiles)
        PrintWarning(unread);
    // The program folder's language file could not be used: said, and the call goes on with
    // the built-in texts, as the assistant does. A file named by --language-table throws instead.
    if (state->LanguageFileError)
        PrintWarning(*state->LanguageFileError);
    return *state;
}

const LanguageTable &KovactlContext::languages() {
    if (state)
        return state->languageTable;
    if (!m_languages) {
        // A file that cannot be used is said by the command that reads it.
        std::optional<LanguageTable> read;
        CaughtSaid([this, &read] { read = LoadStationLanguages(startUp()).table; });
        m_languages = read ? std::move(*read) : LanguageTable::Builtin();
    }
    return *m_languages;
}

int KovactlContext::languageColumn() const {
    return LanguageColumnOf(languageCode);
}

KovaDatabase &KovactlContext::openDatabase() {
    if (!database) {
        // A database made before the journal: its rows are taken into it now, once; said at
        // the start and the end, and every tenth of the way on a long one.
        int told = -1;
        database = OpenStationDatabase(
            workDir, DatabaseAccess::ReadWrite, [&told](int64_t done, int64_t total) {
                const int tenth = total > 0 ? int(done * 10 / total) : 10;
                if (tenth == told)
                    return;
                told = tenth;
                PrintWarning(QStringLiteral("starting the journal: %1 of %2 rows taken over")
                                 .arg(done)
                                 .arg(total));
            });
        // A read-only database of an earlier release is read without the indexes it lacks.
        if (const std::optional<Said> notice = database->missingIndexNotice())
            PrintWarning(*notice);
    }
    return *database;
}
