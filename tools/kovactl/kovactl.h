// Commands of kovactl and what they share: the parsed common options and the program state.
#pragma once

#include "app/appstate.h"
#include "app/readystate.h"
#include "store/database.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

// Wrong usage: kovactl prints the message and the command's usage and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KovactlContext {
    QString workDir; // absolute; also the process's current directory
    QString
        callerDir; // the current directory kovactl was started in; user paths are relative to it
    QString languageCode; // from --lang ("de", "en", "fr", "pl", "ru", "1" .. "3"), or empty
    // --language-table FILE, absolute: its rows replace the built-in texts for this call; empty
    // for the program folder's "languages.tsv", if there is one.
    QString languageTable;
    std::unique_ptr<AppState> state;
    std::unique_ptr<KovaDatabase> database; // tables and queries of a command end before it

    // The state as the assistant has it after start-up: settings loaded, language applied.
    AppState &prepareState();
    // The language table of this call (--language-table, else the station's or the program
    // folder's "languages.tsv", else the built-in one), for what kovactl says; the built-in one
    // when that file cannot be used. Read on first use.
    const LanguageTable &languages();
    // The column of the language table that --lang names (1 German, 2 English, 3 the third
    // language); 0 without --lang.
    int languageColumn() const;
    // The database under the alias kovadb relative to the working directory, as the assistant
    // opens it; created when missing.
    KovaDatabase &openDatabase();

private:
    StartUp startUp() const;
    std::optional<LanguageTable> m_languages;
};

struct KovactlCommand {
    const char *name;
    const char *usage;   // e.g. "show ID"
    const char *summary; // one line for the command list
    int (*run)(KovactlContext &context, const QStringList &args);
    // Draws (fonts, pictures): runs in a GUI application. The others start without one, which
    // spares the font set-up at every start.
    bool paints = false;
};

// A command file registers itself with a static KovactlRegistration.
struct KovactlRegistration {
    explicit KovactlRegistration(const KovactlCommand &command);
};

// True when args asks for help; prints the command's usage in that case.
bool WantsHelp(const KovactlCommand &command, const QStringList &args);
// Writes one line to standard output.
void PrintLine(const QString &line);
// Writes "kovactl: <text>" to standard error for a fault the call goes on after.
void PrintWarning(const Said &said);
