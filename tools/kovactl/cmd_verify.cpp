// kovactl verify: checks the journal's chain and the tables against it, or what a printed
// verification code says about its test now.
#include "app/verificationcodes.h"
#include "base/error.h"
#include "kovactl.h"
#include "store/journalverify.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

QString FieldList(const QStringList &fields) {
    return fields.join(QStringLiteral(", "));
}

// Returns 0 when the test is unchanged and 1 when it was changed or deleted. An unknown code or an
// altered journal entry throws. Changed is the only outcome that leaves the switch.
int CheckCode(KovactlContext &context, const QString &code) {
    const CodeCheck check = CheckVerificationCode(context.openDatabase(), code);
    switch (check.Result) {
    case CodeCheck::Outcome::Unknown:
        throw KovaError(QStringLiteral("no test has the verification code %1").arg(code));
    case CodeCheck::Outcome::EntryAltered:
        throw KovaError(QStringLiteral("the journal entry %1 that gives the code %2 is altered")
                            .arg(check.EntryNr)
                            .arg(code));
    case CodeCheck::Outcome::Unchanged:
        PrintLine(QStringLiteral("%1 %2 %3 %4: unchanged since journal entry %5")
                      .arg(check.Id)
                      .arg(check.Kennzeichen, check.Datum, check.Uhrzeit)
                      .arg(check.EntryNr));
        return 0;
    case CodeCheck::Outcome::Changed:
        break;
    }
    // The test was deleted after the entry; there are no fields left to compare.
    if (check.Missing) {
        PrintLine(QStringLiteral("%1: no longer stored (deleted since journal entry %2)")
                      .arg(check.Id)
                      .arg(check.EntryNr));
        return 1;
    }
    // The fields that differ, minus those the journal recorded, are the ones changed outside the
    // program. For example, Fields {Kennzeichen, Datum} with JournaledFields {Kennzeichen} leaves
    // Datum as changed behind the program's back.
    QStringList behindBack = check.Fields;
    for (const QString &field : check.JournaledFields)
        behindBack.removeAll(field);
    QString line = QStringLiteral("%1 %2 %3 %4: changed since journal entry %5")
                       .arg(check.Id)
                       .arg(check.Kennzeichen, check.Datum, check.Uhrzeit)
                       .arg(check.EntryNr);
    // Both parts can appear on the same line; a part is left out only when its list is empty.
    if (!check.JournaledFields.isEmpty())
        line += QStringLiteral("; through the program: %1").arg(FieldList(check.JournaledFields));
    if (!behindBack.isEmpty())
        line += QStringLiteral("; behind the program's back: %1").arg(FieldList(behindBack));
    PrintLine(line);
    return 1;
}

// --print-codes with a value saves the setting and returns at once, ignoring any later arguments.
// A repeated --code keeps the last one. --print-codes without a value ends up in the "unexpected
// argument" error.
int RunVerify(KovactlContext &context, const QStringList &args) {
    QString code;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--print-codes") && i + 1 < args.size()) {
            const QString value = args[++i];
            if (value != QLatin1String("on") && value != QLatin1String("off"))
                throw UsageError(QStringLiteral("--print-codes takes on or off, not \"%1\"")
                                     .arg(value)
                                     .toStdString());
            SavePrintVerificationCode(context.workDir, value == QLatin1String("on"));
            PrintLine(QStringLiteral("reports print the verification code: %1").arg(value));
            return 0;
        }
        if (args[i] == QLatin1String("--code") && i + 1 < args.size())
            code = args[++i];
        else if (args[i] == QLatin1String("--code"))
            throw UsageError("--code takes a verification code");
        else
            throw UsageError(QStringLiteral("unexpected argument %1").arg(args[i]).toStdString());
    }
    // With a code, only that code's test is checked and the journal's chain is not walked.
    if (!code.isEmpty())
        return CheckCode(context, code);
    QElapsedTimer timer;
    timer.start();
    const JournalCheck check = CheckJournal(context.openDatabase());
    // Clamped to one nanosecond so that the MB/s division never divides by zero.
    const double seconds = std::max(timer.nsecsElapsed() / 1e9, 1e-9);
    for (const JournalFinding &finding : check.Findings)
        PrintLine(finding.Line());
    // MB means millions of bytes. For example, 52,400,000 bytes in 0.5 s reads "52.4 MB hashed in
    // 0.50 s (105 MB/s)". An empty last hash is shown as "-".
    const QString summary =
        QStringLiteral("%1 journal entries, %2 rows checked, %3 MB hashed in %4 s (%5 MB/s); last "
                       "entry %6 %7")
            .arg(check.Entries)
            .arg(check.Rows)
            .arg(double(check.BytesHashed) / 1e6, 0, 'f', 1)
            .arg(seconds, 0, 'f', 2)
            .arg(double(check.BytesHashed) / 1e6 / seconds, 0, 'f', 0)
            .arg(check.LastNr)
            .arg(check.LastHash.isEmpty() ? QStringLiteral("-") : check.LastHash);
    // Every finding has already been printed; the command then fails with their count and the
    // summary.
    if (!check.Findings.empty())
        throw KovaError(QStringLiteral("%1 findings; %2").arg(check.Findings.size()).arg(summary));
    PrintLine(QStringLiteral("journal intact: ") + summary);
    return 0;
}

const KovactlRegistration registration({
    "verify",
    "verify [--code CODE | --print-codes on|off]",
    "check the journal's chain and every test, vehicle and employee line against it, one line "
    "per finding (exit 1 when anything is found); --code: whether the test of a printed "
    "verification code is unchanged; --print-codes: whether reports print the code",
    &RunVerify,
});

} // namespace
