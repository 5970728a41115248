// What the operator does with the two lists of tests: filing a test into the archive, deleting a
// test, and the housekeeping that deletes unprocessed tests nobody filed. The windows and kovactl
// both call these.
#pragma once

// Deleted tests can be listed and restored (RestoreDeletedTest, ListDeletedTests).
#include "store/deletedtests.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

class KovaDatabase;

enum class FileResult {
    Filed,          // Bearbeitet is "j" now
    NoRegistration, // a test without registration cannot be filed; nothing changed
    NotFound,       // no stored test has this Id
};

// Files the test into the archive: Bearbeitet := "j", when its Kennzeichen is not blank; its
// vehicle row is made when it has none, as loading the test makes it, so that the archive lists
// it. A test already filed stays filed. Engine errors throw.
FileResult FileTest(KovaDatabase &database, int32_t id);

// Deletes the unprocessed test with this Id: it moves to the deleted tests (stamped with now), from
// where it can be restored for DeletedTestKeptDays days. An Id that names no unprocessed test
// deletes nothing and gives false.
bool DeleteUnprocessed(KovaDatabase &database, int32_t id,
                       const QDateTime &now = QDateTime::currentDateTime());
// Deletes the test with this Id whether filed or not, as DeleteUnprocessed; false when there is
// none.
bool DeleteArchived(KovaDatabase &database, int32_t id,
                    const QDateTime &now = QDateTime::currentDateTime());

// The day number of a moment, days counted from 30 December 1899, rounded to the nearest whole
// day: after 12:00 it is the next day; at exactly 12:00 the tie goes to the even day number.
int64_t RoundedDayNumber(const QDateTime &moment);
// The date of a day number.
QDate DateOfDayNumber(int64_t day);
// How many days unprocessed tests are kept for a deletion period of the settings: 2 (daily), 8
// (weekly), 32 (monthly); any other value counts as daily.
int KeptDays(int32_t deletePeriod);

// What the housekeeping remembers between runs.
struct HousekeepingState {
    int64_t LastHousekeepingDay = 0; // 0 at start, so the first run always works
};

struct HousekeepingResult {
    bool Ran = false; // false: the rounded day had not changed since the last run
    QDate CutOff;     // unprocessed tests dated before this day were deleted
    int Deleted = 0;
    QDate PurgeCutOff; // deleted tests deleted before this day were purged
    int Purged = 0;
};

// Deletes every unprocessed test dated before the cut-off (rounded day of now minus KeptDays),
// once per rounded day, for good (they do not go to the deleted tests); and purges the deleted
// tests deleted more than DeletedTestKeptDays days before today. The cut-off reaches the engine as
// a bound date, so no two-digit year has to be guessed. Engine errors throw; the day is then not
// remembered, so the next run tries again.
HousekeepingResult Housekeeping(KovaDatabase &database, int32_t deletePeriod,
                                HousekeepingState &state,
                                const QDateTime &now = QDateTime::currentDateTime());

// When the newest stored test (the highest Id) was received: its date and time; invalid when the
// test table is empty. Engine errors throw.
QDateTime LastReceivedTestTime(KovaDatabase &database);
