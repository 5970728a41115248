// kovactl stats: the station's statistics over a period, by day, week, month or make, as
// tab-separated lines, CSV or JSON; the same figures as the statistics window.
#include "json.h"
#include "kovactl.h"
#include "output.h"
#include "statistics/keptresults.h"
#include "statistics/stationstatistics.h"

#include <QDate>
#include <QStringList>
#include <cstdio>

namespace {

// How the rows are written. Lines is the default: tab-separated fields with escaped UTF-8. Csv
// goes through CsvRecord, and Json prints one object. Only Json carries TopMakes and
// RetestsByDays.
enum class Format { Lines, Csv, Json };

// The causes as the output names them, in the order of their bits.
const char *const CauseNames[FailureCauseCount] = {"FrontDiff",    "RearDiff",  "ParkingDiff",
                                                   "ServiceDecel", "ParkDecel", "OverallVerdict"};

// The parsed command line. from and to stay invalid until ParseArgs fills in their defaults;
// grouping and format keep the values given here when their options are absent.
struct StatsArgs {
    QDate from;
    QDate to;
    StatisticsGrouping grouping = StatisticsGrouping::Month;
    Format format = Format::Lines;
};

// Tries the ISO form first, then the dotted form, and returns the first valid date. For example,
// "31.03.2026" fails as yyyy-MM-dd and succeeds as dd.MM.yyyy. A value that fits neither form
// throws a UsageError that names the option and the value.
QDate DateArgument(const QString &option, const QString &value) {
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate date = QDate::fromString(value, format);
        if (date.isValid())
            return date;
    }
    throw UsageError(QStringLiteral("%1 takes a date such as 2026-03-31 or 31.03.2026, not \"%2\"")
                         .arg(option, value)
                         .toStdString());
}

// Matches exactly and case-sensitively, so "Month" or "months" throws rather than falling back to
// the default.
StatisticsGrouping GroupingArgument(const QString &value) {
    const std::pair<const char *, StatisticsGrouping> names[] = {
        {"day", StatisticsGrouping::Day},
        {"week", StatisticsGrouping::Week},
        {"month", StatisticsGrouping::Month},
        {"make", StatisticsGrouping::Make}};
    for (const auto &[name, grouping] : names)
        if (value == QLatin1String(name))
            return grouping;
    throw UsageError(
        QStringLiteral("--by takes day, week, month or make, not \"%1\"").arg(value).toStdString());
}

// A repeated option overwrites the earlier one, so the last --from, --to or --by wins, and
// likewise the last of --csv and --json. Every argument must be one of these five options;
// anything else throws.
StatsArgs ParseArgs(const QStringList &args) {
    StatsArgs parsed;
    // Returns the argument after the option and moves i onto it, so the loop's ++i then skips the
    // value. An option given as the last argument throws instead of reading past the list.
    const auto valueOf = [&args](int &i) {
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("%1 takes a value").arg(args[i]).toStdString());
        return args[++i];
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--from")) {
            parsed.from = DateArgument(arg, valueOf(i));
        } else if (arg == QLatin1String("--to")) {
            parsed.to = DateArgument(arg, valueOf(i));
        } else if (arg == QLatin1String("--by")) {
            parsed.grouping = GroupingArgument(valueOf(i));
        } else if (arg == QLatin1String("--csv")) {
            parsed.format = Format::Csv;
        } else if (arg == QLatin1String("--json")) {
            parsed.format = Format::Json;
        } else {
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
        }
    }
    // Without dates: the year so far.
    if (!parsed.to.isValid())
        parsed.to = QDate::currentDate();
    // The default start is January 1 of the end date's year, not of this year. For example, --to
    // 2024-05-01 alone gives 2024-01-01 to 2024-05-01.
    if (!parsed.from.isValid())
        parsed.from = QDate(parsed.to.year(), 1, 1);
    // Checked after the defaults are applied, so a lone --from later than today throws too. Equal
    // dates are allowed and give a single day.
    if (parsed.to < parsed.from)
        throw UsageError("--to lies before --from");
    return parsed;
}

// The inverse of GroupingArgument, used for the JSON "By" value. Make breaks out to the shared
// return so that every path returns a name.
const char *GroupingName(StatisticsGrouping grouping) {
    switch (grouping) {
    case StatisticsGrouping::Day:
        return "day";
    case StatisticsGrouping::Week:
        return "week";
    case StatisticsGrouping::Month:
        return "month";
    case StatisticsGrouping::Make:
        break;
    }
    return "make";
}

// The columns must line up with Fields: eight fixed ones, one "Failed" column per entry of
// CauseNames, then four re-test columns. Changing one function without the other shifts every
// later column.
QStringList Header() {
    QStringList header{"Group",  "First",  "Last",      "Tests",
                       "Passed", "Failed", "NotJudged", "FailureRate"};
    for (const char *cause : CauseNames)
        header << QStringLiteral("Failed") + QLatin1String(cause);
    header << "Retests"
           << "RetestsAfterFailure"
           << "RetestsPassed"
           << "AverageRetestDays";
    return header;
}

