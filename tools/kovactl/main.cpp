// kovactl: import, list, show and print tests without a window.
#include "app/stationfolder.h"
#include "base/error.h"
#include "kovactl.h"
#include "kovactlapp.h"
#include "options.h"
#include "output.h"
#include "settings/languagefile.h"
#include "settings/say.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A function-local static is built on first use, so the static KovactlRegistration objects of the
// command files can add to it whatever their initialization order. Commands stay in registration
// order, which is also the order of the overview.
std::vector<KovactlCommand> &Commands() {
    static std::vector<KovactlCommand> commands;
    return commands;
}

// One shared stream serves standard error. QTextStream buffers, so text reaches the terminal only
// when the stream is flushed or destroyed at exit.
QTextStream &Err() {
    static QTextStream err(stderr);
    return err;
}

void PrintOverview(QTextStream &out) {
    out << "usage: kovactl [--workdir DIR] [--lang de|en|fr|pl|ru|1|2|3] [--language-table FILE] "
           "COMMAND [ARGS]\n\ncommands:\n";
    // Each usage is padded to 60 columns so the summaries line up.
    for (const KovactlCommand &command : Commands())
        out << "  " << QString::fromUtf8(command.usage).leftJustified(60) << ' ' << command.summary
            << '\n';
    out << "\n--lang: the language of the reports and of the messages on standard error for this\n"
           "  call, by name or by column of the language table (1 German, 2 English, 3 its third\n"
           "  language: French built in; pl and ru need a table whose third language they are).\n"
           "  Without it the reports speak the station's language and the messages English.\n"
           "\n--language-table FILE: a UTF-8 file whose rows (name, German, English, third "
           "language,\n  tab-separated, after a header line) replace the built-in texts for this "
           "call; without it,\n  the station's \"languages.tsv\", else the program folder's, is "
           "used "
           "if it exists.\n"
           "\n--workdir DIR: the station folder. Without it: the current folder when it is a "
           "station\n  (it holds KOVA_Assistant.ini or kovadb/) or kovactl runs from its build "
           "folder;\n  else the station named in /etc/xdg/kova/station.conf; else\n"
           "  ~/.local/share/kova-assistant/station.\n"
           "\n'kovactl COMMAND --help' describes one command.\n";
}

// The returned pointer points into the command vector, so it stays valid only while no further
// command is registered.
const KovactlCommand *FindCommand(const QString &name) {
    for (const KovactlCommand &command : Commands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Standard error carries exactly one line per failure; Qt's own notices (such as a missing
// runtime folder on a headless machine) would break that. KOVACTL_VERBOSE=1 shows them.
void QuietMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // Fatal messages always reach standard error because the process ends after them; setting
    // KOVACTL_VERBOSE to any value shows the rest.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("KOVACTL_VERBOSE"))
        Err() << message << '\n';
}

// The command word of the raw arguments: the first one after the common options, or null.
const char *CommandName(int argc, char **argv) {
    // The three options that take a value skip that value; any other option, such as --help or
    // --version, means the call names no command. Example: kovactl --lang de show 5 yields show,
    // and kovactl --version yields null.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--workdir" || arg == "--lang" || arg == "--language-table")
            ++i;
        else if (!arg.startsWith("--"))
            return argv[i];
        else
            return nullptr;
    }
    return nullptr;
}

} // namespace

KovactlRegistration::KovactlRegistration(const KovactlCommand &command) {
    Commands().push_back(command);
}

// --help or -h counts anywhere among the command's arguments.
bool WantsHelp(const KovactlCommand &command, const QStringList &args) {
    if (!args.contains(QLatin1String("--help")) && !args.contains(QLatin1String("-h")))
        return false;
    QTextStream(stdout) << "usage: kovactl [--workdir DIR] " << command.usage << "\n\n"
                        << command.summary << '\n';
    return true;
}

void PrintWarning(const Said &said) {
    Err() << "kovactl: " << MessageText(said) << '\n';
    Err().flush();
}

// Each line is flushed so output reaches a pipe at once and keeps its order with what goes to
// standard error.
void PrintLine(const QString &line) {
    static QTextStream out(stdout);
    out << line << '\n';
    out.flush();
}

