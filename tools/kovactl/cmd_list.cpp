// kovactl list: the unprocessed tests or the archive, one tab-separated line per test, or as a
// CSV file with a header row.
#include "kovactl.h"
#include "output.h"
#include "store/database.h"
#include "store/deletedtests.h"
#include "store/fieldvalue.h"
#include "store/testlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <iterator>

namespace {

// Id Kennzeichen Datum Uhrzeit AuftragsNr Km HU AU: the first columns of every list query.
constexpr int ListedColumns = 8;

struct CsvColumn {
    const char *name;
    FieldKind kind;
};

// What one list reads: its query, the Bearbeitet it binds (none when empty) and its columns,
// ListedColumns of them followed by the list's own; the tab-separated lines show the first
// lineColumns (the archive's lines leave the owner's name out).
struct ListSource {
    QString sql;
    QString bearbeitet;
    std::vector<CsvColumn> columns;
    int lineColumns = ListedColumns;
};

ListSource Source(bool archive, bool deleted) {
    std::vector<CsvColumn> columns = {
        {"Id", FieldKind::Integer},   {"Kennzeichen", FieldKind::Text}, {"Datum", FieldKind::Date},
        {"Uhrzeit", FieldKind::Time}, {"AuftragsNr", FieldKind::Text},  {"Km", FieldKind::Float},
        {"HU", FieldKind::Text},      {"AU", FieldKind::Text}};
    if (deleted) {
        columns.insert(columns.end(), {{"Bearbeitet", FieldKind::Text},
                                       {"GeloeschtDatum", FieldKind::Date},
                                       {"GeloeschtUhrzeit", FieldKind::Time}});
        return {DeletedListSql(), QString(), columns, int(columns.size())};
    }
    if (archive) {
        columns.insert(columns.end(), {{"Name", FieldKind::Text}, {"Vorname", FieldKind::Text}});
        return {ArchiveSql(false), FiledMark, columns};
    }
    return {UnprocessedListSql(), UnprocessedMark, columns};
}

// The list's statement, run and ready to be read forward only.
QSqlQuery RunListQuery(KovaDatabase &database, const ListSource &source) {
    QSqlQuery query = database.prepare(source.sql, true);
    if (!source.bearbeitet.isEmpty())
        query.bindValue(QStringLiteral(":Bearbeitet"), source.bearbeitet);
    database.exec(query);
    return query;
}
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
// with the list, and only the listed columns are read (the deleted list adds its own three).
void PrintList(KovaDatabase &database, const ListSource &source) {
    QSqlQuery query = RunListQuery(database, source);
    const int count = source.lineColumns;
    QByteArray out; // the lines not yet written, in UTF-8
    out.reserve(OutputBlock + 1024);
    while (query.next()) {
        for (int column = 0; column < count; ++column) {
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

// A value of a CSV field: dates and times in ISO form, numbers with the decimal point, texts as
// stored, made safe for a spreadsheet (CsvSafeText) unless raw.
QString CsvValue(const QVariant &value, FieldKind kind, bool raw) {
    if (value.isNull())
        return QString();
    switch (kind) {
    case FieldKind::Date: {
        const QDate date = ValueAsDate(value);
        return date.isValid() ? date.toString(Qt::ISODate) : QString();
    }
    case FieldKind::Time: {
        const QTime time = ValueAsTime(value);
        return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
    }
    case FieldKind::Float:
        return ValueAsText(value).isEmpty() ? QString() : PlainNumber(ValueAsDouble(value));
    case FieldKind::Text:
        return raw ? ValueAsText(value) : CsvSafeText(ValueAsText(value));
    default:
        return ValueAsText(value);
    }
}

// The list as a CSV file: the listed columns, the owner's name on the archive, where and when a
// deleted test was deleted.
void PrintCsvList(KovaDatabase &database, const ListSource &source, bool raw) {
    const std::vector<CsvColumn> &columns = source.columns;
    const int count = int(columns.size());
    QSqlQuery query = RunListQuery(database, source);
    QStringList header;
    for (int column = 0; column < count; ++column)
        header << QLatin1String(columns[column].name);
    QByteArray out = CsvRecord(header);
    while (query.next()) {
        QStringList fields;
        for (int column = 0; column < count; ++column)
            fields << CsvValue(query.value(column), columns[column].kind, raw);
        out += CsvRecord(fields);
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
    bool deleted = false;
    bool csv = false;
    bool raw = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--archive"))
            archive = true;
        else if (arg == QLatin1String("--deleted"))
            deleted = true;
        else if (arg == QLatin1String("--csv"))
            csv = true;
        else if (arg == QLatin1String("--raw-csv"))
            csv = raw = true;
        else
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
    }
    if (archive && deleted)
        throw UsageError("--archive and --deleted are two lists; name one");
    const ListSource source = Source(archive, deleted);
    if (csv)
        PrintCsvList(context.openDatabase(), source, raw);
    else
        PrintList(context.openDatabase(), source);
    return 0;
}

const KovactlRegistration registration({
    "list",
    "list [--archive|--deleted] [--csv|--raw-csv]",
    "list the unprocessed tests, the archive, or the deleted tests that can be restored (with "
    "Bearbeitet, GeloeschtDatum and GeloeschtUhrzeit after the other columns) (--csv: as a CSV "
    "file with a header row, a text "
    "cell beginning with = + - @ tab or CR preceded by an apostrophe so that no spreadsheet runs "
    "it as a formula; --raw-csv: the same with every text as stored)",
    &RunList,
});

} // namespace
