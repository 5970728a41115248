// kovactl list: the unprocessed tests or the archive, one tab-separated line per test.
#include "kovactl.h"
#include "output.h"
#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/testlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Id Kennzeichen Datum Uhrzeit AuftragsNr Km HU AU: the first columns of both list queries.
constexpr int ListedColumns = 8;
// Lines are collected and written in blocks of about this size, not flushed one by one.
constexpr qsizetype OutputBlock = 16 * 1024;

void WriteOut(const QByteArray &bytes) {
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        throw std::runtime_error("cannot write to standard output");
}

// One statement, read forward only: every row is printed and forgotten, so memory does not grow
// with the list, and only the listed columns are read.
void PrintList(KovaDatabase &database, const QString &sql, const QString &bearbeitet) {
    QSqlQuery query = database.prepare(sql, true);
    query.bindValue(QStringLiteral(":Bearbeitet"), bearbeitet);
    database.exec(query);
    QString text; // the lines not yet written
    text.reserve(OutputBlock + 1024);
    while (query.next()) {
        for (int column = 0; column < ListedColumns; ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            // Texts from the lane may hold control characters; they are shown escaped.
            text += EscapeControls(ValueAsText(query.value(column)));
        }
        text += QLatin1Char('\n');
        if (text.size() >= OutputBlock) {
            WriteOut(text.toUtf8());
            text.clear();
        }
    }
    if (query.lastError().isValid())
        database.throwError(query.lastError());
    WriteOut(text.toUtf8());
    std::fflush(stdout);
}

int RunList(KovactlContext &context, const QStringList &args) {
    bool archive = false;
    for (const QString &arg : args) {
        if (arg != QLatin1String("--archive"))
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
        archive = true;
    }
    if (archive)
        PrintList(context.openDatabase(), ArchiveSql(false), FiledMark);
    else
        PrintList(context.openDatabase(), UnprocessedListSql(), UnprocessedMark);
    return 0;
}

const KovactlRegistration registration({
    "list",
    "list [--archive]",
    "list the unprocessed tests, or the archive",
    &RunList,
});

} // namespace
