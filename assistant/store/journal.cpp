// Writing the journal: the canonical encoding of rows and entries, the chain's hashes, appending.
#include "journal.h"

#include "base/sha256.h"
#include "database.h"
#include "fieldvalue.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QtEndian>

namespace {

// Key of the server lock that puts the entries of all workstations into one chain.
constexpr int JournalLockKey = 160417;

// Opens every entry's canonical bytes, and RowMagic opens every encoded row (DecodeJournalRow
// rejects bytes that do not begin with it). Both enter the hashes, so changing either makes every
// stored entry fail CheckChain.
const QByteArray EntryMagic = QByteArrayLiteral("KOVA-JOURNAL-1");
const QByteArray RowMagic = QByteArrayLiteral("ROW");

// Writes the byte count as 4 big-endian bytes, then the bytes themselves: "ROW" becomes 00 00 00
// 03 'R' 'O' 'W'. The prefix keeps neighbouring fields apart, so "ab" then "c" encodes differently
// from "a" then "bc".
void PutField(QByteArray &out, const QByteArray &bytes) {
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    out.append(length, 4);
    out.append(bytes);
}

// Reads one field at pos and moves pos past it; throws when the bytes end too early.
QByteArray TakeField(const QByteArray &in, qsizetype &pos) {
    // Both checks run before anything is read, so a cut-off encoding throws instead of reading
    // past the end.
    if (in.size() - pos < 4)
        throw KovaError(QStringLiteral("A journal row encoding ends inside a length"));
    const quint32 length = qFromBigEndian<quint32>(in.constData() + pos);
    pos += 4;
    // The remainder is compared as an unsigned 64-bit number because the length is unsigned and
    // may be up to 4 GiB. The first check has already made the remainder non-negative.
    if (quint64(in.size() - pos) < length)
        throw KovaError(QStringLiteral("A journal row encoding ends inside a field"));
    const QByteArray field = in.mid(pos, qsizetype(length));
    pos += qsizetype(length);
    return field;
}

// A blob always encodes as 40 bytes whatever its size: 8 length bytes and then the 32-byte
// SHA-256. A 1000-byte blob gives 00 00 00 00 00 00 03 E8 followed by its digest.
QByteArray BlobDigest(const QByteArray &bytes) {
    char length[8];
    qToBigEndian(quint64(bytes.size()), length);
    return QByteArray(length, 8) + Sha256(bytes);
}

// The tag and value bytes of one field value.
std::pair<QByteArray, QByteArray> EncodeValue(const FieldDef &field, const QVariant &value) {
    // NULL gets tag "N" with no bytes for every kind of field, so a NULL text and an empty text
    // encode differently ("N" against "T" with empty value).
    if (value.isNull())
        return {QByteArrayLiteral("N"), QByteArray()};
    // A typed case returns only when the value converts. Otherwise it breaks to the text fallback
    // at the end, so an odd stored value is still recorded rather than throwing.
    bool ok = false;
    switch (field.kind) {
    case FieldKind::AutoIncrement:
    case FieldKind::Integer: {
        // For example, 42 gives ("I", "42").
        const qlonglong number = value.toLongLong(&ok);
        if (ok)
            return {QByteArrayLiteral("I"), QByteArray::number(number)};
        break;
    }
    case FieldKind::Float: {
        // QByteArray::number is not localised, so the decimal point is a dot here even though the
        // program shows numbers with a comma: 0.1 gives ("F", "0.1").
        const double number = value.toDouble(&ok);
        if (ok)
            return {QByteArrayLiteral("F"),
                    QByteArray::number(number, 'g', QLocale::FloatingPointShortest)};
        break;
    }
    case FieldKind::Date: {
        const QDate date = ValueAsDate(value);
        if (date.isValid())
            return {QByteArrayLiteral("D"), date.toString(Qt::ISODate).toUtf8()};
        break;
    }
    case FieldKind::Time: {
        const QTime time = ValueAsTime(value);
        if (time.isValid())
            return {QByteArrayLiteral("Z"), time.toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8()};
        break;
    }
    case FieldKind::Blob:
        // A blob never falls back to text: its bytes are digested whatever the value holds.
        return {QByteArrayLiteral("B"), BlobDigest(value.toByteArray())};
    case FieldKind::Text:
        break;
    }
    // A text, or a value that another program wrote in a form its field does not take.
    return {QByteArrayLiteral("T"), value.toString().toUtf8()};
}

// QString::left returns the whole text when it is already short enough. The limit counts UTF-16
// units, not bytes.
QString Cut(const QString &text, int length) {
    return text.left(length);
}

} // namespace

