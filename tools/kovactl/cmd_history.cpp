// kovactl history: every stored test of a registration, newest first, with its verdict and
// headline figures, a re-test marked against the test it repeats; as tab-separated lines, CSV or
// JSON.
#include "app/vehiclehistory.h"
#include "historyjson.h"
#include "kovactl.h"
#include "options.h"
#include "output.h"

#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// The index of each name is the brake index b used into a figures' Brakes and a change's Bands.
// The names also prefix the CSV columns, as in "FrontMaxLeft".
const char *const BrakeNames[BrakeCount] = {"Front", "Rear", "Parking"};

enum class Format { Lines, Csv, Json };

// Without options the output is tab-separated lines, and the re-test window is RetestWindowDays.
struct HistoryArgs {
    QString registration;
    Format format = Format::Lines;
    bool rawCsv = false; // CSV text cells as stored, not made safe for a spreadsheet
    int days = RetestWindowDays;
};

// Options may come before or after the registration, and a later format flag replaces an earlier
// one. "--days" consumes the next argument, which must lie in 0 to 36500. In "AB --json 12", AB is
// the registration and 12 is rejected as unexpected.
HistoryArgs ParseArgs(const QStringList &args) {
    HistoryArgs parsed;
    bool haveRegistration = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--csv")) {
            parsed.format = Format::Csv;
        } else if (arg == QLatin1String("--raw-csv")) {
            parsed.format = Format::Csv;
            parsed.rawCsv = true;
        } else if (arg == QLatin1String("--json")) {
            parsed.format = Format::Json;
        } else if (arg == QLatin1String("--days")) {
            if (i + 1 >= args.size())
                throw UsageError("--days takes a number of days");
            parsed.days = IntegerOption(arg, args[++i], 0, 36500);
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg).toStdString());
        } else if (!haveRegistration) {
            parsed.registration = arg;
            haveRegistration = true;
        } else {
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
        }
    }
    // A registration is needed that still yields text after HistoryRegistration, so an argument
    // that comes out empty there is refused like a missing one.
    if (!haveRegistration || HistoryRegistration(parsed.registration).isEmpty())
        throw UsageError("history takes a registration");
    return parsed;
}

QString OkName(bool ok) {
    return ok ? QStringLiteral("OK") : QStringLiteral("NotOk");
}

// The judgements that changed from the earlier test to the re-test, "Name:earlier->later"
// separated by semicolons.
QString ChangesText(const RetestChanges &changes, const HistoryFigures &before,
                    const HistoryFigures &after) {
    // Only judgements that differ are listed, in the order verdict, the brakes, service
    // deceleration, parking deceleration. Two changes give for example "Verdict:a->b;Rear:c->d",
    // and no change gives an empty cell.
    QStringList parts;
    if (changes.Verdict != HistoryChange::Same)
        parts << QStringLiteral("Verdict:%1->%2")
                     .arg(QLatin1String(HistoryVerdictName(before.Verdict)),
                          QLatin1String(HistoryVerdictName(after.Verdict)));
    for (int b = 0; b < BrakeCount; ++b)
        if (changes.Bands[size_t(b)] != HistoryChange::Same)
            parts << QStringLiteral("%1:%2->%3")
                         .arg(QLatin1String(BrakeNames[b]),
                              QLatin1String(DiffBandName(before.Brakes[size_t(b)].Band)),
                              QLatin1String(DiffBandName(after.Brakes[size_t(b)].Band)));
    if (changes.ServiceDecel != HistoryChange::Same)
        parts << QStringLiteral("ServiceDecel:%1->%2")
                     .arg(OkName(before.ServiceDecelOk), OkName(after.ServiceDecelOk));
    if (changes.ParkDecel != HistoryChange::Same)
        parts << QStringLiteral("ParkDecel:%1->%2")
                     .arg(OkName(before.ParkDecelOk), OkName(after.ParkDecelOk));
    return parts.join(QLatin1Char(';'));
}

// There are 7 fixed columns, 4 for each of the three brakes and 9 at the end, 28 in all. Fields
// must append in this same order, because the CSV text cells and the Error column are found by
// position.
QStringList Header() {
    QStringList header{"Id",         "Kennzeichen", "Datum",  "Uhrzeit",
                       "AuftragsNr", "Bearbeitet",  "Verdict"};
    for (const char *brake : BrakeNames)
        for (const char *field : {"MaxLeft", "MaxRight", "Diff", "Band"})
            header << QLatin1String(brake) + QLatin1String(field);
    header << "ServiceDecel"
           << "ServiceDecelOk"
           << "ParkDecel"
           << "ParkDecelOk"
           << "OverallVerdict"
           << "RetestOf"
           << "Changes"
           << "Error"
           << "ParkDecelBand";
    return header;
}

// An invalid date leaves its cell empty instead of printing text for an invalid value.
QString DateText(const VehicleTestRow &row) {
    return row.Datum.isValid() ? row.Datum.toString(Qt::ISODate) : QString();
}

