// Checking the journal: the chain of entries, the tables against the entries, and the short codes
// printed on reports.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class KovaDatabase;
struct JournalEntry;

// One thing the check found: the table and the key of the row (the entry's number for the
// journal), the field concerned (empty when the whole row is), and what is wrong.
struct JournalFinding {
    QString Tabelle;
    QString Schluessel;
    QString Feld;
    QString Text;

    // "Messungen 17 Druckdaten: ..." as kovactl prints it.
    QString Line() const;
};

struct JournalCheck {
    std::vector<JournalFinding> Findings;
    int64_t Entries = 0;
    // Number and hash (hexadecimal) of the last entry: the value to export to pin the chain.
    int64_t LastNr = 0;
    QString LastHash;
    // Rows of the journaled tables checked, and the bytes hashed doing it (the journal's entries
    // and every stored field, blobs included).
    int64_t Rows = 0;
    int64_t BytesHashed = 0;
};

// Walks the whole chain and every row of the journaled tables. Reports each entry altered,
// removed or inserted; each row whose content differs from its last entry (field by field); each
// row without an entry; each row an entry says is there that is missing, or that is there although
// its last entry deleted it. Engine errors throw.
JournalCheck CheckJournal(KovaDatabase &database);

// The verification code of a test: its Id and eight characters drawn from the hash of the entry
// that last set its content (storing it, taking it over, changing or restoring it; filing does not
// count), as "17-K3F9-QX2M". Empty when the test has no such entry (a read-only database made
// before the journal).
QString TestVerificationCode(KovaDatabase &database, int32_t id);

// What a printed code says about its test now.
struct CodeCheck {
    enum class Outcome {
        Unchanged,   // the test is as it was when the code was made
        Changed,     // the test differs from then (Fields name the fields)
        Unknown,     // no entry of any test gives this code
        EntryAltered // the entry that gives the code does not match its own hash
    };
    Outcome Result = Outcome::Unknown;
    int32_t Id = 0;
    int64_t EntryNr = 0;
    QStringList Fields;
    // The fields changed through the program since (recorded in later entries), so that the text
    // can say whether the change is in the journal.
    QStringList JournaledFields;
    // The test's registration, date and time as they are stored now; empty when it is gone.
    QString Kennzeichen;
    QString Datum;
    QString Uhrzeit;
    bool Missing = false;
};

CodeCheck CheckVerificationCode(KovaDatabase &database, const QString &code);
// The code made from an entry hash (raw bytes) for the test id.
QString VerificationCodeOf(int32_t id, const QByteArray &entryHash);

// Which entries a listing shows: those of one test (its Id, also when it was deleted or purged),
// those written on or after a day (UTC); all when neither is set.
struct JournalFilter {
    int32_t TestId = 0;
    QDate Since;
};
// Hands every entry the filter lets through to each, oldest first. Engine errors throw.
void ReadJournal(KovaDatabase &database, const JournalFilter &filter,
                 const std::function<void(const JournalEntry &entry)> &each);
