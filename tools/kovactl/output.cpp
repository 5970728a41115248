/*
 * Writes kovactl's side output: messages on standard error, worded through one replaceable
 * function, plus CSV records and numbers written the same in every locale.
 */
#include "output.h"

#include "settings/say.h"

#include <QDir>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

namespace {

// Empty until main calls SetMessageWording; until then MessageText falls back to English.
std::function<QString(const Said &)> &Wording() {
    static std::function<QString(const Said &)> wording;
    return wording;
}

} // namespace

void SetMessageWording(std::function<QString(const Said &said)> wording) {
    Wording() = std::move(wording);
}

QString MessageText(const Said &said) {
    return Wording() ? Wording()(said) : said.English();
}

void PrintNotice(const Said &said) {
    // A fresh stream is made for each notice and flushed when it goes out of scope at the end of
    // the call.
    QTextStream err(stderr);
    err << "kovactl: " << MessageText(said) << '\n';
}

void NoticeVehicleRowSkipped(const QString &databaseFile, const QString &registration) {
    PrintNotice(Say(txtVehicleRowNotUpdated, QDir::toNativeSeparators(databaseFile),
                    EscapeControls(registration)));
}

QByteArray CsvRecord(const QStringList &fields) {
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        const QByteArray field = fields[i].toUtf8();
        if (field.contains(',') || field.contains('"') || field.contains('\r') ||
            field.contains('\n')) {
            QByteArray quoted = field;
            // Example: a"b becomes "a""b", including its enclosing quotes.
            quoted.replace("\"", "\"\"");
            out += '"' + quoted + '"';
        } else {
            out += field;
        }
    }
    return out + "\r\n";
}

QString PlainNumber(double value) {
    // QString::number ignores the locale: 0.1 gives "0.1", 3.0 gives "3" and 1e21 gives "1e+21".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
