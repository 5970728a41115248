// Pages of stored tests and read-only connections, on a real SQLite file and, with a test server,
// on PostgreSQL: the day's and the state's pages in their order with their cursors, the search by
// a part of registration, owner or order number taking its wildcards literally, and a read-only
// connection that reads what the others stored and is refused every write by the engine.
#include "app/appstate.h"
#include "app/reportservice.h"
#include "base/error.h"
#include "historyfixture.h"
#include "store/database.h"
#include "store/listedtests.h"
#include "testdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ListedTestsTest : public testing::TestWithParam<std::string> {
protected:
    TestDatabase testDb{GetParam()};
    std::unique_ptr<KovaDatabase> database = testDb.open();
    HistoryFleet fleet;
    int32_t early = 0, late = 0;

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        fleet = StoreHistoryFleet(*database);
        // Two more on 20 November: one stored before the failed test (a smaller Id would be
        // stored first; this one is later in the day but listed by date and Id).
        early = StoreHistoryTest(*database, QStringLiteral("HH-EA 1"),
                                 QDateTime(QDate(2026, 11, 20), QTime(7, 0)), "n",
                                 RealisticPrintData(), QStringLiteral("100%_\\"));
        late = StoreHistoryTest(*database, QStringLiteral("HH-LA 2"),
                                QDateTime(QDate(2026, 11, 20), QTime(18, 0)), "j",
                                RealisticPrintData());
    }

    static std::vector<int32_t> Ids(const std::vector<ListedTest> &tests) {
        std::vector<int32_t> ids;
        for (const ListedTest &t : tests)
            ids.push_back(t.Id);
        return ids;
    }
};

INSTANTIATE_TEST_SUITE_P(Drivers, ListedTestsTest, testing::ValuesIn(TestDrivers()), DriverName);

TEST_P(ListedTestsTest, TestsSinceADayComeInDateAndIdOrderPageByPage) {
    struct Case {
        TestState state;
        QDate since;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {TestState::Unprocessed,
         QDate(2026, 11, 20),
         {early, fleet.longerPlate, fleet.lowerCase, fleet.retest}},
        {TestState::Filed, QDate(2026, 1, 1), {fleet.yearly, fleet.failed, late}},
        {TestState::Filed, QDate(2026, 11, 21), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.since.toString(Qt::ISODate).toStdString());
        // Pages of one row: each cursor goes on after the test before it.
        std::vector<int32_t> seen;
        std::optional<ListCursor> after;
        for (int page = 0; page < 10; ++page) {
            const std::vector<ListedTest> rows =
                ReadTestsSince(*database, c.state, c.since, after, 1);
            if (rows.empty())
                break;
            ASSERT_EQ(rows.size(), 1u);
            seen.push_back(rows.front().Id);
            after = CursorOfTest(*database, rows.front().Id);
            ASSERT_TRUE(after);
        }
        EXPECT_EQ(seen, c.ids);
        EXPECT_EQ(Ids(ReadTestsSince(*database, c.state, c.since, std::nullopt, 100)), c.ids);
    }
    const ListedTest longer =
        ReadTestsSince(*database, TestState::Unprocessed, QDate(2026, 11, 22), std::nullopt, 1)
            .front();
    EXPECT_EQ(longer.Kennzeichen, fleet.plate + QLatin1Char('0'));
    ASSERT_TRUE(longer.Km);
    EXPECT_EQ(*longer.Km, 98765.5);
    EXPECT_EQ(longer.Uhrzeit, QTime(11, 0));
    EXPECT_EQ(longer.HU, QStringLiteral("06.2027"));
}

TEST_P(ListedTestsTest, ADayAndAStateListNewestFirstBelowAnId) {
    const QDate day(2026, 11, 20);
    EXPECT_EQ(Ids(ReadTestsOfDay(*database, TestState::Filed, day, 0, 10)),
              (std::vector<int32_t>{late, fleet.failed}));
    EXPECT_EQ(Ids(ReadTestsOfDay(*database, TestState::Filed, day, late, 10)),
              (std::vector<int32_t>{fleet.failed}));
    EXPECT_EQ(Ids(ReadTestsOfDay(*database, TestState::Unprocessed, day, 0, 10)),
              (std::vector<int32_t>{early}));
    EXPECT_EQ(Ids(ReadTestsNewestFirst(*database, TestState::Unprocessed, 0, 3)),
              (std::vector<int32_t>{early, fleet.retest, fleet.lowerCase}));
    EXPECT_EQ(Ids(ReadTestsNewestFirst(*database, TestState::Unprocessed, fleet.lowerCase, 10)),
              (std::vector<int32_t>{fleet.longerPlate, fleet.otherVehicle}));
}

TEST_P(ListedTestsTest, ASearchFindsAnyPartOfRegistrationOwnerOrOrderNumber) {
    struct Case {
        QString part;
        std::vector<int32_t> ids; // newest first
    };
    const Case cases[] = {
        // Any letter case; trailing blanks and longer plates hold the part too.
        {"ro-ms 41",
         {fleet.retest, fleet.lowerCase, fleet.longerPlate, fleet.failed, fleet.yearly}},
        {"B-XY", {fleet.otherVehicle}},
        // The owner's name of the vehicle row, for every test of that vehicle.
        {"MUST", {fleet.retest, fleet.failed, fleet.yearly}},
        {"A-2", {fleet.failed}},
        // Wildcards and the escape character are characters like any other.
        {"%", {early}},
        {"0%_", {early}},
        {"_", {early}},
        {"\\", {early}},
        {"A-_00", {}},
        {"x' OR '1'='1", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        EXPECT_EQ(Ids(SearchTests(*database, c.part, 50)), c.ids);
    }
    EXPECT_EQ(SearchTests(*database, QStringLiteral("ro-ms"), 2).size(), 2u);
}

TEST_P(ListedTestsTest, AReadOnlyConnectionReadsButTheEngineRefusesItsWrites) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("engine.conf"));
    testDb.writeAlias(config, QStringLiteral("station"));
    std::unique_ptr<KovaDatabase> reader = KovaDatabase::OpenAlias(
        dir.path(), config, QStringLiteral("station"), DatabaseAccess::ReadOnly);
    EXPECT_EQ(ReadTestsNewestFirst(*reader, TestState::Unprocessed, 0, 1).front().Id, early);
    try {
        StoreVehicle(*reader, QStringLiteral("NEW 1"), QStringLiteral("Neu"));
        ADD_FAILURE() << "a read-only connection stored a row";
    } catch (const KovaEngineError &error) {
        EXPECT_TRUE(error.readOnly()) << error.text().toStdString();
    }
    // Loading a test of a vehicle without a row would create the row; read-only it is not
    // created, and loading says so.
    auto state = std::make_unique<AppState>();
    const auto loaded = LoadTestById(*state, *reader, fleet.otherVehicle);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->labels.vehicleRowSkipped);
    // The refused row is not there: the writable connection stores it under its key.
    EXPECT_NO_THROW(StoreVehicle(*database, QStringLiteral("NEW 1"), QStringLiteral("Neu")));
    const auto written = LoadTestById(*state, *database, fleet.otherVehicle);
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->labels.vehicleRowSkipped);
}

} // namespace
