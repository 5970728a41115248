// Checking the journal's chain and the tables against it; the verification codes of tests.
#include "journalverify.h"

#include "base/sha256.h"
#include "database.h"
#include "fieldvalue.h"
#include "journal.h"
#include "schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <tuple>
#include <unordered_map>

namespace {

// The column order must match ReadEntry's indices 0 to 11; change both together.
const char *const EntryColumns = "Nr, Zeit, Arbeitsplatz, Benutzer, Art, Tabelle, Schluessel, "
                                 "Vorher, Nachher, Hinweis, Vorgaenger, Hash";

// A NULL Vorher or Nachher reads as empty bytes, the same value Append hashed for "no row". Hex
// hashes are turned back into raw bytes for comparison.
JournalEntry ReadEntry(const QSqlQuery &query) {
    JournalEntry entry;
    entry.Nr = query.value(0).toLongLong();
    entry.Zeit = query.value(1).toString();
    entry.Arbeitsplatz = query.value(2).toString();
    entry.Benutzer = query.value(3).toString();
    entry.Art = query.value(4).toString();
    entry.Tabelle = query.value(5).toString();
    entry.Schluessel = query.value(6).toString();
    entry.Vorher = query.value(7).toByteArray();
    entry.Nachher = query.value(8).toByteArray();
    entry.Hinweis = query.value(9).toString();
    entry.Vorgaenger = QByteArray::fromHex(query.value(10).toString().toLatin1());
    entry.Hash = QByteArray::fromHex(query.value(11).toString().toLatin1());
    return entry;
}

// The last entry of one row: its number and the digest of the row it left (empty: deleted).
struct LastEntry {
    // Seen is set by CheckTable when a stored row has this key. An entry left unseen with a digest
    // marks a row that has vanished.
    int64_t Nr = 0;
    QByteArray Digest;
    bool Seen = false;
};

// Only the SHA-256 of each row's last encoding is kept, not the encoding itself. An empty digest
// marks a row whose last entry deleted it.
QByteArray Digest(const QByteArray &row) {
    return row.isEmpty() ? QByteArray() : Sha256(row);
}

// Runs only for rows whose digest differs, to fetch the recorded row and name the fields that
// differ.
QByteArray EntryNachher(KovaDatabase &database, int64_t nr) {
    QSqlQuery query = database.prepare(QStringLiteral("SELECT Nachher FROM Journal WHERE Nr = ?"));
    query.addBindValue(qlonglong(nr));
    database.exec(query);
    if (query.next())
        return query.value(0).toByteArray();
    if (query.lastError().isValid())
        database.throwError(query.lastError());
    return QByteArray();
}

// Adds the blob sizes because a blob is hashed in full while the row encoding carries only its
// 40-byte digest.
int64_t BlobBytes(const TableDef &table, const std::vector<QVariant> &row) {
    int64_t bytes = 0;
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].kind == FieldKind::Blob)
            bytes += ValueAsBytes(row[i]).size();
    return bytes;
}