// An invalid date becomes an empty field rather than a placeholder text.
QString DateText(const QDate &date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// Builds one row in Header's order. c.Causes is walked in its bit order, the same order as
// CauseNames, so each count lands under its own cause column.
QStringList Fields(const QString &group, const QDate &first, const QDate &last,
                   const StatisticsCounts &c) {
    QStringList fields{group,
                       DateText(first),
                       DateText(last),
                       QString::number(c.Tests),
                       QString::number(c.Passed),
                       QString::number(c.Failed),
                       QString::number(c.NotJudged),
                       PlainNumber(c.FailureRate())};
    for (const int count : c.Causes)
        fields << QString::number(count);
    fields << QString::number(c.Retests) << QString::number(c.RetestsAfterFailure)
           << QString::number(c.RetestsPassed) << PlainNumber(c.AverageRetestDays());
    return fields;
}

// The cause counts are nested under "FailedBy", keyed by CauseNames at the same index as c.Causes.
Json CountsJson(const StatisticsCounts &c) {
    Json causes = Json::Object();
    for (int i = 0; i < FailureCauseCount; ++i)
        causes.add(QLatin1String(CauseNames[i]), Int(c.Causes[size_t(i)]));
    return Json::Object()
        .add("Tests", Int(c.Tests))
        .add("Passed", Int(c.Passed))
        .add("Failed", Int(c.Failed))
        .add("NotJudged", Int(c.NotJudged))
        .add("FailureRate", Dbl(c.FailureRate()))
        .add("FailedBy", causes)
        .add("Retests", Int(c.Retests))
        .add("RetestsAfterFailure", Int(c.RetestsAfterFailure))
        .add("RetestsPassed", Int(c.RetestsPassed))
        .add("AverageRetestDays", Dbl(c.AverageRetestDays()));
}

// A make group carries its key as "Make" and no dates; a period group carries "Group" plus First
// and Last. TopMakes always passes make as true, whatever the grouping.
Json GroupJson(const StatisticsGroup &group, bool make) {
    Json json = Json::Object().add(make ? "Make" : "Group", Str(group.Key));
    if (!make)
        json.add("First", Str(DateText(group.First))).add("Last", Str(DateText(group.Last)));
    return json.add("Counts", CountsJson(group.Counts));
}

// A short write, such as to a closed pipe or a full disk, throws instead of leaving the output
// silently cut off.
void Write(const QByteArray &bytes) {
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        throw std::runtime_error("cannot write to standard output");
}

// Arguments are parsed before the state is prepared and the database opened, so a usage error is
// reported before any file is touched.
int RunStats(KovactlContext &context, const QStringList &args) {
    const StatsArgs parsed = ParseArgs(args);
    AppState &state = context.prepareState();
    KeptResults kept(context.openDatabase(), state);
    // The progress callback may run many times, but the notice is printed only once, with the
    // total count passed on its first call.
    bool told = false;
    const StationStatistics stats =
        ComputeStatistics(kept, parsed.from, parsed.to, parsed.grouping, [&told](int, int of) {
            if (!told)
                PrintNotice(
                    QStringLiteral("judging %1 tests whose kept judgement does not hold").arg(of));
            told = true;
        });
    const bool byMake = parsed.grouping == StatisticsGrouping::Make;
    switch (parsed.format) {
    case Format::Json: {
        Json groups = Json::Array();
        for (const StatisticsGroup &group : stats.Groups)
            groups.push(GroupJson(group, byMake));
        Json makes = Json::Array();
        for (const StatisticsGroup &group : stats.TopMakes)
            makes.push(GroupJson(group, true));
        Json days = Json::Array();
        for (const int count : stats.RetestsByDays)
            days.push(Int(count));
        const Json json = Json::Object()
                              .add("From", Str(DateText(stats.From)))
                              .add("To", Str(DateText(stats.To)))
                              .add("By", Str(QLatin1String(GroupingName(stats.Grouping))))
                              .add("RetestWindowDays", Int(stats.RetestDays))
                              .add("JudgedAgain", Int(stats.JudgedAgain))
                              .add("Total", CountsJson(stats.Total))
                              .add("Groups", groups)
                              .add("TopMakes", makes)
                              .add("RetestsByDays", days);
        // The whole object is rendered once and ends with a single newline.
        Write(json.render().toUtf8() + '\n');
        break;
    }
    case Format::Csv:
    case Format::Lines: {
        const bool csv = parsed.format == Format::Csv;
        // Both branches yield one complete record. A tab goes only between fields, and the line
        // ends with a newline.
        const auto record = [csv](const QStringList &fields) {
            if (csv)
                return CsvRecord(fields);
            QByteArray line;
            for (int f = 0; f < fields.size(); ++f) {
                if (f > 0)
                    line += '\t';
                AppendEscapedUtf8(line, fields[f]);
            }
            return line + '\n';
        };
        // The header comes first, then one row per group, then the total row.
        Write(record(Header()));
        for (const StatisticsGroup &group : stats.Groups) {
            // A make is text from the vehicle table: made safe for a spreadsheet.
            const QString key = csv && byMake ? CsvSafeText(group.Key) : group.Key;
            Write(record(Fields(key, group.First, group.Last, group.Counts)));
        }
        // The total row is labelled "Total" and spans the whole period, stats.From to stats.To.
        Write(record(Fields(QStringLiteral("Total"), stats.From, stats.To, stats.Total)));
        break;
    }
    }
    // Write does not flush, so the buffered output is pushed out here before the command returns.
    std::fflush(stdout);
    return 0;
}

const KovactlRegistration registration({
    "stats",
    "stats [--from DATE] [--to DATE] [--by day|week|month|make] [--csv|--json]",
    "the station's statistics from --from to --to (default: this year so far): tests, passed, "
    "failed by cause, not judged, re-tests, by day, week, month (default) or make, with a total; "
    "--json adds the ten makes tested most and the re-tests by days",
    &RunStats,
});

} // namespace
