// The import of an old installation's tables: each row converted to the field kinds of the test
// database, stored, then read again from the old table and compared with what was stored.
#include "paradoximport.h"

#include "paradoxtable.h"
#include "settings/say.h"
#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/migration.h"
#include "store/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int ProgressEvery = 256;

// The value the program would type for it, as the old table shows it.
QString DisplayText(const ParadoxTable &table, const ParadoxValue &value) {
    // A null value shows as an empty text, whatever its type.
    if (value.null)
        return {};
    switch (value.type) {
    case ParadoxType::Alpha:
    case ParadoxType::Memo:
        return table.decode(value.bytes);
    case ParadoxType::Number:
    case ParadoxType::Integer:
        return FormatCommaNumber(value.number);
    case ParadoxType::Date:
        return value.date.toString(QStringLiteral("dd.MM.yyyy"));
    case ParadoxType::Time:
        return value.time.toString(QStringLiteral("HH:mm:ss"));
    case ParadoxType::Timestamp:
        return value.date.toString(QStringLiteral("dd.MM.yyyy ")) +
               value.time.toString(QStringLiteral("HH:mm:ss"));
    case ParadoxType::Logical:
        return value.logical ? QStringLiteral("j") : QStringLiteral("n");
    case ParadoxType::Bytes:
    case ParadoxType::Blob:
        break;
    }
    // Bytes and Blob values are not shown as text; the report gets only their size, e.g. "<12
    // bytes>".
    return QStringLiteral("<%1 bytes>").arg(value.bytes.size());
}

// The value in the form ValueForField takes for a field of this kind.
QVariant RawValue(const ParadoxTable &table, const FieldDef &field, const ParadoxValue &value) {
    // A null value stays null, except in a Text field, which gets an empty string instead.
    if (value.null)
        return field.kind == FieldKind::Text ? QVariant(QString()) : QVariant();
    // Each field kind takes the old value as it is only when the old type suits it, and a Logical
    // turns into 1.0 or 0.0 for a number field. Every other pairing breaks out and falls back to
    // the display text, which ValueForField then converts or refuses by throwing.
    switch (field.kind) {
    case FieldKind::Blob:
        // Print and curve data: the bytes as they are, whatever the field's type.
        if (value.type == ParadoxType::Alpha || value.type == ParadoxType::Memo ||
            value.type == ParadoxType::Bytes || value.type == ParadoxType::Blob)
            return value.bytes;
        break;
    case FieldKind::AutoIncrement:
    case FieldKind::Integer:
    case FieldKind::Float:
        if (value.type == ParadoxType::Number || value.type == ParadoxType::Integer)
            return value.number;
        if (value.type == ParadoxType::Logical)
            return value.logical ? 1.0 : 0.0;
        break;
    case FieldKind::Date:
        if (value.type == ParadoxType::Date || value.type == ParadoxType::Timestamp)
            return value.date;
        break;
    case FieldKind::Time:
        if (value.type == ParadoxType::Time || value.type == ParadoxType::Timestamp)
            return value.time;
        break;
    case FieldKind::Text:
        break;
    }
    return DisplayText(table, value);
}

