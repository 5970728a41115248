// KOVA Assistant: receives the lane's tests, lists, files and prints them.
#include "app/paradoxstation.h"
#include "app/readystate.h"
#include "app/stationfolder.h"
#include "appwindows.h"
#include "canvas/fonts.h"
#include "errorbox.h"
#include "paradoxoffer.h"
#include "qttranslations.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

const char *const Usage =
    "usage: KovaAssistant [--station DIR] [--quit-after-start] [Qt options]\n"
    "       KovaAssistant --help | --version\n"
    "\n"
    "Receives the test lane's tests on the serial port, keeps them in the station's database,\n"
    "shows, judges and prints them.\n"
    "\n"
    "  --station DIR       work for the station in DIR (created when missing): its settings,\n"
    "                      database folder, Params.ini, languages.tsv and ports/\n"
    "  --quit-after-start  start up as usual, then quit as soon as the main window is shown\n"
    "                      (exit status 0 when start-up raised no error)\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "\n"
    "Without --station: the current folder when it is a station (it holds KOVA_Assistant.ini or\n"
    "the folder kovadb) or when the program runs from its build folder; else the station named\n"
    "by STATION= in /etc/xdg/kova/station.conf; else ~/.local/share/kova-assistant/station.\n";

struct Options {
    QString station;
    bool quitAfterStart = false;
};

// Reads our own options before Qt sees the command line, so --help and --version work without
// a display. Returns an exit status when the program is done, -1 to go on.
int ReadOptions(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("KovaAssistant %s\n", KOVA_VERSION);
            return 0;
        }
        if (std::strcmp(arg, "--quit-after-start") == 0) {
            options.quitAfterStart = true;
        } else if (std::strcmp(arg, "--station") == 0) {
            if (i + 1 >= argc) {
                std::fputs("KovaAssistant: --station needs a folder\n", stderr);
                return 2;
            }
            options.station = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strncmp(arg, "--", 2) == 0) {
            std::fprintf(stderr, "KovaAssistant: unknown option %s\n%s", arg, Usage);
            return 2;
        }
    }
    return -1;
}

// The offer of the Paradox import speaks the station's language, as its settings and language
// file give it; what cannot be read there is said by the main window, which reads them again.
void OfferStationParadoxImport(const StartUp &startUp) {
    if (StationParadoxFolder(startUp.WorkDir).isEmpty())
        return;
    StartUp probe = startUp;
    std::vector<Said> unread;
    probe.UnreadFiles = &unread;
    const std::unique_ptr<AppState> language = MakeReadyState(probe);
    language->applyLanguage();
    ApplyQtTranslations(*language);
    SetBoxWording([&language](const Said &said) { return language->Worded(said); });
    OfferParadoxImport(startUp.WorkDir); // says its own errors
    SetBoxWording({});
}

} // namespace

int main(int argc, char **argv) {
    Options cli;
    if (const int status = ReadOptions(argc, argv, cli); status >= 0)
        return status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA Assistant"));
    QApplication::setApplicationVersion(QStringLiteral(KOVA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kova-assistant"));
    InstallFontSubstitutions();
    AssiOptions options;
    std::unique_ptr<AssistantWindows> windows;
    // The start-up check runs unattended: an error is written out instead of waiting in a box.
    bool startError = false;
    if (cli.quitAfterStart)
        SetErrorBoxHook([&startError](QWidget *, const QString &text) {
            startError = true;
            std::fprintf(stderr, "KovaAssistant: %s\n", qUtf8Printable(text));
        });
    RunHandler(nullptr, [&] {
        const ProgramFiles program = FindProgramFiles(QCoreApplication::applicationDirPath());
        const StationChoice station =
            ChooseStation(cli.station, QDir::currentPath(), program.installed);
        // The station is the current directory, as it always was: the settings file, the alias
        // folder and ports/ are found relative to it.
        QDir::setCurrent(station.folder);
        options.startUp.WorkDir = station.folder;
        options.startUp.StationFolder = station.folder + QLatin1Char('/');
        options.startUp.ProgramFolder = program.folder;
        OfferStationParadoxImport(options.startUp);
        windows = CreateAssistantWindows(options);
    });
    if (!windows)
        return 1;
    windows->foAssi->show();
    if (cli.quitAfterStart) {
        // After the show steps and the first events: the start-up is complete.
        QTimer::singleShot(0, &app, [&app, &startError] { app.exit(startError ? 1 : 0); });
    }
    return app.exec();
}
