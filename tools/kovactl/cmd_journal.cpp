// kovactl journal: lists the journal's entries, of one test or since a day, as lines or CSV.
#include "kovactl.h"
#include "options.h"
#include "output.h"
#include "store/journal.h"
#include "store/journalverify.h"

#include <QDate>
#include <cstdio>

namespace {

// Tries the year-first form, then the day-first form, and takes the first that gives a valid date;
// a value in day.month.year form fails the first format and is read by the second. A value that
// neither reads, including a calendar-impossible day, ends in a UsageError that quotes it.
QDate SinceArgument(const QString &value) {
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate date = QDate::fromString(value, format);
        if (date.isValid())
            return date;
    }
    throw UsageError(
        QStringLiteral("--since takes a date such as 2026-03-31 or 31.03.2026, not \"%1\"")
            .arg(value)
            .toStdString());
}

// The fields an entry changed: those that differ between the row before and after; every field
// of a row that appeared or went.
QString ChangedFields(const JournalEntry &entry) {
    return DifferingJournalFields(entry.Vorher, entry.Nachher).join(QLatin1Char(' '));
}

// Each entry that ReadJournal hands to the callback is written at once, so only one entry's fields
// are held at a time; the header appears only in CSV mode, and plain lines have none.
int RunJournal(KovactlContext &context, const QStringList &args) {
    JournalFilter filter;
    bool csv = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Without this check, a trailing --test or --since would read past the end; instead it
        // falls to the "takes a value" error. A repeated --test or --since simply replaces the
        // earlier value.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--csv"))
            csv = true;
        else if (arg == QLatin1String("--test") && hasValue)
            filter.TestId = TestIdArgument(args[++i]);
        else if (arg == QLatin1String("--since") && hasValue)
            filter.Since = SinceArgument(args[++i]);
        else if (arg == QLatin1String("--test") || arg == QLatin1String("--since"))
            throw UsageError(QStringLiteral("%1 takes a value").arg(arg).toStdString());
        else
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
    }
    // The ten names must stay in the same order as the ten fields built for each entry below, or
    // CSV cells land under the wrong heading.
    const QStringList header{"Nr",      "Zeit",       "Arbeitsplatz", "Benutzer", "Art",
                             "Tabelle", "Schluessel", "Felder",       "Hinweis",  "Hash"};
    if (csv) {
        const QByteArray record = CsvRecord(header);
        std::fwrite(record.constData(), 1, size_t(record.size()), stdout);
    }
    // csv is captured by value, so the callback needs nothing from this frame but that flag.
    ReadJournal(context.openDatabase(), filter, [csv](const JournalEntry &entry) {
        const QStringList fields{QString::number(entry.Nr),
                                 entry.Zeit,
                                 entry.Arbeitsplatz,
                                 entry.Benutzer,
                                 entry.Art,
                                 entry.Tabelle,
                                 entry.Schluessel,
                                 ChangedFields(entry),
                                 entry.Hinweis,
                                 QString::fromLatin1(entry.Hash.toHex())};
        // CSV cells go through CsvSafeText, while plain lines escape control characters in each
        // field before the fields are joined by tabs.
        if (csv) {
            QStringList cells;
            for (const QString &field : fields)
                cells << CsvSafeText(field);
            const QByteArray record = CsvRecord(cells);
            std::fwrite(record.constData(), 1, size_t(record.size()), stdout);
        } else {
            QStringList safe;
            for (const QString &field : fields)
                safe << EscapeControls(field);
            PrintLine(safe.join(QLatin1Char('\t')));
        }
    });
    // fwrite goes through stdout's buffer, so it is flushed before the command reports success.
    std::fflush(stdout);
    return 0;
}

// Gives the command's name, its usage line and help text, and RunJournal as its handler.
const KovactlRegistration registration({
    "journal",
    "journal [--test ID] [--since DATE] [--csv]",
    "list the journal's entries (Nr, Zeit, Arbeitsplatz, Benutzer, Art, Tabelle, Schluessel, the "
    "fields changed, Hinweis, Hash), of one test or from a day on (UTC), tab-separated or as CSV",
    &RunJournal,
});

} // namespace