int main(int argc, char **argv) {
    qInstallMessageHandler(QuietMessageHandler);
    // The command is looked up in the raw argv before any application exists, because
    // MakeKovactlApplication chooses the kind of application from it.
    const KovactlCommand *named = FindCommand(QString::fromLocal8Bit(CommandName(argc, argv)));
    const std::unique_ptr<QCoreApplication> app = MakeKovactlApplication(named, argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    KovactlContext context;
    context.callerDir = QDir::currentPath();
    bool workDirNamed = false;
    // The common options come before the command word; the loop stops at the first argument
    // without a leading --.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help")) {
            QTextStream out(stdout);
            PrintOverview(out);
            return 0;
        }
        if (option == QLatin1String("--version")) {
            QTextStream(stdout) << "kovactl " << KOVA_VERSION << '\n';
            return 0;
        }
        // Without a following value, --workdir, --lang and --language-table fall through to the
        // unknown-option error below.
        if ((option == QLatin1String("--workdir") || option == QLatin1String("--lang")) &&
            !args.isEmpty()) {
            workDirNamed = workDirNamed || option == QLatin1String("--workdir");
            (option == QLatin1String("--workdir") ? context.workDir : context.languageCode) =
                args.takeFirst();
            continue;
        }
        if (option == QLatin1String("--language-table") && !args.isEmpty()) {
            // Named from where kovactl was started, as every path the user types.
            context.languageTable = CallerPath(context.callerDir, args.takeFirst());
            continue;
        }
        Err() << "kovactl: unknown option " << option << '\n';
        PrintOverview(Err());
        return 2;
    }
    // An unknown --lang code fails before the wording is set, so this message is always English.
    if (!context.languageCode.isEmpty() && LanguageColumnOf(context.languageCode) == 0) {
        Err() << "kovactl: --lang takes de, en, fr, pl, ru or a column 1, 2, 3\n";
        return 2;
    }
    // Standard error speaks English, which scripts read, unless --lang names a language.
    SetMessageWording([&context](const Said &said) {
        if (context.languageCode.isEmpty())
            return said.English();
        return Worded(said, context.languages(), context.languageColumn());
    });
    if (args.isEmpty()) {
        PrintOverview(Err());
        return 2;
    }
    const KovactlCommand *command = FindCommand(args.takeFirst());
    if (!command) {
        PrintOverview(Err());
        return 2;
    }
    try {
        // Without --workdir, the station is chosen from the start folder and the installed program
        // files.
        if (!workDirNamed)
            context.workDir =
                ChooseStation({}, context.callerDir,
                              FindProgramFiles(QCoreApplication::applicationDirPath()).installed)
                    .folder;
        QDir dir(context.workDir);
        // A path that exists but is not a folder gets its own message, apart from a path that is
        // missing.
        if (!dir.exists())
            throw KovaError(
                Say(QFileInfo::exists(context.workDir) ? txtWorkDirNotAFolder : txtWorkDirMissing,
                    QDir::toNativeSeparators(context.workDir)));
        // The path is made absolute before the process changes into it, so workDir stays right
        // afterwards; paths the user typed are resolved against callerDir instead.
        context.workDir = dir.absolutePath();
        QDir::setCurrent(context.workDir);
        // A command's help is answered only once the station folder has been found and entered.
        if (WantsHelp(*command, args))
            return 0;
        // A language file named for this call is checked before any command runs, whether or
        // not the command shows texts: a fault in it fails the call.
        if (!context.languageTable.isEmpty())
            ReadLanguageFile(context.languageTable, LanguageTable::Builtin(),
                             LanguageFileUse::ForThisCall);
        // Polish and Russian are the third language of their own tables only.
        const std::optional<CountryVariant> named = LanguageVariantOf(context.languageCode);
        // Only pl and ru yield a variant, and the table in use must derive that same variant.
        if (named && DeriveCountryVariant(context.languages()) != *named) {
            Err() << "kovactl: --lang " << context.languageCode
                  << " needs a language table whose third language it is (--language-table "
                     "FILE, or languages.tsv in the station or program folder)\n";
            return 2;
        }
        // The command's return value becomes the process's exit status.
        return command->run(context, args);
    } catch (const UsageError &error) {
        Err() << "kovactl: " << error.what() << "\nusage: kovactl [--workdir DIR] "
              << command->usage << '\n';
        return 2;
    } catch (const KovaError &error) {
        Err() << "kovactl: " << MessageText(error.said()) << '\n';
        return 1;
    } catch (const std::exception &error) {
        Err() << "kovactl: " << error.what() << '\n';
        return 1;
    }
}
