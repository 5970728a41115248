// Bringing an old installation along: the tests, vehicles and employee lines of its Paradox tables
// copied into the test database with their Ids, in one transaction, and checked before the commit.
#pragma once

#include "base/error.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class KovaDatabase;

// File names of the old installation's tables, as they are written there (any letter case is
// found).
inline const QString ParadoxTestsFile = QStringLiteral("Messungen.db");
inline const QString ParadoxVehiclesFile = QStringLiteral("Kfz.DB");
inline const QString ParadoxEmployeesFile = QStringLiteral("Mitarbeiter.DB");
// Name of the report of refused and changed rows, written beside the target.
inline const QString ParadoxReportFile = QStringLiteral("paradox-import.csv");

struct ParadoxProgress {
    QString table;         // the table being read ("Messungen")
    bool checking = false; // reading again to compare with what was stored
    int64_t done = 0;      // rows of all passes done
    int64_t total = 0;     // rows of all passes
};

struct ParadoxImportOptions {
    QString folder;      // where the old tables are
    bool dryRun = false; // read, store and check, then roll back: the target stays as it was
    QString reportPath;  // the CSV report of refused and changed rows; empty: none
    // Called every few hundred rows; returning false cancels the import (nothing is stored).
    std::function<bool(const ParadoxProgress &)> progress;
};

struct ParadoxImportResult {
    int64_t tests = 0;
    int64_t vehicles = 0;
    int64_t employeeLines = 0;
    int64_t refusedRows = 0; // not stored, listed in the report
    int64_t changedRows = 0; // stored with a change (new Id, shortened text, no date), listed
    int64_t blobBytes = 0;   // print and curve data copied
    std::vector<Said> notes; // about whole tables: a field or a table missing, fields not copied
    QString reportPath;      // the report written; empty when none was asked for
    double seconds = 0;
};

// The import was cancelled through the progress callback; nothing was stored.
class ParadoxImportCancelled : public KovaError {
public:
    ParadoxImportCancelled();
};

// True when folder holds a test table of the old installation (Messungen.db in any letter case).
bool HoldsParadoxTables(const QString &folder);
// The report's place for an import into `to`: its alias folder, or workDir for a server.
QString ParadoxReportPath(const KovaDatabase &to, const QString &workDir);

// Reads the three tables of options.folder and stores their rows in the empty tables of `to`:
// tests with their Ids (new tests continue after the highest), one vehicle row per registration,
// the employee lines in table order. One transaction: before the commit every stored row is read
// back and compared with the old table, field by field and blobs byte for byte. Rows that the
// test database cannot take as they are are refused or changed, and listed in the report.
// Throws (and stores nothing) when a table cannot be read, is locked by a program of the old
// installation, the blob file a row needs is missing, the target holds rows, or on cancel.
ParadoxImportResult ImportParadoxTables(KovaDatabase &to, const ParadoxImportOptions &options);
