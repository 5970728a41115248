// kovactl backup and restore: the station in one file, and back into an empty station.
#include "app/stationbackup.h"
#include "kovactl.h"
#include "options.h"
#include "store/engineconfig.h"

#include <QDir>

namespace {

// Takes exactly one argument that is not an option, resolved against the directory kovactl was
// started in: no argument gives "FILE is required", while {"a", "b"} or {"--x"} gives the second
// message.
QString FileArgument(const KovactlContext &context, const QStringList &args) {
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        throw UsageError(args.isEmpty() ? "FILE is required"
                                        : "exactly one FILE is taken, and no option");
    return CallerPath(context.callerDir, args.first());
}

// The station is read from the working directory and the default engine config path, and written
// to the one file; the summary counts the stored tests and the station files taken along.
int RunBackup(KovactlContext &context, const QStringList &args) {
    const QString file = FileArgument(context, args);
    const StationBackupResult result =
        BackupStation(context.workDir, EngineConfig::DefaultFilePath(), file);
    PrintLine(QStringLiteral("backed up %1 tests and %2 station files into %3 (%4 bytes)")
                  .arg(result.tests)
                  .arg(result.members.size())
                  .arg(QDir::toNativeSeparators(result.file))
                  .arg(result.bytes));
    return 0;
}

// The argument order is the reverse of a backup: the file is the source, and the working directory
// is the target. Each copied table is reported first, then each station file written, then the
// location.
int RunRestore(KovactlContext &context, const QStringList &args) {
    const QString file = FileArgument(context, args);
    const StationRestoreResult result =
        RestoreStation(file, context.workDir, EngineConfig::DefaultFilePath());
    for (const CopiedTable &table : result.tables)
        PrintLine(QStringLiteral("copied %1 %2 rows, %3 blob bytes, checked")
                      .arg(table.name)
                      .arg(table.rows)
                      .arg(table.blobBytes));
    for (const QString &member : result.members)
        PrintLine(QStringLiteral("wrote %1").arg(member));
    PrintLine(
        QStringLiteral("restored %1 into %2").arg(QDir::toNativeSeparators(file), result.location));
    return 0;
}

// Each registration pairs the command name, its usage line and its help text with the handler that
// runs it.
const KovactlRegistration backup({
    "backup",
    "backup FILE",
    "a consistent copy of the station's database and files in FILE, also while the assistant "
    "stores tests",
    &RunBackup,
});

const KovactlRegistration restore({
    "restore",
    "restore FILE",
    "the backup FILE into this empty station, every row checked",
    &RunRestore,
});

} // namespace