QString TimeText(const VehicleTestRow &row) {
    return row.Uhrzeit.isValid() ? row.Uhrzeit.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// One test as the fields of the header; what was not computed is empty.
QStringList Fields(VehicleHistory &history, int index, bool polish) {
    // A brake that is not present still adds four empty cells, so that later columns stay under
    // their titles.
    const VehicleTestRow &row = history.row(index);
    const HistoryFigures &f = history.figures(index);
    QStringList fields{QString::number(row.Id),
                       row.Kennzeichen,
                       DateText(row),
                       TimeText(row),
                       row.AuftragsNr,
                       row.Bearbeitet,
                       QLatin1String(HistoryVerdictName(f.Verdict))};
    for (const HistoryBrake &brake : f.Brakes) {
        if (brake.Present)
            fields << QString::number(brake.MaxLeft) << QString::number(brake.MaxRight)
                   << QString::number(brake.Diff) << QLatin1String(DiffBandName(brake.Band));
        else
            fields << QString() << QString() << QString() << QString();
    }
    // Service deceleration needs only a weighing, while parking deceleration also needs a parking
    // measurement. OverallVerdict is filled only for the Polish variant when brake sections were
    // found.
    const bool park = f.Weighed && f.ParkingMeasured;
    fields << (f.Weighed ? PlainNumber(f.ServiceDecel) : QString())
           << (f.Weighed ? OkName(f.ServiceDecelOk) : QString())
           << (park ? PlainNumber(f.ParkDecel) : QString())
           << (park ? OkName(f.ParkDecelOk) : QString())
           << (polish && f.BrakeSectionsFound ? QLatin1String(OverallVerdictName(f.Overall))
                                              : QString());
    // For a re-test, RetestOf is the earlier test's Id, and Changes compares the earlier test's
    // figures with this one's.
    const std::optional<RetestChanges> changes = history.retestChanges(index);
    if (changes) {
        fields << QString::number(history.row(changes->EarlierIndex).Id)
               << ChangesText(*changes, history.figures(changes->EarlierIndex), f);
    } else {
        fields << QString() << QString();
    }
    fields << f.DecodeError.English()
           << (f.ParkDecelBand ? QLatin1String(DiffBandName(*f.ParkDecelBand)) : QString());
    return fields;
}

// A short write raises an error instead of letting a cut-off output end with status 0.
void Write(const QByteArray &bytes) {
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        throw std::runtime_error("cannot write to standard output");
}

// The state is prepared before the history is built, and its country variant decides whether
// OverallVerdict is filled.
int RunHistory(KovactlContext &context, const QStringList &args) {
    const HistoryArgs parsed = ParseArgs(args);
    AppState &state = context.prepareState();
    VehicleHistory history(context.openDatabase(), state, parsed.registration, parsed.days);
    const bool polish = state.countryVariant == CountryVariant::PL;
    switch (parsed.format) {
    case Format::Csv: {
        // The cells of text from the lane and the database (registration, order number, mark,
        // error) are made safe for a spreadsheet; numbers keep their sign.
        const QStringList header = Header();
        // The text cells are located by title in the header, so they follow any change to the
        // header's order.
        const QList<qsizetype> textCells{header.indexOf(QStringLiteral("Kennzeichen")),
                                         header.indexOf(QStringLiteral("AuftragsNr")),
                                         header.indexOf(QStringLiteral("Bearbeitet")),
                                         header.indexOf(QStringLiteral("Error"))};
        Write(CsvRecord(header));
        for (int i = 0; i < history.size(); ++i) {
            QStringList fields = Fields(history, i, polish);
            // Unless --raw-csv was given, each text cell goes through CsvSafeText, which per the
            // usage puts an apostrophe before a leading = + - @, tab or CR. Number cells are left
            // alone so that a minus sign survives.
            if (!parsed.rawCsv)
                for (const qsizetype cell : textCells)
                    fields[cell] = CsvSafeText(fields[cell]);
            Write(CsvRecord(fields));
        }
        break;
    }
    case Format::Lines: {
        // The output has one test per line with fields joined by tabs; the position of Error comes
        // from the same header that Fields follows.
        const qsizetype errorField = Header().indexOf(QStringLiteral("Error"));
        for (int i = 0; i < history.size(); ++i) {
            QByteArray line;
            const QStringList fields = Fields(history, i, polish);
            for (int f = 0; f < fields.size(); ++f) {
                if (f > 0)
                    line += '\t';
                // The error text comes escaped already; the other fields as stored.
                if (f == errorField)
                    line += fields[f].toUtf8();
                else
                    AppendEscapedUtf8(line, fields[f]);
            }
            Write(line + '\n');
        }
        break;
    }
    case Format::Json: {
        // The JSON document is rendered whole from the history and written with a closing newline.
        Write(HistoryJson(history, polish).render().toUtf8() + '\n');
        break;
    }
    }
    // Standard output is flushed before returning, so a pipe receives every record.
    std::fflush(stdout);
    return 0;
}

const KovactlRegistration registration({
    "history",
    "history REG [--csv|--raw-csv|--json] [--days N]",
    "every stored test of a registration, newest first, with its verdicts and figures; a test "
    "stored within N days (30) after the one before it is marked as its re-test (--csv: a text "
    "cell beginning with = + - @ tab or CR preceded by an apostrophe; --raw-csv: texts as stored)",
    &RunHistory,
});

} // namespace