// Walks every entry in Nr order, checking numbering, linking and each entry's own hash. It fills
// last with the newest entry per table and key; later entries overwrite earlier ones.
void CheckChain(KovaDatabase &database, JournalCheck &check,
                std::unordered_map<QString, std::unordered_map<QString, LastEntry>> &last) {
    QSqlQuery query = database.prepare(
        QStringLiteral("SELECT %1 FROM Journal ORDER BY Nr").arg(QLatin1String(EntryColumns)),
        true);
    database.exec(query);
    const QString journal = JournalTable().name;
    QByteArray previous = JournalStartHash();
    int64_t expected = 1;
    while (query.next()) {
        const JournalEntry entry = ReadEntry(query);
        ++check.Entries;
        const QString nr = QString::number(entry.Nr);
        // A gap gets one finding naming the missing numbers. With expected 5, entry 8 gives "5-7",
        // and entry 6 gives "5". The link check is skipped for that entry, since a gap breaks the
        // link anyway. A repeated Nr falls to the link check.
        if (entry.Nr > expected) {
            check.Findings.push_back(
                {journal,
                 entry.Nr - 1 == expected ? QString::number(expected)
                                          : QStringLiteral("%1-%2").arg(expected).arg(entry.Nr - 1),
                 QStringLiteral("Nr"),
                 QStringLiteral("entries removed: the chain goes on at entry %1").arg(entry.Nr)});
        } else if (entry.Vorgaenger != previous) {
            check.Findings.push_back(
                {journal, nr, QStringLiteral("Vorgaenger"),
                 QStringLiteral("does not follow the entry before it: an entry was inserted, "
                                "replaced or rehashed here")});
        }
        const QByteArray bytes = JournalEntryBytes(entry);
        check.BytesHashed += bytes.size();
        // The hash is checked against the entry's own Vorgaenger. An altered entry is then
        // reported apart from a broken link.
        if (JournalEntryHash(entry.Vorgaenger, bytes) != entry.Hash)
            check.Findings.push_back(
                {journal, nr, QStringLiteral("Hash"),
                 QStringLiteral("entry altered: its content does not give its hash")});
        // The chain continues from the stored hash, not a recomputed one. A single altered entry
        // therefore gives one finding instead of breaking every later link.
        previous = entry.Hash;
        expected = entry.Nr + 1;
        check.LastNr = entry.Nr;
        check.LastHash = QString::fromLatin1(entry.Hash.toHex());
        if (!entry.Tabelle.isEmpty())
            last[entry.Tabelle][entry.Schluessel] = {entry.Nr, Digest(entry.Nachher), false};
    }
    if (query.lastError().isValid())
        database.throwError(query.lastError());
}

// Compares every stored row with the last entry of its key. A row with no entry was never
// journaled, a row whose last entry deleted it should not be there, and a differing digest means
// changed fields.
void CheckTable(KovaDatabase &database, const TableDef &table, JournalCheck &check,
                std::unordered_map<QString, LastEntry> &last) {
    // Rows that differ from their entry: the fields are named once the walk is done.
    std::vector<std::tuple<QString, int64_t, QByteArray>> differing;
    const size_t keyIndex = size_t(table.fieldIndex(table.keyField));
    ForEachStoredRow(database, table, [&](const std::vector<QVariant> &row) {
        ++check.Rows;
        const QByteArray encoded = EncodeJournalRow(table, row);
        check.BytesHashed += encoded.size() + BlobBytes(table, row);
        const QString key = JournalKey(row[keyIndex]);
        const auto found = last.find(key);
        if (found == last.end()) {
            check.Findings.push_back({table.name, key, QString(),
                                      QStringLiteral("has no journal entry: stored behind the "
                                                     "program's back")});
            return;
        }
        LastEntry &entry = found->second;
        entry.Seen = true;
        if (entry.Digest.isEmpty()) {
            check.Findings.push_back(
                {table.name, key, QString(),
                 QStringLiteral("is there although journal entry %1 deleted it: stored behind the "
                                "program's back")
                     .arg(entry.Nr)});
            return;
        }
        if (Digest(encoded) != entry.Digest)
            differing.emplace_back(key, entry.Nr, encoded);
    });
    // Each differing row yields one finding per field that differs between the recorded Nachher
    // and the stored row.
    for (const auto &[key, nr, encoded] : differing)
        for (const QString &field : DifferingJournalFields(EntryNachher(database, nr), encoded))
            check.Findings.push_back(
                {table.name, key, field,
                 QStringLiteral("differs from journal entry %1: changed behind the program's back")
                     .arg(nr)});
    // Entries whose row was never met, and whose last entry left a row, mean rows deleted outside
    // the program. unordered_map gives these findings in no fixed order.
    for (const auto &[key, entry] : last)
        if (!entry.Seen && !entry.Digest.isEmpty())
            check.Findings.push_back(
                {table.name, key, QString(),
                 QStringLiteral("is missing although journal entry %1 stored it: deleted behind "
                                "the program's back")
                     .arg(entry.Nr)});
}