// A report line: RFC 4180 quoting.
QString CsvField(const QString &text) {
    // A field holding no comma, double quote, CR or LF is written bare. Otherwise inner quotes are
    // doubled and the whole field is wrapped in quotes: a"b,c becomes "a""b,c".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The CSV report of refused and changed rows. With an empty path no file is opened, and every add
// and commit does nothing. A QSaveFile only replaces its target on commit, so an import that
// throws before report.commit leaves no partial report behind.
class Report {
public:
    explicit Report(const QString &path) {
        if (path.isEmpty())
            return;
        m_file = std::make_unique<QSaveFile>(path);
        if (!m_file->open(QIODevice::WriteOnly))
            throw KovaError(Say(txtCannotBeWritten, path, m_file->errorString()));
        write({QStringLiteral("Table"), QStringLiteral("Row"), QStringLiteral("Action"),
               QStringLiteral("Reason"), QStringLiteral("Values")});
    }
    void add(const QString &table, int row, bool refused, const QString &reason,
             const QString &values) {
        // Rows are counted from 1 in the report, so the old table's first row is written as row 1.
        write({table, QString::number(row + 1),
               refused ? QStringLiteral("refused") : QStringLiteral("changed"), reason, values});
    }
    void commit() {
        if (m_file && !m_file->commit())
            throw KovaError(Say(txtCannotBeWritten, m_file->fileName(), m_file->errorString()));
    }

private:
    void write(const QStringList &fields) {
        if (!m_file)
            return;
        QStringList quoted;
        for (const QString &field : fields)
            quoted << CsvField(field);
        // Each line is encoded as UTF-8 and ends with CR LF.
        m_file->write((quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
    }
    std::unique_ptr<QSaveFile> m_file;
};

// One row of an old table as the test database takes it: its values in schema order, or why it
// is refused; and what was changed on the way.
struct ConvertedRow {
    std::vector<QVariant> values;
    QString refusal;
    QStringList changes;
};

// Reads the rows of one old table for one table of ours. The decisions depend only on the rows
// before, so reading the table again (for the check) makes the same ones.
class TableReader {
public:
    // The field map is built once, with one entry per field of ours. A missing old table (source
    // null) maps every field to -1 and reports 0 rows.
    TableReader(ParadoxTable *source, const TableDef &table, int firstFreeId)
        : m_source(source), m_table(table), m_firstFreeId(firstFreeId) {
        for (const FieldDef &field : table.fields)
            m_map.push_back(source ? source->fieldIndex(field.name) : -1);
    }
    int rowCount() const { return m_source ? m_source->rowCount() : 0; }
    // Resets the Id counter, the seen Ids and keys, and the row count. The second pass then
    // assigns the same new Ids and refuses the same rows as the first, which the check relies on.
    void restart() {
        m_nextId = m_firstFreeId;
        m_seenIds.clear();
        m_seenKeys.clear();
        m_rowsRead = 0;
    }
    ConvertedRow read(int row);
    // Every field of the old row, for the report.
    QString describe() const;

private:
    QVariant id(std::optional<double> given, ConvertedRow &converted);

    ParadoxTable *m_source;
    const TableDef &m_table;
    std::vector<int> m_map; // old field of each field of ours; -1 when it has none
    int m_firstFreeId;
    // The next Id handed to a row whose own Id is missing, repeated or not a whole number. restart
    // sets it to m_firstFreeId.
    int m_nextId = 1;
    QSet<int> m_seenIds;
    QSet<QString> m_seenKeys;
    // Counts every row read, refused ones included; an employee row takes this count as its Id.
    int m_rowsRead = 0;
    // Whether readRecord succeeded for the current row; describe returns nothing when it did not.
    bool m_recordRead = false;
};

// Lists every field of the old table, including those not copied. A value that throws while being
// read shows as "<unreadable>", so one bad field does not lose the rest of the line.
QString TableReader::describe() const {
    if (!m_recordRead)
        return {};
    QStringList parts;
    const auto &fields = m_source->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        QString shown;
        try {
            shown = DisplayText(*m_source, m_source->value(int(i)));
        } catch (const KovaError &) {
            shown = QStringLiteral("<unreadable>");
        }
        parts << fields[i].name + QLatin1Char('=') + shown;
    }
    return parts.join(QStringLiteral("; "));
}

QVariant TableReader::id(std::optional<double> given, ConvertedRow &converted) {
    // An Id is usable only when it is a whole number from 1 to 2147483647. Example: 12.0 seen
    // first is kept as 12; a second 12 gets m_nextId; 0 or 3.5 is "no Id" and also gets m_nextId.
    const bool usable =
        given && *given >= 1 && *given <= 2147483647.0 && *given == std::trunc(*given);
    if (usable && !m_seenIds.contains(int(*given))) {
        m_seenIds.insert(int(*given));
        return qlonglong(*given);
    }
    // Assigned Ids are not added to m_seenIds. For the test table they start after HighestId, so
    // they lie above every usable Id the old rows give.
    const int newId = m_nextId++;
    if (!given)
        converted.changes << QStringLiteral("no Id; stored as %1").arg(newId);
    else if (usable)
        converted.changes << QStringLiteral("Id %1 repeated; stored as %2")
                                 .arg(FormatCommaNumber(*given))
                                 .arg(newId);
    else
        converted.changes << QStringLiteral("Id %1 is no Id; stored as %2")
                                 .arg(FormatCommaNumber(*given))
                                 .arg(newId);
    return qlonglong(newId);
}

// The row count rises before the read, so the third row read gives an employee line Id 3 even if
// an earlier row was refused.
ConvertedRow TableReader::read(int row) {
    ConvertedRow converted;
    m_recordRead = false;
    ++m_rowsRead;
    // A ParadoxRowError from reading the record, a value or a conversion refuses only this row:
    // its values are cleared and its key is not recorded. Any other exception leaves read and ends
    // the import.
    try {
        m_source->readRecord(row);
        m_recordRead = true;
        for (size_t i = 0; i < m_table.fields.size(); ++i) {
            const FieldDef &field = m_table.fields[i];
            const int from = m_map[i];
            if (field.kind == FieldKind::AutoIncrement) {
                // The employee lines have no Id of their own in the old table: their order is it.
                if (from < 0 && &m_table == &MitarbeiterTable()) {
                    converted.values.push_back(qlonglong(m_rowsRead));
                    continue;
                }
                // The old Id is read as if its field were Float, so a Number, Integer or Logical
                // value becomes a double; a null leaves it absent.
                std::optional<double> given;
                if (from >= 0) {
                    const ParadoxValue value = m_source->value(from);
                    if (!value.null)
                        given = ValueAsDouble(
                            RawValue(*m_source, FieldDef{field.name, FieldKind::Float}, value));
                }
                converted.values.push_back(id(given, converted));
                continue;
            }
            const ParadoxValue value = from >= 0 ? m_source->value(from) : ParadoxValue{};
            const QVariant raw = RawValue(*m_source, field, value);
            QVariant stored;
            try {
                // A conversion error is rethrown as a row error naming the field. One bad value
                // then refuses its row instead of the whole import.
                stored = ValueForField(field, raw);
            } catch (const KovaError &error) {
                throw ParadoxRowError(QStringLiteral("%1: %2").arg(field.name, error.text()));
            }
            // The change is noted when the old text is longer than the field's length, comparing
            // the raw text, not the stored one.
            if (field.kind == FieldKind::Text && raw.toString().size() > field.length)
                converted.changes << QStringLiteral("%1 shortened to %2 characters (was \"%3\")")
                                         .arg(field.name)
                                         .arg(field.length)
                                         .arg(raw.toString());
            // Only test rows note a date that ends up null after conversion.
            if (field.kind == FieldKind::Date && stored.isNull() && &m_table == &MessungenTable())
                converted.changes << QStringLiteral("no %1; stored without one").arg(field.name);
            converted.values.push_back(stored);
        }
    } catch (const ParadoxRowError &error) {
        converted.values.clear();
        converted.refusal = error.text();
        return converted;
    }
    // One vehicle row per registration: the first one is kept, as the old program's search by
    // registration found the first.
    if (m_table.keyField != QLatin1String("Id")) {
        const QString key =
            ValueAsText(converted.values[size_t(m_table.fieldIndex(m_table.keyField))]);
        if (m_seenKeys.contains(key)) {
            converted.values.clear();
            converted.refusal = QStringLiteral("a row with the %1 \"%2\" came before; the first "
                                               "one is kept")
                                    .arg(m_table.keyField, key);
        } else {
            m_seenKeys.insert(key);
        }
    }
    return converted;
}

// One old table with its table of ours. paradox stays null when the file is missing; reader is
// made either way.
struct Source {
    const TableDef *table;
    QString file;
    std::unique_ptr<ParadoxTable> paradox;
    std::unique_ptr<TableReader> reader;
};

void RefuseLockedFolder(const QString &folder) {
    // Any *.lck file in the folder, hidden ones included, refuses the import, and the message
    // names them all.
    const QStringList locks =
        QDir(folder).entryList({QStringLiteral("*.lck")}, QDir::Files | QDir::Hidden);
    if (!locks.isEmpty())
        throw KovaError(Say(txtParadoxTablesLocked, QDir::toNativeSeparators(folder),
                            locks.join(QStringLiteral(", "))));
}

// The highest usable Id of the test table, so that new Ids come after it.
int HighestId(ParadoxTable &table) {
    // A table without an Id field gives 0, so new Ids start at 1. Ids in range are truncated to
    // int. Example: Ids 5, 17 and 0 give 17, so the first new Id is 18.
    const int idField = table.fieldIndex(QStringLiteral("Id"));
    int highest = 0;
    if (idField < 0)
        return 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        try {
            table.readRecord(row);
            const ParadoxValue value = table.value(idField);
            if (!value.null && value.number >= 1 && value.number <= 2147483647.0)
                highest = std::max(highest, int(value.number));
        } catch (const ParadoxRowError &) {
            // Refused, with its reason, when the rows are read.
        }
    }
    return highest;
}

} // namespace

