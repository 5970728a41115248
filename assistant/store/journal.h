// The journal: an append-only table with one entry per change to the station's data, written in
// the transaction of the change, each entry chained to the one before it by a SHA-256 hash.
//
// An entry names the moment, the workstation, the operating-system user, the kind of change, the
// table and key of the row, the row as it was before and as it is after (each field of the row in
// one canonical byte encoding, blobs as their length and SHA-256), and a note (a source, a reason).
// Its hash is SHA-256 over the previous entry's hash and the entry's canonical bytes:
//
//   Hash = SHA-256(Vorgaenger || EntryBytes)
//   EntryBytes = Field("KOVA-JOURNAL-1") Field(Nr) Field(Zeit) Field(Arbeitsplatz)
//                Field(Benutzer) Field(Art) Field(Tabelle) Field(Schluessel) Field(Vorher)
//                Field(Nachher) Field(Hinweis)
//   Field(x) = the byte length of x as a 4-byte big-endian number, then the bytes of x
//
// Texts are UTF-8, Nr is written in decimal, Vorgaenger is the previous entry's hash as 32 raw
// bytes (32 zero bytes before the first entry). A row (Vorher, Nachher; empty when there is none)
// is encoded as
//
//   Field("ROW") then, for every field of its table in schema order, Field(name) Field(tag)
//   Field(value)
//
// with tag "N" (NULL, empty value), "T" (text, UTF-8), "I" (integer, decimal), "F" (floating point,
// shortest decimal that reads back the same), "D" (date, ISO "2026-12-15"), "Z" (time,
// "14:05:33.000") or "B" (blob: its byte length as an 8-byte big-endian number, then its SHA-256).
// The encoding depends only on the stored values, never on the driver that read them, so a chain
// written on one driver verifies on the other.
//
// The program only appends: no statement of it updates or deletes a journal row.
#pragma once

#include "schema.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

class KovaDatabase;

// Journal: the entries, ordered by Nr (1, 2, 3, ... without gaps). Vorgaenger and Hash are kept as
// 64 lower-case hexadecimal digits, so that anyone can read and copy them with any tool.
const TableDef &JournalTable();
// The index by which a row's entries are found: (Tabelle, Schluessel, Nr).
QString JournalIndexStatement();

// The kinds of entry (the field Art).
namespace JournalArt {
inline const QString Stored = QStringLiteral("gespeichert"); // a test received and stored
inline const QString Filed = QStringLiteral("abgelegt");     // a test filed into the archive
inline const QString Changed = QStringLiteral("geaendert");  // a row's fields changed
inline const QString Created = QStringLiteral("angelegt");   // a vehicle or employee row added
inline const QString Deleted = QStringLiteral("geloescht");  // a row deleted
inline const QString Restored = QStringLiteral("wiederhergestellt");  // a deleted test restored
inline const QString Purged = QStringLiteral("endgueltig_geloescht"); // a deleted test purged
inline const QString TakenOver = QStringLiteral("uebernommen");       // a row that was there before
inline const QString Imported = QStringLiteral("importiert");         // an import, with its source
inline const QString Migrated = QStringLiteral("migriert"); // a copy from another database
} // namespace JournalArt

// The tables whose rows the journal follows.
std::vector<const TableDef *> JournaledTables();
bool IsJournaled(const TableDef &table);

struct JournalEntry {
    int64_t Nr = 0;
    QString Zeit; // UTC, ISO with milliseconds: "2026-12-16T02:16:27.123Z"
    QString Arbeitsplatz;
    QString Benutzer;
    QString Art;
    QString Tabelle;
    QString Schluessel;
    QByteArray Vorher;
    QByteArray Nachher;
    QString Hinweis;
    QByteArray Vorgaenger; // 32 raw bytes
    QByteArray Hash;       // 32 raw bytes
};

// 32 zero bytes: what the first entry is chained to.
QByteArray JournalStartHash();
// The canonical bytes of an entry (everything but Vorgaenger and Hash).
QByteArray JournalEntryBytes(const JournalEntry &entry);
// SHA-256 over previous and the entry's canonical bytes (given, or made from the entry).
QByteArray JournalEntryHash(const QByteArray &previous, const QByteArray &entryBytes);
QByteArray JournalEntryHash(const QByteArray &previous, const JournalEntry &entry);

// The canonical encoding of a row: values in the table's field order, as the engine returned them.
QByteArray EncodeJournalRow(const TableDef &table, const std::vector<QVariant> &values);
// One field of an encoded row: its name and its tag and value bytes.
struct JournalField {
    QString name;
    QByteArray tag;
    QByteArray value;
    bool operator==(const JournalField &other) const {
        return name == other.name && tag == other.tag && value == other.value;
    }
};
// The fields of an encoded row; throws on bytes that are no row encoding.
std::vector<JournalField> DecodeJournalRow(const QByteArray &row);
// The names of the fields in which the two encoded rows differ (a field missing in one counts).
QStringList DifferingJournalFields(const QByteArray &a, const QByteArray &b);

// The key of a row as the journal names it: the Id in decimal, the registration as it stands.
QString JournalKey(const QVariant &key);

// Where and by whom: this computer's name and the operating-system user running the program.
QString JournalWorkstation();
QString JournalUser();

// Appends entries to the journal of a database. Every append must run inside a transaction that
// also holds the change it records (see KovaDatabase::writeTransaction): both are stored or
// neither. On the server the first append of a transaction takes the journal's lock, so entries
// of several workstations form one chain in commit order.
class JournalWriter {
public:
    explicit JournalWriter(KovaDatabase &database);
    // Appends one entry; returns its number. vorher and nachher are encoded rows or empty.
    int64_t Append(const QString &art, const QString &tabelle, const QString &schluessel,
                   const QByteArray &vorher, const QByteArray &nachher,
                   const QString &hinweis = QString());

private:
    KovaDatabase &m_database;
    // The last entry, once read: a writer that appends several entries in one transaction reads
    // it (and takes the server's lock) once.
    bool m_haveHead = false;
    int64_t m_lastNr = 0;
    QByteArray m_lastHash;
};

// The stored row of table with this key, as the engine returns it now, in field order; empty when
// there is no such row.
std::vector<QVariant> ReadStoredRow(KovaDatabase &database, const TableDef &table,
                                    const QVariant &key);

// Records the row of a journaled table stored under key, after an insert or an update that the
// caller ran in the current transaction. vorher: the encoded row before (empty for an insert). No
// entry when the row is unchanged. art empty: chosen from the change (stored, created, filed,
// changed).
void JournalRowWritten(KovaDatabase &database, const TableDef &table, const QVariant &key,
                       const QByteArray &vorher, const QString &art = QString(),
                       const QString &hinweis = QString());

// Progress of a take-over: rows done of total.
using JournalProgress = std::function<void(int64_t done, int64_t total)>;
// Appends one entry "taken over" for every row of the journaled tables, marked with note; inside
// the caller's transaction. Returns the number of rows taken over.
int64_t TakeOverIntoJournal(KovaDatabase &database, const QString &hinweis,
                            const JournalProgress &progress = {});

// Hands every row of table to each, in key order, a page at a time; each may run statements of
// its own on the database meanwhile. Engine errors throw.
void ForEachStoredRow(KovaDatabase &database, const TableDef &table,
                      const std::function<void(const std::vector<QVariant> &row)> &each);

// Runs work in a write transaction of database, or in the one already open; committed when work
// returns (if this call began it), rolled back when it throws.
void InWriteTransaction(KovaDatabase &database, const std::function<void()> &work);
