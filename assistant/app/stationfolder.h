// Where a program finds its own read-only files and the station it works for, in a build tree and
// when installed as a package.
#pragma once

#include <QString>

// Name of the folder under the system's and the user's data folders that holds the program's
// files and the user's default station.
inline const QString KovaDataName = QStringLiteral("kova-assistant");

// The program's read-only files (report pictures, the shipped "Params.ini" and "languages.tsv")
// for a program started from applicationDir, with a trailing separator. In a build tree they lie
// beside the program (its folder holds bmpsScreen/); installed, in ../share/kova-assistant/ from
// the program's folder (/usr/bin -> /usr/share/kova-assistant/).
struct ProgramFiles {
    QString folder;
    bool installed = false;
};
ProgramFiles FindProgramFiles(const QString &applicationDir);

// True when folder already is a station: it holds the settings file "KOVA_Assistant.ini" or the
// default database folder "kovadb".
bool IsStationFolder(const QString &folder);

// The station a program works for, and why it was chosen.
enum class StationSource {
    Option,        // named on the command line (--station, kovactl --workdir)
    CurrentFolder, // the current folder is a station, or the program runs from a build tree
    SharedConfig,  // named by the system-wide configuration kova/station.conf
    UserDefault,   // the user's own under $XDG_DATA_HOME/kova-assistant/station
};
struct StationChoice {
    QString folder; // absolute, without a trailing separator; exists
    StationSource source = StationSource::CurrentFolder;
};

// The station, in this order: the folder named on the command line (created when missing); the
// current folder when it is a station, or when the program was not installed (a build tree works
// in its current folder, as it always did); the folder named by STATION= in the first
// kova/station.conf of $XDG_CONFIG_DIRS (default /etc/xdg), for a PC that several operators share;
// else the user's station $XDG_DATA_HOME/kova-assistant/station (~/.local/share/...), created on
// first start. A folder that cannot be created, or a name that is not a folder, throws KovaError.
StationChoice ChooseStation(const QString &option, const QString &currentDir, bool installed);

// The system-wide configuration file that may name a shared station: the first
// kova/station.conf found in $XDG_CONFIG_DIRS; empty when there is none.
QString SharedStationConfigFile();
// The user's default station folder (not created).
QString UserStationFolder();