ParadoxImportCancelled::ParadoxImportCancelled() : KovaError(Say(txtImportCancelled)) {}

bool HoldsParadoxTables(const QString &folder) {
    // Only the test table is looked for; the vehicle and employee tables may be absent.
    return !FindFileNoCase(folder, ParadoxTestsFile).isEmpty();
}

QString ParadoxReportPath(const KovaDatabase &to, const QString &workDir) {
    // The report goes into the folder of a local database, otherwise into workDir.
    return QDir(to.isLocal() ? to.folder() : workDir).filePath(ParadoxReportFile);
}

ParadoxImportResult ImportParadoxTables(KovaDatabase &to, const ParadoxImportOptions &options) {
    QElapsedTimer clock;
    clock.start();
    ParadoxImportResult result;
    if (!QFileInfo(options.folder).isDir())
        throw KovaError(Say(txtNotAFolder, options.folder));
    // Locks are checked before any table is opened.
    RefuseLockedFolder(options.folder);

    std::vector<Source> sources;
    // The tables are stored and checked in this order: tests, vehicles, employee lines.
    for (auto [table, file] : {std::pair{&MessungenTable(), ParadoxTestsFile},
                               {&KfzTable(), ParadoxVehiclesFile},
                               {&MitarbeiterTable(), ParadoxEmployeesFile}}) {
        Source source{table, file, nullptr, nullptr};
        const QString path = FindFileNoCase(options.folder, file);
        if (path.isEmpty()) {
            // Only a missing test table stops the import. A missing vehicle or employee table
            // becomes a note, and its reader yields no rows.
            if (table == &MessungenTable())
                throw KovaError(
                    Say(txtHoldsNoTable, QDir::toNativeSeparators(options.folder), file));
            result.notes.push_back(Say(txtParadoxTableMissing, file));
        } else {
            source.paradox = std::make_unique<ParadoxTable>(path);
            const int codePage = source.paradox->codePage();
            // Only code pages 1250, 1251 and 1252 are accepted; any other throws before anything
            // is stored.
            if (codePage != 1250 && codePage != 1251 && codePage != 1252)
                throw KovaError(Say(txtParadoxCodePage, source.paradox->fileName(), codePage));
            // The employee table's auto-increment field is exempt, since its values come from the
            // row order.
            for (const FieldDef &field : table->fields)
                if (source.paradox->fieldIndex(field.name) < 0 &&
                    !(table == &MitarbeiterTable() && field.kind == FieldKind::AutoIncrement))
                    result.notes.push_back(
                        Say(txtParadoxFieldMissing, source.paradox->fileName(), field.name));
            for (const ParadoxField &field : source.paradox->fields())
                if (table->fieldIndex(field.name) < 0)
                    result.notes.push_back(
                        Say(txtParadoxFieldNotCopied, source.paradox->fileName(), field.name));
        }
        const int firstFreeId = table == &MessungenTable() ? HighestId(*source.paradox) + 1 : 1;
        source.reader = std::make_unique<TableReader>(source.paradox.get(), *table, firstFreeId);
        sources.push_back(std::move(source));
    }

    // The target is checked only after every old table has opened, and before any progress, report
    // or transaction begins.
    RequireEmptyTables(to);
    ParadoxProgress progress;
    for (const Source &source : sources)
        progress.total += 2 * int64_t(source.reader->rowCount());
    // The callback runs every ProgressEvery rows and at the last row of each pass. Returning false
    // throws ParadoxImportCancelled, which the catch below turns into a rollback.
    auto step = [&](const Source &source, bool checking, bool force) {
        ++progress.done;
        if (!options.progress || (!force && progress.done % ProgressEvery != 0))
            return;
        progress.table = source.table->name;
        progress.checking = checking;
        if (!options.progress(progress))
            throw ParadoxImportCancelled();
    };

    // Opened before the transaction, so a report that cannot be written throws before anything is
    // stored.
    Report report(options.reportPath);
    to.transaction();
    try {
        for (Source &source : sources) {
            const TableDef &table = *source.table;
            QStringList columns;
            QStringList marks;
            for (const FieldDef &field : table.fields) {
                columns << field.name;
                marks << QStringLiteral("?");
            }
            // The columns follow the schema order of the fields, the same order as
            // converted.values, so the values bind by position.
            QSqlQuery insert = to.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table.name, columns.join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", "))));
            TableReader &reader = *source.reader;
            // Restarted before each pass, so the Id counter and the duplicate sets begin fresh for
            // this table.
            reader.restart();
            const int rows = reader.rowCount();
            for (int row = 0; row < rows; ++row) {
                const ConvertedRow converted = reader.read(row);
                if (!converted.refusal.isEmpty()) {
                    ++result.refusedRows;
                    report.add(source.paradox->fileName(), row, true, converted.refusal,
                               reader.describe());
                } else {
                    if (!converted.changes.isEmpty()) {
                        ++result.changedRows;
                        report.add(source.paradox->fileName(), row, false,
                                   converted.changes.join(QStringLiteral("; ")), reader.describe());
                    }
                    // Blob sizes are summed from the converted values just before they are bound.
                    for (size_t i = 0; i < converted.values.size(); ++i) {
                        if (table.fields[i].kind == FieldKind::Blob)
                            result.blobBytes += ValueAsBytes(converted.values[i]).size();
                        insert.bindValue(int(i), converted.values[i]);
                    }
                    to.exec(insert);
                    if (&table == &MessungenTable())
                        ++result.tests;
                    else if (&table == &KfzTable())
                        ++result.vehicles;
                    else
                        ++result.employeeLines;
                }
                step(source, false, row + 1 == rows);
            }
            if (table.fields[size_t(table.fieldIndex(table.keyField))].kind ==
                FieldKind::AutoIncrement)
                to.continueAutoIncrement(table);
        }
        // Read every old table again and compare each stored row with it.
        for (Source &source : sources) {
            // Only rows accepted in the first pass are compared. checkCount gets the file name, or
            // the expected name when the table was missing.
            StoredRowCheck check(to, *source.table);
            TableReader &reader = *source.reader;
            reader.restart();
            const int rows = reader.rowCount();
            for (int row = 0; row < rows; ++row) {
                const ConvertedRow converted = reader.read(row);
                if (converted.refusal.isEmpty())
                    check.check(converted.values);
                step(source, true, row + 1 == rows);
            }
            check.checkCount(source.paradox ? source.paradox->fileName() : source.file);
        }
        // A dry run stores, checks and reports everything, then rolls back, so the result still
        // counts the rows it would store.
        if (options.dryRun)
            to.rollback();
        else
            to.commit();
    } catch (...) {
        // Any exception, cancel included, rolls the transaction back and is rethrown. The report
        // is then never committed, and the QSaveFile discards it.
        to.rollback();
        throw;
    }
    // The report is committed only after the transaction has been committed or rolled back.
    report.commit();
    result.reportPath = options.reportPath;
    result.seconds = double(clock.elapsed()) / 1000.0;
    return result;
}