// The entries of one test, oldest first.
std::vector<JournalEntry> TestEntries(KovaDatabase &database, int32_t id) {
    // The key is matched as decimal text, which is how JournalKey writes an integer Id.
    QSqlQuery query = database.prepare(
        QStringLiteral("SELECT %1 FROM Journal WHERE Tabelle = ? AND Schluessel = ? ORDER BY Nr")
            .arg(QLatin1String(EntryColumns)),
        true);
    query.addBindValue(MessungenTable().name);
    query.addBindValue(QString::number(id));
    database.exec(query);
    std::vector<JournalEntry> entries;
    while (query.next())
        entries.push_back(ReadEntry(query));
    if (query.lastError().isValid())
        database.throwError(query.lastError());
    return entries;
}

// Whether the entry sets the test's content: filing and deleting do not.
bool SetsContent(const JournalEntry &entry) {
    // An entry with no Nachher (a deletion) or a filing entry leaves the test's content as it was,
    // so no code is derived from it.
    return !entry.Nachher.isEmpty() && entry.Art != JournalArt::Filed;
}

// The code's characters: RFC 4648 base32, without the letters and figures easily mistaken.
QString Base32(const QByteArray &bytes, int characters) {
    // Takes the bits five at a time, most significant first, and stops once enough characters
    // exist. Eight characters use the first 40 bits, that is 5 bytes. A first byte 0xFF gives
    // (0xFF >> 3) & 31 = 31, which is '7', with 3 bits left over. Input that is too short gives
    // fewer characters.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString out;
    quint64 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5 && out.size() < characters) {
            out += QLatin1Char(alphabet[(buffer >> (bits - 5)) & 31]);
            bits -= 5;
        }
        if (out.size() == characters)
            break;
    }
    return out;
}

// The fields that count for a code: all but Bearbeitet, which filing changes.
QStringList ContentDifferences(const QByteArray &a, const QByteArray &b) {
    // Filing sets Bearbeitet, so leaving it out keeps filing from counting as a change to a coded
    // test.
    QStringList fields = DifferingJournalFields(a, b);
    fields.removeAll(QStringLiteral("Bearbeitet"));
    return fields;
}

} // namespace

// For example, "Journal 5-7 Nr: entries removed: ..."; the field and its space are left out when
// Feld is empty.
QString JournalFinding::Line() const {
    QString place = Tabelle + QLatin1Char(' ') + Schluessel;
    if (!Feld.isEmpty())
        place += QLatin1Char(' ') + Feld;
    return place + QStringLiteral(": ") + Text;
}

JournalCheck CheckJournal(KovaDatabase &database) {
    JournalCheck check;
    std::unordered_map<QString, std::unordered_map<QString, LastEntry>> last;
    // The chain must be walked first, because it fills the per-row last entries that the table
    // checks compare against.
    CheckChain(database, check, last);
    for (const TableDef *table : JournaledTables())
        CheckTable(database, *table, check, last[table->name]);
    return check;
}

QString VerificationCodeOf(int32_t id, const QByteArray &entryHash) {
    // For Id 17 and letters K3F9QX2M, the code is "17-K3F9-QX2M".
    const QString letters = Base32(entryHash, 8);
    return QStringLiteral("%1-%2-%3").arg(id).arg(letters.left(4), letters.mid(4));
}

QString TestVerificationCode(KovaDatabase &database, int32_t id) {
    const std::vector<JournalEntry> entries = TestEntries(database, id);
    // Walks from the newest entry, so the code belongs to the latest entry that set the content.
    // Empty text is returned when there is none.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (SetsContent(*entry))
            return VerificationCodeOf(id, entry->Hash);
    return QString();
}

