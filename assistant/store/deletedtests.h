// The deleted tests: a test deleted from either list moves with every field into GeloeschteTests,
// from where it can be restored to the list it came from until the housekeeping purges it.
#pragma once

#include "testlists.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <vector>

class KovaDatabase;

// How long a deleted test can be restored: a test deleted on a day stays restorable for this many
// days after it and goes with the first housekeeping run after that.
constexpr int DeletedTestKeptDays = 30;

// Moves the test with this Id from Messungen into GeloeschteTests, stamped with deletedAt, in one
// transaction. bearbeitet: only a test with this Bearbeitet (empty: filed or not). False when there
// is no such test (another workstation deleted it first); nothing changes then. Engine errors
// throw and change nothing.
bool MoveTestToDeleted(KovaDatabase &database, int32_t id, const QString &bearbeitet,
                       const QDateTime &deletedAt);

struct RestoredTest {
    // The test's Id in Messungen; 0 when no deleted test had the Id asked for.
    int32_t Id = 0;
    // "n": back among the unprocessed tests; "j": back in the archive.
    QString Bearbeitet;
    QString Kennzeichen;
    QDate Datum;
    QTime Uhrzeit;

    bool filed() const { return Bearbeitet == FiledMark; }
};

// Moves the deleted test back into Messungen with every field it had, in one transaction. It keeps
// its Id, unless a test holds that Id meanwhile (a database filled from elsewhere): then it is
// given a new one. Engine errors throw and change nothing.
RestoredTest RestoreDeletedTest(KovaDatabase &database, int32_t id);

// Purges the deleted tests deleted before this day for good; returns how many went.
int PurgeDeletedTests(KovaDatabase &database, const QDate &deletedBefore);

// Deletes, for good, the unprocessed tests dated before cutOff, each with its journal entry noted
// with hinweis; returns how many went.
int DeleteUnprocessedBefore(KovaDatabase &database, const QDate &cutOff, const QString &hinweis);

// The first day that a purge run at this moment keeps: deleted tests of earlier days go.
QDate DeletedTestsPurgeCutOff(const QDateTime &now);

// A deleted test as its list shows it.
struct DeletedTestRow {
    int32_t Id = 0;
    QString Kennzeichen;
    QDate Datum;
    QTime Uhrzeit;
    QString AuftragsNr;
    QString Bearbeitet;
    QDate GeloeschtDatum;
    QTime GeloeschtUhrzeit;

    // Deleted from the archive, else from the unprocessed tests.
    bool filed() const { return Bearbeitet == FiledMark; }
};

// Every deleted test, the one deleted last first; reads no blob. Engine errors throw.
std::vector<DeletedTestRow> ListDeletedTests(KovaDatabase &database);

// The deleted tests as one query, ordered by Id, with the columns of the other lists (Id,
// Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU) followed by Bearbeitet, GeloeschtDatum and
// GeloeschtUhrzeit. Binds nothing; reads no blob.
QString DeletedListSql();
