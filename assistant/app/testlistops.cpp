// Filing, deleting and housekeeping on the test table.
#include "app/testlistops.h"

#include "base/rounding.h"
#include "decode/loadtest.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/deletedtests.h"
#include "store/fieldvalue.h"
#include "store/query.h"
#include "store/schema.h"
#include "store/testlists.h"

#include <QSqlQuery>

namespace {

// Day number 0; RoundedDayNumber counts whole days from it and DateOfDayNumber adds them back.
const QDate DayZero(1899, 12, 30);
// What the journal notes with the tests the housekeeping deletes.
const QString HousekeepingNote = QStringLiteral("Housekeeping");

} // namespace

FileResult FileTest(KovaDatabase &database, int32_t id) {
    KovaTable taMessungen(database, MessungenTable());
    taMessungen.open();
    // findKey makes the test the current row, which the later edit changes; an unknown Id changes
    // nothing.
    if (!taMessungen.findKey(id))
        return FileResult::NotFound;
    // Checked before the vehicle row is made, so a refused test writes nothing.
    if (taMessungen.fieldText(QStringLiteral("Kennzeichen")).trimmed().isEmpty())
        return FileResult::NoRegistration;
    // The archive lists a test with its vehicle row: a registration typed into the list after
    // the test was loaded gets its row here, as loading would have made it.
    KovaTable taKFZ(database, KfzTable());
    taKFZ.open();
    EnsureVehicleRow(taMessungen, taKFZ);
    // A test already filed gets the same mark written again, so filing twice is harmless.
    taMessungen.edit();
    taMessungen.setField(QStringLiteral("Bearbeitet"), FiledMark);
    taMessungen.post();
    return FileResult::Filed;
}

bool DeleteUnprocessed(KovaDatabase &database, int32_t id, const QDateTime &now) {
    // The unprocessed mark limits the move to tests not yet filed.
    return MoveTestToDeleted(database, id, UnprocessedMark, now);
}

bool DeleteArchived(KovaDatabase &database, int32_t id, const QDateTime &now) {
    // With no mark, the test moves whether filed or not.
    return MoveTestToDeleted(database, id, QString(), now);
}

int64_t RoundedDayNumber(const QDateTime &moment) {
    // The time adds a fraction of a day: 18:00 on day N gives N + 0.75, which rounds to N + 1;
    // 12:00 gives N + 0.5, and the tie goes to the even one of N and N + 1.
    const double day = double(DayZero.daysTo(moment.date())) +
                       double(moment.time().msecsSinceStartOfDay()) / (24.0 * 3600.0 * 1000.0);
    return RoundHalfEven(day);
}

QDate DateOfDayNumber(int64_t day) {
    return DayZero.addDays(day);
}

// Any value other than 2 or 3, including 0 or negatives, keeps two days.
int KeptDays(int32_t deletePeriod) {
    switch (deletePeriod) {
    case 2:
        return 8;
    case 3:
        return 32;
    default:
        return 2;
    }
}

HousekeepingResult Housekeeping(KovaDatabase &database, int32_t deletePeriod,
                                HousekeepingState &state, const QDateTime &now) {
    HousekeepingResult result;
    const int64_t day = RoundedDayNumber(now);
    // The same rounded day as the last run returns Ran false with empty dates and counts.
    if (day == state.LastHousekeepingDay)
        return result;
    // Example: day 45000 with deletePeriod 2 keeps 8 days, so the cut-off is the date of day
    // 44992.
    result.CutOff = DateOfDayNumber(day - KeptDays(deletePeriod));
    result.Deleted = DeleteUnprocessedBefore(database, result.CutOff, HousekeepingNote);
    result.PurgeCutOff = DeletedTestsPurgeCutOff(now);
    result.Purged = PurgeDeletedTests(database, result.PurgeCutOff);
    // Remembered only after both deletions returned, so a throw from either leaves the day open
    // for the next run.
    state.LastHousekeepingDay = day;
    result.Ran = true;
    return result;
}

QDateTime LastReceivedTestTime(KovaDatabase &database) {
    QSqlQuery sql = database.prepare(
        QStringLiteral("SELECT Datum, Uhrzeit FROM Messungen ORDER BY Id DESC LIMIT 1"), true);
    database.exec(sql);
    if (!sql.next())
        return QDateTime();
    const QDate date = ValueAsDate(sql.value(0));
    const QTime time = ValueAsTime(sql.value(1));
    // A missing time counts as midnight; a missing date gives an invalid moment even when a time
    // is stored.
    return date.isValid() ? QDateTime(date, time.isValid() ? time : QTime(0, 0)) : QDateTime();
}