CodeCheck CheckVerificationCode(KovaDatabase &database, const QString &code) {
    CodeCheck check;
    // The Id is the text before the first dash. A code with no dash, or one that starts with a
    // dash, gives Id 0 and throws.
    const QString cleaned = code.trimmed().toUpper();
    const int dash = cleaned.indexOf(QLatin1Char('-'));
    bool numeric = false;
    const int32_t id = dash > 0 ? cleaned.left(dash).toInt(&numeric) : 0;
    if (!numeric || id <= 0)
        throw KovaError(
            QStringLiteral("\"%1\" is no verification code (a test's Id, then eight letters and "
                           "figures, as 17-K3F9-QX2M)")
                .arg(code));
    check.Id = id;
    const std::vector<JournalEntry> entries = TestEntries(database, id);
    const JournalEntry *made = nullptr;
    size_t madeIndex = 0;
    // Every entry is tried and the last match is kept, so the newest matching entry wins.
    for (size_t i = 0; i < entries.size(); ++i)
        if (SetsContent(entries[i]) &&
            VerificationCodeOf(id, entries[i].Hash).compare(cleaned, Qt::CaseInsensitive) == 0) {
            made = &entries[i];
            madeIndex = i;
        }
    // With no matching entry, only Id is filled in.
    if (!made)
        return check;
    check.EntryNr = made->Nr;
    // The matched entry is rehashed to catch an entry whose content was changed after it was
    // chained.
    if (JournalEntryHash(made->Vorgaenger, *made) != made->Hash) {
        check.Result = CodeCheck::Outcome::EntryAltered;
        return check;
    }
    const TableDef &tests = MessungenTable();
    const std::vector<QVariant> row = ReadStoredRow(database, tests, id);
    // A test that no longer exists counts as changed, with Missing set.
    if (row.empty()) {
        check.Missing = true;
        check.Result = CodeCheck::Outcome::Changed;
        return check;
    }
    check.Kennzeichen = ValueAsText(row[size_t(tests.fieldIndex(QStringLiteral("Kennzeichen")))]);
    check.Datum = ValueAsDate(row[size_t(tests.fieldIndex(QStringLiteral("Datum")))])
                      .toString(QStringLiteral("dd.MM.yy"));
    check.Uhrzeit = ValueAsTime(row[size_t(tests.fieldIndex(QStringLiteral("Uhrzeit")))])
                        .toString(QStringLiteral("HH:mm:ss"));
    // The fields in which the test now differs from the row the code was made from, with
    // Bearbeitet left out.
    check.Fields = ContentDifferences(made->Nachher, EncodeJournalRow(tests, row));
    // Compares each later entry with the one before it. Each differing field that was changed
    // through the journal is listed in JournaledFields, so the fields in Fields that are not
    // listed there changed without an entry.
    for (size_t i = madeIndex + 1; i < entries.size(); ++i)
        for (const QString &field : ContentDifferences(entries[i - 1].Nachher, entries[i].Nachher))
            if (check.Fields.contains(field) && !check.JournaledFields.contains(field))
                check.JournaledFields << field;
    check.Result =
        check.Fields.isEmpty() ? CodeCheck::Outcome::Unchanged : CodeCheck::Outcome::Changed;
    return check;
}

void ReadJournal(KovaDatabase &database, const JournalFilter &filter,
                 const std::function<void(const JournalEntry &entry)> &each) {
    QStringList conditions;
    // A test's entries are looked up under both the tests table and the deleted-tests table, so
    // deleting and restoring stay in view.
    if (filter.TestId > 0)
        conditions << QStringLiteral("Tabelle IN (?, ?) AND Schluessel = ?");
    if (filter.Since.isValid())
        conditions << QStringLiteral("Zeit >= ?");
    QSqlQuery query = database.prepare(
        QStringLiteral("SELECT %1 FROM Journal%2 ORDER BY Nr")
            .arg(QLatin1String(EntryColumns),
                 conditions.isEmpty()
                     ? QString()
                     : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))),
        true);
    // The values are bound in the order the conditions were added, matching the placeholders of
    // the statement.
    if (filter.TestId > 0) {
        query.addBindValue(MessungenTable().name);
        query.addBindValue(GeloeschteTestsTable().name);
        query.addBindValue(QString::number(filter.TestId));
    }
    if (filter.Since.isValid())
        query.addBindValue(filter.Since.toString(Qt::ISODate));
    database.exec(query);
    while (query.next())
        each(ReadEntry(query));
    if (query.lastError().isValid())
        database.throwError(query.lastError());
}
