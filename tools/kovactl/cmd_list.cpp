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

// A column's value as the lists show it (ValueAsText), escaped, in UTF-8. Texts and whole
// numbers, nearly every value, are written without a text made in between.
void AppendValue(QByteArray &out, const QVariant &value) {
    if (!value.isNull()) {
        switch (value.typeId()) {
        case QMetaType::QString:
            AppendEscapedUtf8(out, *static_cast<const QString *>(value.constData()));
            return;
        case QMetaType::Int:
        case QMetaType::LongLong:
            out += QByteArray::number(value.toLongLong());
            return;
        default:
            break;
        }
    }
    AppendEscapedUtf8(out, ValueAsText(value));
}

// One statement, read forward only: every row is printed and forgotten, so memory does not grow
// with the list, and only the listed columns are read.
void PrintList(KovaDatabase &database, const QString &sql, const QString &bearbeitet) {
    QSqlQuery query = database.prepare(sql, true);
    query.bindValue(QStringLiteral(":Bearbeitet"), bearbeitet);
    database.exec(query);
    QByteArray out; // the lines not yet written, in UTF-8
    out.reserve(OutputBlock + 1024);
    while (query.next()) {
        for (int column = 0; column < ListedColumns; ++column) {
            if (column > 0)
                out += '\t';
            // Texts from the lane may hold control characters; they are shown escaped.
            AppendValue(out, query.value(column));
        }
        out += '\n';
        if (out.size() >= OutputBlock) {
            WriteOut(out);
            out.clear();
        }
    }
    if (query.lastError().isValid())
        database.throwError(query.lastError());
    WriteOut(out);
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
