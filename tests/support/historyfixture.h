// Stored tests for the vehicle history tests: the realistic car test of tests/fixtures, passing or
// with a front-axle difference far over the limit, stored under a registration at a chosen time.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

class KovaDatabase;

// The realistic print data; with frontRightPercent the right forces of the front axle are that
// share of the left ones (60: a difference of 40 %, not OK).
QByteArray RealisticPrintData(int frontRightPercent = 100);
QByteArray RealisticCurveData();

// Stores one test row with both texts (the realistic curve data when none is given); returns its
// Id.
int32_t StoreHistoryTest(KovaDatabase &database, const QString &plate, const QDateTime &at,
                         const QString &bearbeitet, const QByteArray &printData,
                         const QString &order = QString(), double km = 123456,
                         const QByteArray &curveData = QByteArray());
// A vehicle row with its owner.
void StoreVehicle(KovaDatabase &database, const QString &plate, const QString &name);

// One vehicle's history among other vehicles: a passing test in January, a failed test on
// 20 November (front axle 40 %), and its passing re-test five days later stored with a trailing
// blank in its registration; beside them tests of other vehicles whose registrations differ by a
// letter case, a further character, or entirely. The two earlier tests are filed, the vehicle has
// its row (so the archive lists them), the re-test is unprocessed.
struct HistoryFleet {
    QString plate = QStringLiteral("RO-MS 412");
    int32_t yearly = 0;
    int32_t failed = 0;
    int32_t retest = 0;
    int32_t otherVehicle = 0;
    int32_t longerPlate = 0;
    int32_t lowerCase = 0;
};
HistoryFleet StoreHistoryFleet(KovaDatabase &database);