// Built once, on the first call, in a function-local static. Nr is the key. Zeit's 30 characters
// hold the 24-character UTC time with milliseconds. Vorgaenger and Hash hold 64 characters, the
// hex form of 32 bytes.
const TableDef &JournalTable() {
    static const TableDef table = [] {
        TableDef journal{QStringLiteral("Journal"),
                         QStringLiteral("Nr"),
                         {
                             {QStringLiteral("Nr"), FieldKind::Integer},
                             {QStringLiteral("Zeit"), FieldKind::Text, 30},
                             {QStringLiteral("Arbeitsplatz"), FieldKind::Text, 255},
                             {QStringLiteral("Benutzer"), FieldKind::Text, 255},
                             {QStringLiteral("Art"), FieldKind::Text, 30},
                             {QStringLiteral("Tabelle"), FieldKind::Text, 30},
                             {QStringLiteral("Schluessel"), FieldKind::Text, 40},
                             {QStringLiteral("Vorher"), FieldKind::Blob},
                             {QStringLiteral("Nachher"), FieldKind::Blob},
                             {QStringLiteral("Hinweis"), FieldKind::Text, 1000},
                             {QStringLiteral("Vorgaenger"), FieldKind::Text, 64},
                             {QStringLiteral("Hash"), FieldKind::Text, 64},
                         }};
        journal.addedLater = true;
        return journal;
    }();
    return table;
}

QString JournalIndexStatement() {
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS JournalZeile ON Journal (Tabelle, Schluessel, Nr)");
}

// IsJournaled compares addresses, so it recognises only the objects these three accessors return,
// not a copy of one of them.
std::vector<const TableDef *> JournaledTables() {
    return {&MessungenTable(), &KfzTable(), &MitarbeiterTable()};
}

bool IsJournaled(const TableDef &table) {
    for (const TableDef *journaled : JournaledTables())
        if (journaled == &table)
            return true;
    return false;
}

QByteArray JournalStartHash() {
    return QByteArray(32, '\0');
}

// The order of the PutField calls is the canonical order. Reordering, adding or dropping a field
// changes every hash. Vorgaenger enters the hash only through JournalEntryHash, and Hash is the
// result, so neither belongs here.
QByteArray JournalEntryBytes(const JournalEntry &entry) {
    QByteArray out;
    out.reserve(256 + entry.Vorher.size() + entry.Nachher.size());
    PutField(out, EntryMagic);
    // Nr in decimal: entry 17 contributes the field 00 00 00 02 '1' '7'.
    PutField(out, QByteArray::number(qlonglong(entry.Nr)));
    PutField(out, entry.Zeit.toUtf8());
    PutField(out, entry.Arbeitsplatz.toUtf8());
    PutField(out, entry.Benutzer.toUtf8());
    PutField(out, entry.Art.toUtf8());
    PutField(out, entry.Tabelle.toUtf8());
    PutField(out, entry.Schluessel.toUtf8());
    PutField(out, entry.Vorher);
    PutField(out, entry.Nachher);
    PutField(out, entry.Hinweis.toUtf8());
    return out;
}

// The previous hash comes first. The first entry is therefore hashed over 32 zero bytes followed
// by its own bytes.
QByteArray JournalEntryHash(const QByteArray &previous, const QByteArray &entryBytes) {
    return Sha256(previous + entryBytes);
}

QByteArray JournalEntryHash(const QByteArray &previous, const JournalEntry &entry) {
    return JournalEntryHash(previous, JournalEntryBytes(entry));
}

// Stops at the shorter of the field list and the values. Surplus values are ignored, and missing
// trailing values are left out rather than encoded as NULL.
QByteArray EncodeJournalRow(const TableDef &table, const std::vector<QVariant> &values) {
    QByteArray out;
    PutField(out, RowMagic);
    for (size_t i = 0; i < table.fields.size() && i < values.size(); ++i) {
        const auto [tag, value] = EncodeValue(table.fields[i], values[i]);
        PutField(out, table.fields[i].name.toUtf8());
        PutField(out, tag);
        PutField(out, value);
    }
    return out;
}

