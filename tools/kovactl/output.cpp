#include "output.h"

#include <QDir>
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
