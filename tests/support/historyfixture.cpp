/*
 * Stores test and vehicle rows through KovaTable: each store opens its table, appends one row,
 * sets its fields and posts it. Print data is the realistic fixture, run through
 * WithFrontRightForces unless the share is 100, and curve data falls back to the fixture as well.
 * StoreHistoryFleet makes six tests of one vehicle and its look-alikes, keeps each returned Id,
 * and adds the vehicle row.
 */
#include "historyfixture.h"

#include "frontforces.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QStringList>

namespace {

QByteArray Fixture(const char *name) {
    return ReadFileBytes(SourceDir() + QStringLiteral("/tests/fixtures/") + QLatin1String(name));
}

} // namespace

QByteArray RealisticPrintData(int frontRightPercent) {
    const QByteArray text = Fixture("realistic-printdata.txt");
    // At 100 the fixture is returned unchanged, so no line is rewritten.
    return frontRightPercent == 100 ? text : WithFrontRightForces(text, frontRightPercent);
}

QByteArray RealisticCurveData() {
    return Fixture("realistic-curvedata.txt");
}

int32_t StoreHistoryTest(KovaDatabase &database, const QString &plate, const QDateTime &at,
                         const QString &bearbeitet, const QByteArray &printData,
                         const QString &order, double km, const QByteArray &curveData) {
    KovaTable table(database, MessungenTable());
    table.open();
    table.append();
    table.setField(QStringLiteral("Kennzeichen"), plate);
    table.setField(QStringLiteral("Datum"), at.date());
    table.setField(QStringLiteral("Uhrzeit"), at.time());
    table.setField(QStringLiteral("AuftragsNr"), order);
    table.setField(QStringLiteral("Km"), km);
    // HU and AU are the same on every row; only plate, time, Bearbeitet, order, km and the two
    // texts vary.
    table.setField(QStringLiteral("HU"), QStringLiteral("06.2027"));
    table.setField(QStringLiteral("AU"), QStringLiteral("06.2027"));
    table.setField(QStringLiteral("Bearbeitet"), bearbeitet);
    table.setField(QStringLiteral("Druckdaten"), printData);
    table.setField(QStringLiteral("Grafikdaten"),
                   curveData.isEmpty() ? RealisticCurveData() : curveData);
    table.post();
    // The key of the posted row, read as an int, is the test's Id.
    return table.postedKey().toInt();
}

void StoreVehicle(KovaDatabase &database, const QString &plate, const QString &name) {
    KovaTable table(database, KfzTable());
    table.open();
    table.append();
    table.setField(QStringLiteral("Kennzeichen"), plate);
    table.setField(QStringLiteral("Name"), name);
    table.post();
}

HistoryFleet StoreHistoryFleet(KovaDatabase &database) {
    HistoryFleet fleet;
    const QByteArray passing = RealisticPrintData();
    // At 60 the front axle has a 40 % left-right difference, so this test fails.
    const QByteArray failing = RealisticPrintData(60);
    const auto at = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute));
    };
    // "j" files the yearly and failed tests; every other row is "n", unprocessed.
    fleet.yearly = StoreHistoryTest(database, fleet.plate, at(1, 12, 10, 0), "j", passing, "A-100");
    fleet.otherVehicle =
        StoreHistoryTest(database, QStringLiteral("B-XY 77"), at(11, 19, 8, 0), "n", failing);
    fleet.failed =
        StoreHistoryTest(database, fleet.plate, at(11, 20, 9, 15), "j", failing, "A-200");
    // The plate with one more character; the only row whose km differs from the default 123456.
    fleet.longerPlate = StoreHistoryTest(database, fleet.plate + QLatin1Char('0'),
                                         at(11, 22, 11, 0), "n", passing, QString(), 98765.5);
    fleet.lowerCase =
        StoreHistoryTest(database, fleet.plate.toLower(), at(11, 23, 12, 0), "n", passing);
    // Typed with a blank after it: the same vehicle.
    fleet.retest = StoreHistoryTest(database, fleet.plate + QLatin1Char(' '), at(11, 25, 14, 30),
                                    "n", passing, "A-300, \"Nachtest\"");
    // Only the fleet's plate gets a vehicle row.
    StoreVehicle(database, fleet.plate, QStringLiteral("Muster"));
    return fleet;
}