// An empty encoding stands for no row and decodes to no fields. Otherwise triples of name, tag and
// value are read until the bytes run out; a cut-off triple throws from TakeField.
std::vector<JournalField> DecodeJournalRow(const QByteArray &row) {
    std::vector<JournalField> fields;
    if (row.isEmpty())
        return fields;
    qsizetype pos = 0;
    if (TakeField(row, pos) != RowMagic)
        throw KovaError(QStringLiteral("A journal row encoding does not start as one"));
    while (pos < row.size()) {
        JournalField field;
        field.name = QString::fromUtf8(TakeField(row, pos));
        field.tag = TakeField(row, pos);
        field.value = TakeField(row, pos);
        fields.push_back(std::move(field));
    }
    return fields;
}

// Fields are matched by name, not by position. With a = {Kennzeichen T "X"} and b = {Kennzeichen T
// "Y", Farbe N}, the result is [Kennzeichen, Farbe]: first the fields of a that differ or are
// missing from b, then the fields that appear only in b.
QStringList DifferingJournalFields(const QByteArray &a, const QByteArray &b) {
    const std::vector<JournalField> left = DecodeJournalRow(a);
    const std::vector<JournalField> right = DecodeJournalRow(b);
    QStringList names;
    const auto find = [](const std::vector<JournalField> &fields, const QString &name) {
        for (const JournalField &field : fields)
            if (field.name == name)
                return &field;
        return static_cast<const JournalField *>(nullptr);
    };
    for (const JournalField &field : left) {
        const JournalField *other = find(right, field.name);
        if (!other || !(*other == field))
            names << field.name;
    }
    for (const JournalField &field : right)
        if (!find(left, field.name))
            names << field.name;
    return names;
}

QString JournalKey(const QVariant &key) {
    bool ok = false;
    const qlonglong number = key.toLongLong(&ok);
    // Only a value that is not already a text becomes decimal: the integer 17 gives "17". A
    // QString key such as "0017" stays as written even though it would read as a number.
    if (ok && key.typeId() != QMetaType::QString)
        return QString::number(number);
    return key.toString();
}

QString JournalWorkstation() {
    // Read once per process; a later change of the host name is not seen.
    static const QString name = QSysInfo::machineHostName();
    return name;
}

QString JournalUser() {
    static const QString user = [] {
        // The variables are tried in this order, and the first one that is not empty wins.
        for (const char *variable : {"USER", "USERNAME", "LOGNAME"}) {
            const QString value = qEnvironmentVariable(variable);
            if (!value.isEmpty())
                return value;
        }
        // No variable names the user (a service, a container): the home folder's name does.
        return QDir::home().dirName();
    }();
    return user;
}

JournalWriter::JournalWriter(KovaDatabase &database) : m_database(database) {}

