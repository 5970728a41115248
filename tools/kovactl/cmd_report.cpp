// kovactl report: one report kind of a stored test rendered as printed, into a PDF or an A4 PNG.
#include "app/currenttest.h"
#include "app/reportservice.h"
#include "base/error.h"
#include "evaluation/evaluate.h"
#include "kovactl.h"
#include "options.h"
#include "output.h"

namespace {

// id stays 0 until the positional ID is parsed; everything else the report needs is held in job.
struct ReportOptions {
    int32_t id = 0;
    ReportFileJob job;
};

// args is taken by value and consumed from the front. The one argument without "--" is the ID, and
// a second such argument is refused. Every "--" option takes the next argument as its value, so a
// missing value is an error. Repeating --kind, --curves or --dpi keeps the last value, while a
// second --pdf or --png is refused.
ReportOptions ParseOptions(QStringList args) {
    ReportOptions options;
    bool haveId = false, haveKind = false, haveFile = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (!arg.startsWith(QLatin1String("--"))) {
            if (haveId)
                throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
            options.id = TestIdArgument(arg);
            haveId = true;
            continue;
        }
        if (args.isEmpty())
            throw UsageError(QStringLiteral("%1 needs a value").arg(arg).toStdString());
        const QString value = args.takeFirst();
        if (arg == QLatin1String("--kind")) {
            const QStringList kinds{QStringLiteral("numeric"), QStringLiteral("curves"),
                                    QStringLiteral("bars")};
            if (!kinds.contains(value))
                throw UsageError("--kind takes numeric, curves or bars");
            // The kind follows its position in the list: numeric maps to Numeric, curves to
            // Numeric+1 and bars to Numeric+2, so this relies on the enum keeping that order.
            options.job.kind = ReportKind(int(ReportKind::Numeric) + int(kinds.indexOf(value)));
            haveKind = true;
        } else if (arg == QLatin1String("--curves")) {
            // The value is accepted only from 1 to 4.
            options.job.curves = CurveSelection(IntegerOption(arg, value, 1, 4));
        } else if (arg == QLatin1String("--dpi")) {
            options.job.dpi = IntegerOption(arg, value, ReportFileDpiMin, ReportFileDpiMax);
        } else if (arg == QLatin1String("--pdf") || arg == QLatin1String("--png")) {
            if (haveFile)
                throw UsageError("give one of --pdf and --png");
            options.job.path = value;
            options.job.format =
                arg == QLatin1String("--pdf") ? ReportFileFormat::Pdf : ReportFileFormat::Png;
            haveFile = true;
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg).toStdString());
        }
    }
    // --curves and --dpi are optional.
    if (!haveId || !haveKind || !haveFile)
        throw UsageError("ID, --kind and one of --pdf or --png are needed");
    return options;
}

// The steps run in this order: parse, resolve the output path against the caller's directory,
// prepare the state, open the database, load the employee lines, then load the test.
int RunReport(KovactlContext &context, const QStringList &args) {
    ReportOptions options = ParseOptions(args);
    options.job.path = CallerPath(context.callerDir, options.job.path);
    AppState &state = context.prepareState();
    KovaDatabase &database = context.openDatabase();
    // The employee lines, as the main window loads them when it is shown.
    LoadEmployeeLines(state, database);
    CurrentTest current(state, database);
    const auto loaded = current.load(options.id);
    // An empty load result means the ID has no stored test.
    if (!loaded)
        throw NoSuchTest(options.id);
    // A skipped vehicle row only raises a notice; the report still goes ahead.
    if (loaded->labels.vehicleRowSkipped)
        NoticeVehicleRowSkipped(database.filePath(), loaded->labels.laKennzeichen);
    // A report of a test only partly decoded would mislead.
    if (loaded->decodeError)
        throw KovaError(*loaded->decodeError);
    // Printing from the menu counts as picking the test: the curves are drawn smoothed.
    state.TestSelected = true;
    options.job.title = PrintJobTitle(loaded->labels.laKennzeichen);
    options.job.protectedFiles = database.files();
    // The report is rendered from the evaluated test held by current, with the job as assembled
    // above.
    WriteReport(state, current.evaluated(), options.job);
    return 0;
}

const KovactlRegistration registration({
    "report",
    "report ID --kind numeric|curves|bars [--curves 1-4] (--pdf FILE | --png FILE) [--dpi N]",
    "render one report kind of a test as printed, into a PDF or an A4 PNG page",
    &RunReport,
    true,
});

} // namespace
