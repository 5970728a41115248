// The station's setting of the verification code on reports.
#include "app/verificationcodes.h"

#include "base/error.h"
#include "settings/reportcontext.h"
#include "store/journalverify.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// Compared with each line after trimming, so surrounding spaces and the "\r" left by the "\r\n"
// endings that SavePrintVerificationCode writes still match; any other spelling, such as
// "Pruefcode = 1", counts as off.
const QByteArray OnLine = QByteArrayLiteral("Pruefcode=1");

QString FilePath(const QString &workDir) {
    return QDir(workDir).filePath(JournalSettingsFile);
}

} // namespace

bool LoadPrintVerificationCode(const QString &workDir) {
    QFile file(FilePath(workDir));
    // A missing file means off without error; only a file that exists but cannot be opened throws.
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                                     file.errorString()));
    // One matching line anywhere in the file is enough to switch the code on; no other line,
    // "Pruefcode=0" included, can switch it off again.
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.trimmed() == OnLine)
            return true;
    return false;
}

void SavePrintVerificationCode(const QString &workDir, bool on) {
    // QSaveFile replaces the target only on commit, so a failed write keeps the previous file. The
    // file is rewritten with this single line.
    QSaveFile file(FilePath(workDir));
    // The three steps short-circuit, so the first one that fails throws with the file's error
    // string and the later ones are skipped.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(on ? OnLine + "\r\n" : QByteArrayLiteral("Pruefcode=0\r\n")) < 0 ||
        !file.commit())
        throw KovaError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                                     file.errorString()));
}

QString CodeCheckText(const ReportContext &context, const CodeCheck &check, const QString &code) {
    const auto text = [&context](LangRow row) { return context.Text(row); };
    // Unknown, EntryAltered and Unchanged return at once; only Changed falls through to the
    // detailed text below.
    switch (check.Result) {
    case CodeCheck::Outcome::Unknown:
        return text(txtCodeUnknown).arg(code);
    case CodeCheck::Outcome::EntryAltered:
        return text(txtCodeEntryAltered).arg(check.EntryNr).arg(code);
    case CodeCheck::Outcome::Unchanged:
        return text(txtCodeUnchanged)
            .arg(QString::number(check.Id), check.Kennzeichen, check.Datum, check.Uhrzeit,
                 QString::number(check.EntryNr));
    case CodeCheck::Outcome::Changed:
        break;
    }
    if (check.Missing)
        return text(txtCodeTestGone).arg(check.Id).arg(check.EntryNr);
    // Fields that are not journaled count as changed outside the program: Fields {A, B, C} with
    // JournaledFields {B} leave {A, C}.
    QStringList behindBack = check.Fields;
    for (const QString &field : check.JournaledFields)
        behindBack.removeAll(field);
    QStringList parts;
    // Each nonempty group becomes one part, and the parts are joined with "; ", so with neither
    // group the last argument is empty.
    if (!check.JournaledFields.isEmpty())
        parts
            << text(txtCodeChangedByProgram).arg(check.JournaledFields.join(QStringLiteral(", ")));
    if (!behindBack.isEmpty())
        parts << text(txtCodeChangedBehindBack).arg(behindBack.join(QStringLiteral(", ")));
    return text(txtCodeChanged)
        .arg(QString::number(check.Id), check.Kennzeichen, check.Datum, check.Uhrzeit,
             QString::number(check.EntryNr), parts.join(QStringLiteral("; ")));
}