int64_t JournalWriter::Append(const QString &art, const QString &tabelle, const QString &schluessel,
                              const QByteArray &vorher, const QByteArray &nachher,
                              const QString &hinweis) {
    const TableDef &table = JournalTable();
    // The head is read only on this writer's first append. Later appends continue from m_lastNr
    // and m_lastHash in memory.
    if (!m_haveHead) {
        // The lock is taken before the head is read. Without it, two workstations could read the
        // same last entry, and both would append an entry with the same Nr and predecessor.
        if (!m_database.isLocal()) {
            // Held until the transaction ends: the next workstation reads this entry as its
            // predecessor only once it is committed.
            QSqlQuery lock = m_database.prepare(
                QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(JournalLockKey));
            m_database.exec(lock);
        }
        // In an empty journal, m_lastNr stays 0 and the hash stays 32 zero bytes, so the first
        // entry gets Nr 1 and is chained to the start hash.
        m_lastHash = JournalStartHash();
        QSqlQuery head = m_database.prepare(
            QStringLiteral("SELECT Nr, Hash FROM Journal ORDER BY Nr DESC LIMIT 1"));
        m_database.exec(head);
        if (head.next()) {
            m_lastNr = head.value(0).toLongLong();
            // The stored hex is turned back into the 32 raw bytes that the hash is computed from.
            m_lastHash = QByteArray::fromHex(head.value(1).toString().toLatin1());
        }
        m_haveHead = true;
    }
    JournalEntry entry;
    const QByteArray previous = m_lastHash;
    entry.Nr = m_lastNr;
    entry.Nr += 1;
    entry.Zeit = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // The texts are cut before hashing, so the hash covers exactly what the table stores; a longer
    // text would make the stored entry fail verification.
    entry.Arbeitsplatz =
        Cut(JournalWorkstation(), table.field(QStringLiteral("Arbeitsplatz")).length);
    entry.Benutzer = Cut(JournalUser(), table.field(QStringLiteral("Benutzer")).length);
    entry.Art = art;
    entry.Tabelle = tabelle;
    entry.Schluessel = Cut(schluessel, table.field(QStringLiteral("Schluessel")).length);
    entry.Vorher = vorher;
    entry.Nachher = nachher;
    entry.Hinweis = Cut(hinweis, table.field(QStringLiteral("Hinweis")).length);
    entry.Vorgaenger = previous;
    entry.Hash = JournalEntryHash(previous, entry);

    QSqlQuery insert = m_database.prepare(
        QStringLiteral("INSERT INTO Journal (Nr, Zeit, Arbeitsplatz, Benutzer, Art, Tabelle, "
                       "Schluessel, Vorher, Nachher, Hinweis, Vorgaenger, Hash) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // A NULL typed as bytes, the form QtSql uses to bind a typed NULL. An empty row is stored as
    // NULL, and NULL reads back as empty bytes, which is what was hashed.
    const QVariant bytes = QVariant(QMetaType::fromType<QByteArray>());
    insert.addBindValue(qlonglong(entry.Nr));
    insert.addBindValue(entry.Zeit);
    insert.addBindValue(entry.Arbeitsplatz);
    insert.addBindValue(entry.Benutzer);
    insert.addBindValue(entry.Art);
    insert.addBindValue(entry.Tabelle);
    insert.addBindValue(entry.Schluessel);
    insert.addBindValue(entry.Vorher.isEmpty() ? bytes : QVariant(entry.Vorher));
    insert.addBindValue(entry.Nachher.isEmpty() ? bytes : QVariant(entry.Nachher));
    insert.addBindValue(entry.Hinweis);
    // QByteArray::toHex writes lower-case digits, matching the 64-digit form the table keeps.
    insert.addBindValue(QString::fromLatin1(entry.Vorgaenger.toHex()));
    insert.addBindValue(QString::fromLatin1(entry.Hash.toHex()));
    m_database.exec(insert);
    // Advanced only after the insert has run. If exec throws, the writer still points at the last
    // entry actually stored.
    m_lastNr = entry.Nr;
    m_lastHash = entry.Hash;
    return entry.Nr;
}

std::vector<QVariant> ReadStoredRow(KovaDatabase &database, const TableDef &table,
                                    const QVariant &key) {
    QStringList names;
    for (const FieldDef &field : table.fields)
        names << field.name;
    QSqlQuery query =
        database.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(names.join(QStringLiteral(", ")), table.name, table.keyField),
                         true);
    query.addBindValue(key);
    database.exec(query);
    std::vector<QVariant> row;
    // Only the first result row is used, since the key field names one row.
    if (query.next()) {
        for (size_t i = 0; i < table.fields.size(); ++i)
            row.push_back(query.value(int(i)));
    } else if (query.lastError().isValid()) {
        database.throwError(query.lastError());
    }
    return row;
}

void JournalRowWritten(KovaDatabase &database, const TableDef &table, const QVariant &key,
                       const QByteArray &vorher, const QString &art, const QString &hinweis) {
    // Nothing is written when the database has journaling off or the table is not one of the
    // followed ones.
    if (!database.journaled() || !IsJournaled(table))
        return;
    const std::vector<QVariant> row = ReadStoredRow(database, table, key);
    // A row that is gone after the write encodes as empty bytes, the same form as "no row before".
    const QByteArray nachher = row.empty() ? QByteArray() : EncodeJournalRow(table, row);
    // Equal encodings mean the write changed nothing, so no entry is added. This also covers
    // deleting a row that never existed, where both sides are empty.
    if (nachher == vorher)
        return;
    QString kind = art;
    if (kind.isEmpty()) {
        // Chosen from the two sides. Nothing before means an insert ("gespeichert" for tests,
        // "angelegt" for the other tables). Nothing after means a deletion. For a test, if
        // Bearbeitet changed and now reads "j", the entry is "abgelegt"; anything else is
        // "geaendert".
        if (vorher.isEmpty())
            kind = &table == &MessungenTable() ? JournalArt::Stored : JournalArt::Created;
        else if (nachher.isEmpty())
            kind = JournalArt::Deleted;
        else if (&table == &MessungenTable() &&
                 DifferingJournalFields(vorher, nachher).contains(QStringLiteral("Bearbeitet")) &&
                 ValueAsText(row[size_t(table.fieldIndex(QStringLiteral("Bearbeitet")))]) ==
                     QStringLiteral("j"))
            kind = JournalArt::Filed;
        else
            kind = JournalArt::Changed;
    }
    // A fresh writer reads the journal's head again. That head already includes any entry appended
    // earlier in this transaction.
    JournalWriter(database).Append(kind, table.name, JournalKey(key), vorher, nachher, hinweis);
}

int64_t TakeOverIntoJournal(KovaDatabase &database, const QString &hinweis,
                            const JournalProgress &progress) {
    // Rows are counted first so that progress can report a total. An empty set of tables returns 0
    // without writing anything.
    int64_t total = 0;
    for (const TableDef *table : JournaledTables()) {
        QSqlQuery count =
            database.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table->name));
        database.exec(count);
        if (count.next())
            total += count.value(0).toLongLong();
    }
    if (total == 0)
        return 0;
    // One writer serves every row, so the head is read, and on the server the lock is taken, only
    // once.
    JournalWriter writer(database);
    int64_t done = 0;
    if (progress)
        progress(done, total);
    for (const TableDef *table : JournaledTables())
        ForEachStoredRow(database, *table, [&](const std::vector<QVariant> &row) {
            const int key = table->fieldIndex(table->keyField);
            writer.Append(JournalArt::TakenOver, table->name, JournalKey(row[size_t(key)]),
                          QByteArray(), EncodeJournalRow(*table, row), hinweis);
            ++done;
            // Reported at the start, every 1000 rows, and at the end: for 2500 rows the calls are
            // 0, 1000, 2000, 2500.
            if (progress && (done % 1000 == 0 || done == total))
                progress(done, total);
        });
    return done;
}

