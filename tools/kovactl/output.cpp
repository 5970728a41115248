#include "output.h"

#include <QDir>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

void PrintNotice(const QString &text) {
    QTextStream err(stderr);
    err << "kovactl: " << text << '\n';
}

void NoticeVehicleRowSkipped(const QString &databaseFile, const QString &registration) {
    PrintNotice(QStringLiteral("the database %1 is read-only; the vehicle row of \"%2\" was not "
                               "brought up to date")
                    .arg(QDir::toNativeSeparators(databaseFile), EscapeControls(registration)));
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
            quoted.replace("\"", "\"\"");
            out += '"' + quoted + '"';
        } else {
            out += field;
        }
    }
    return out + "\r\n";
}

QString PlainNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
