// A station in one file and back: the database as a consistent copy taken while the assistant
// runs and stores, together with the station's own files.
//
// The backup file is an SQLite database (readable with the sqlite3 shell): the station's tables
// Messungen, Kfz and Mitarbeiter as they were at one moment, made by VACUUM INTO through the
// station's database connection (one read transaction: a test stored meanwhile is either wholly
// in it or not at all), plus two tables of its own:
//
//   KovaBackup(Name TEXT PRIMARY KEY, Value TEXT)  Format "1", Program, Created (ISO, UTC),
//                                                  Station (the folder it was taken from), and
//                                                  the row count of each table ("Rows Messungen")
//   KovaStationFiles(Path TEXT PRIMARY KEY, Data BLOB NOT NULL)
//                                                  "KOVA_Assistant.ini", "Params.ini",
//                                                  "languages.tsv" and "ports/<name>" (a port
//                                                  link is kept as the text of its target)
#pragma once

#include "store/migration.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// Tells how far a backup or restore got, 0..100, with a short English name of the step.
using StationProgress = std::function<void(int percent, const QString &step)>;

struct StationBackupResult {
    QString file;        // the backup file written
    int64_t tests = 0;   // rows of Messungen in it
    int64_t bytes = 0;   // its size
    QStringList members; // the station's files in it
};

// The engine configuration the station's programs read (the user's, else the system-wide one).
QString StationEngineConfigFile();

// Writes the backup of the station in workDir, whose database is the alias kovadb of the engine
// configuration at configFile, into file (replaced as a whole when the backup is complete; a
// failed backup leaves no file behind and an existing one as it was). An alias on a database
// server throws with how to back it up with pg_dump instead.
StationBackupResult BackupStation(const QString &workDir, const QString &configFile,
                                  const QString &file, const StationProgress &progress = {});

struct StationRestoreResult {
    std::vector<CopiedTable> tables; // copied and checked, as migrate does
    QStringList members;             // station files written
    QString location;                // the database restored into
};

// Restores a backup file into the station in workDir, which must be empty (or not yet exist):
// the backup is checked (PRAGMA integrity_check, every station file's path), its tables are
// copied into the database of the alias kovadb (as the engine configuration at configFile
// describes it, relative to workDir) and compared with it row by row and field by field, then
// the station's files are written. A failure throws and leaves the station folder empty.
StationRestoreResult RestoreStation(const QString &file, const QString &workDir,
                                    const QString &configFile,
                                    const StationProgress &progress = {});

// True for the path of a station file a backup may hold: "KOVA_Assistant.ini", "Params.ini",
// "languages.tsv" or "ports/<name>" (letters, digits, '.', '_', '-'; not starting with '.').
// Nothing else is ever written by a restore.
bool IsStationMemberPath(const QString &path);
