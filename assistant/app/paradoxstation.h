// The station's own tables from an earlier installation: found in the local database folder of
// the alias kovadb, and imported there into a new database of ours.
#pragma once

#include "paradox/paradoximport.h"

#include <QString>
#include <optional>

// The local database folder of the station when it holds an earlier installation's Paradox
// tables and no database of ours; empty otherwise (a server alias, no tables, already imported).
QString StationParadoxFolder(const QString &workDir);

// Imports the tables of folder into a new database there, its report beside it. Cancelled through
// options.progress: nothing stored, the new empty database removed again (so the next start
// offers the import again), and nothing returned. Errors throw.
std::optional<ParadoxImportResult> ImportStationParadoxTables(const QString &workDir,
                                                              ParadoxImportOptions options);
