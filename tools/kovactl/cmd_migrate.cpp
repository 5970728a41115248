// kovactl migrate: the tests of the station's local database copied into a shared one, or the
// tables of an old installation (Paradox) brought into the station's database.
#include "base/error.h"
#include "kovactl.h"
#include "options.h"
#include "output.h"
#include "paradox/paradoximport.h"
#include "settings/say.h"
#include "store/engineconfig.h"
#include "store/migration.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// "1:05" for 65 seconds.
QString MinutesSeconds(double seconds) {
    // Rounds to the nearest whole second before splitting, and pads the seconds to two digits:
    // 65.4 becomes 65 and shows as "1:05", while 59.6 becomes 60 and shows as "1:00".
    const int whole = int(seconds + 0.5);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// One line on the terminal, written over again: the table, rows per second and the time left.
class ProgressLine {
public:
    // The line is drawn only when stderr is a terminal, so redirected output never receives
    // carriage-return redraws; the clock starts when the object is made.
    ProgressLine() : m_terminal(isatty(STDERR_FILENO) != 0) { m_clock.start(); }
    // If the import throws, the destructor still clears a drawn line.
    ~ProgressLine() { finish(); }
    // Always returns true. It redraws at most once every 200 ms; m_lastMs starts at -1000, so the
    // first call draws at once.
    bool show(const ParadoxProgress &progress) {
        if (!m_terminal || m_clock.elapsed() < m_lastMs + 200)
            return true;
        m_lastMs = m_clock.elapsed();
        const double seconds = double(m_lastMs) / 1000.0;
        // With done 3000 after 10 s, the rate is 300 rows/s; with total 6000, left is 3000 / 300 =
        // 10 s, shown as "0:10". A zero rate gives zero time left rather than a division by zero.
        const double rate = seconds > 0 ? double(progress.done) / seconds : 0;
        const double left = rate > 0 ? double(progress.total - progress.done) / rate : 0;
        const QString line =
            QStringLiteral("%1 %2: %3 of %4 rows, %5 rows/s, %6 left")
                .arg(progress.checking ? QStringLiteral("checking") : QStringLiteral("copying"),
                     progress.table)
                .arg(progress.done)
                .arg(progress.total)
                .arg(qint64(rate))
                .arg(MinutesSeconds(left));
        // The \r returns to the start of the line, and padding to 78 columns blanks what a longer
        // earlier line left behind.
        std::fprintf(stderr, "\r%-78s", line.toLocal8Bit().constData());
        std::fflush(stderr);
        m_shown = true;
        return true;
    }
    void finish() {
        // This clears only when something was drawn. Resetting m_shown makes the destructor's
        // second call do nothing after an explicit finish.
        if (m_shown)
            std::fprintf(stderr, "\r%-78s\r", "");
        m_shown = false;
    }

private:
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
    qint64 m_lastMs = -1000;
};

// The import writes into the alias named by to, from the default engine config. The folder is
// resolved against the caller's directory. The progress callback holds line by reference, which is
// valid because line lives until this function returns.
int RunParadoxImport(KovactlContext &context, const QString &folder, const QString &to,
                     bool dryRun) {
    const QString configFile = EngineConfig::DefaultFilePath();
    std::unique_ptr<KovaDatabase> target = KovaDatabase::OpenAlias(context.workDir, configFile, to);
    ParadoxImportOptions options;
    options.folder = CallerPath(context.callerDir, folder);
    options.dryRun = dryRun;
    options.reportPath = ParadoxReportPath(*target, context.workDir);
    ProgressLine line;
    options.progress = [&](const ParadoxProgress &progress) { return line.show(progress); };
    const ParadoxImportResult result = ImportParadoxTables(*target, options);
    // The progress line is cleared before the notices and the summary are printed, so they do not
    // share its row.
    line.finish();
    for (const Said &note : result.notes)
        PrintNotice(note);
    PrintLine(QStringLiteral("%1 %2 tests, %3 vehicles, %4 employee lines, %5 blob bytes from %6 "
                             "into %7, checked")
                  .arg(dryRun ? QStringLiteral("would import") : QStringLiteral("imported"))
                  .arg(result.tests)
                  .arg(result.vehicles)
                  .arg(result.employeeLines)
                  .arg(result.blobBytes)
                  .arg(QDir::toNativeSeparators(options.folder), target->location()));
    PrintLine(QStringLiteral("refused %1 rows, changed %2 rows, listed in %3")
                  .arg(result.refusedRows)
                  .arg(result.changedRows)
                  .arg(QDir::toNativeSeparators(result.reportPath)));
    PrintLine(QStringLiteral("time %1 s%2")
                  .arg(result.seconds, 0, 'f', 1)
                  .arg(dryRun ? QStringLiteral(", nothing stored (dry run)") : QString()));
    return 0;
}

// from defaults to KovaAliasName. --to and --from share one branch, and the ternary picks which
// string receives the value. An option with no value after it falls to "unexpected argument".
int RunMigrate(KovactlContext &context, const QStringList &args) {
    QString from = KovaAliasName;
    QString to;
    QString paradox;
    bool dryRun = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if ((arg == QLatin1String("--to") || arg == QLatin1String("--from")) && i + 1 < args.size())
            (arg == QLatin1String("--to") ? to : from) = args[++i];
        else if (arg == QLatin1String("--from-paradox") && i + 1 < args.size())
            paradox = args[++i];
        else if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
    }
    // --from-paradox takes precedence: any --from is ignored, and the target defaults to
    // KovaAliasName.
    if (!paradox.isEmpty())
        return RunParadoxImport(context, paradox, to.isEmpty() ? KovaAliasName : to, dryRun);
    if (dryRun)
        throw UsageError("--dry-run goes with --from-paradox DIR");
    if (to.isEmpty())
        throw UsageError("--to ALIAS is required");
    const QString configFile = EngineConfig::DefaultFilePath();
    const EngineConfig config = EngineConfig::Load(configFile);
    // The source alias must resolve to a local database; this is checked before either database is
    // opened.
    if (!ResolveAlias(config, from).IsLocal())
        throw KovaError(Say(txtAliasNotLocal, from));
    std::unique_ptr<KovaDatabase> source =
        KovaDatabase::OpenAlias(context.workDir, configFile, from);
    std::unique_ptr<KovaDatabase> target = KovaDatabase::OpenAlias(context.workDir, configFile, to);
    // One line is printed for each table CopyDatabase reports as copied.
    for (const CopiedTable &table : CopyDatabase(*source, *target))
        PrintLine(QStringLiteral("copied %1 %2 rows, %3 blob bytes, checked")
                      .arg(table.name)
                      .arg(table.rows)
                      .arg(table.blobBytes));
    PrintLine(QStringLiteral("migrated %1 to %2").arg(source->location(), target->location()));
    return 0;
}

const KovactlRegistration registration({
    "migrate",
    "migrate --to ALIAS [--from ALIAS]\n"
    "       migrate --from-paradox DIR [--to ALIAS] [--dry-run]",
    "copy every table of the local database (alias kovadb) into the empty database of ALIAS, "
    "checking every row; or bring the Paradox tables of an old installation in DIR into the "
    "empty database of ALIAS (default kovadb), listing refused and changed rows in "
    "paradox-import.csv beside it",
    &RunMigrate,
});

} // namespace
