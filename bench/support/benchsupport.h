// What the benchmarks share: the realistic car test of the fixtures, decoded as the assistant
// decodes it, and a database of many stored tests built once in bulk.
#pragma once

#include "app/appstate.h"
#include "store/database.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// A file of tests/fixtures; a missing fixture ends the program with a message.
QByteArray BenchFixture(const char *name);

// The station's state as a new German EU installation with two plates starts it, the pictures
// beside the program (needs the application object).
std::unique_ptr<AppState> StationState();

// The realistic car test, German, EU variant, decoded from its stored print and curve data, with
// the pictures beside the program (needs the application object) and its registration line.
std::unique_ptr<AppState> RealisticCarTest();

// Rows for one table: the values of row i (0-based) in the order of the columns.
struct BulkRows {
    QString table;
    QStringList columns;
    int count = 0;
    std::function<QVariantList(int)> row;
};

// A database in a temporary folder whose tables are filled in one transaction, table after table.
struct BenchDatabase {
    explicit BenchDatabase(const std::vector<BulkRows> &tables);
    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database;
};

// A station of 1,000,000 stored tests, built once in the folder KOVA_HISTORY_STATION names
// (default /tmp/kova-history-bench; about 15 GB) and opened again by every later run. Every test
// carries the realistic test's two texts (every seventh with the front axle's right forces at 60 %
// of the left, a failed test), all filed, 1,000 a day up to today; every 1,000th belongs to the
// vehicle MillionStationPlate, the others to 50,000 vehicles whose rows name one of twelve makes.
// A test is added with its row of kept judgements waiting to be judged (the database's own
// trigger); nothing here judges them.
constexpr int MillionStationTests = 1000000;
constexpr int MillionStationPlateEvery = 1000;
inline const QString MillionStationPlate = QStringLiteral("RO-MS HIST");
KovaDatabase &MillionTestStation();
// Every test of the million station judged and kept in context, fast: the two kinds of test it
// holds (passing, and failing every seventh) are judged once by the kept results, and their rows
// copied to every test of the same kind, each with its own day and time. What the background
// judging would write, in a minute instead of an hour. Does nothing when every row holds.
void KeepEveryJudgement(KovaDatabase &station, const ReportContext &context);
// The realistic test's print data with the front axle's right forces at percent of the left.
QByteArray RealisticPrintDataWithFront(int percent);