void ForEachStoredRow(KovaDatabase &database, const TableDef &table,
                      const std::function<void(const std::vector<QVariant> &row)> &each) {
    // A page of rows is read to its end before each sees any, so that each may run statements of
    // its own: the server's driver drops a result that is still being read when another statement
    // runs on the connection.
    constexpr int PageRows = 256;
    QStringList names;
    for (const FieldDef &field : table.fields)
        names << field.name;
    // Paging is by key, not by offset. Each page asks for keys above the last key of the page
    // before. This needs the key field to be unique and ordered.
    const size_t key = size_t(table.fieldIndex(table.keyField));
    QVariant after;
    // With 600 rows the pages hold 256, 256 and 88 rows, and the short last page ends the loop.
    // With exactly 512 rows, a third query returns nothing and ends it.
    for (;;) {
        std::vector<std::vector<QVariant>> page;
        {
            QSqlQuery query = database.prepare(
                QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT %5")
                    .arg(names.join(QStringLiteral(", ")), table.name,
                         after.isNull() ? QString()
                                        : QStringLiteral(" WHERE %1 > ?").arg(table.keyField),
                         table.keyField)
                    .arg(PageRows),
                true);
            if (!after.isNull())
                query.addBindValue(after);
            database.exec(query);
            while (query.next()) {
                std::vector<QVariant> row(table.fields.size());
                for (size_t i = 0; i < row.size(); ++i)
                    row[i] = query.value(int(i));
                page.push_back(std::move(row));
            }
            if (query.lastError().isValid())
                database.throwError(query.lastError());
        }
        for (const std::vector<QVariant> &row : page)
            each(row);
        if (int(page.size()) < PageRows)
            return;
        // The key of the last row read becomes the lower bound, exclusive, of the next page.
        after = page.back()[key];
    }
}

void InWriteTransaction(KovaDatabase &database, const std::function<void()> &work) {
    // Inside an open transaction the work simply runs. Its exceptions pass to the caller, and
    // committing or rolling back is left to whoever began that transaction.
    if (database.inTransaction()) {
        work();
        return;
    }
    database.writeTransaction();
    try {
        work();
        database.commit();
    } catch (...) {
        database.rollback();
        throw;
    }
}
