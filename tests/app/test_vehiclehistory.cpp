// The vehicle history: which tests belong to a registration and in which order, their figures
// from the reports' own evaluation, and the re-test marked against the test it repeats.
#include "app/reportservice.h"
#include "app/vehiclehistory.h"
#include "historyfixture.h"
#include "store/database.h"
#include "testdatabase.h"
#include "teststate.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// dir is declared before database so its path exists when the database is opened; members are
// destroyed in reverse order, closing the database before the folder is removed.
class VehicleHistoryTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database =
        std::make_unique<KovaDatabase>(dir.filePath(QStringLiteral("kovadb")));
    std::unique_ptr<AppState> state = MakeTestState();

    // Row Ids in the order the history lists them, so a whole order is compared in one check.
    std::vector<int32_t> ids(const VehicleHistory &history) {
        std::vector<int32_t> result;
        for (int i = 0; i < history.size(); ++i)
            result.push_back(history.row(i).Id);
        return result;
    }
};

} // namespace

TEST_F(VehicleHistoryTest, ListsEveryTestOfTheRegistrationNewestFirstAndNoOther) {
    const HistoryFleet fleet = StoreHistoryFleet(*database);
    // Blanks around the registration asked for count as little as blanks after a stored one.
    for (const QString &asked : {fleet.plate, QStringLiteral("  RO-MS 412 ")}) {
        VehicleHistory history(*database, *state, asked);
        // Newest first: the re-test, then the failed test, then the yearly one.
        EXPECT_EQ(ids(history), (std::vector<int32_t>{fleet.retest, fleet.failed, fleet.yearly}));
        // The registration as stored is returned, not the padded text that was asked for.
        EXPECT_EQ(history.registration(), fleet.plate);
        EXPECT_EQ(history.row(0).Bearbeitet, QStringLiteral("n"));
        EXPECT_EQ(history.row(1).Bearbeitet, QStringLiteral("j"));
        EXPECT_EQ(history.row(1).Datum, QDate(2026, 11, 20));
        EXPECT_EQ(history.row(1).Uhrzeit, QTime(9, 15));
    }
    // Letter case counts, as in the vehicle table; the longer registration is another vehicle.
    EXPECT_EQ(ids(VehicleHistory(*database, *state, fleet.plate.toLower())),
              std::vector<int32_t>{fleet.lowerCase});
    // Matching is exact: neither a longer registration nor a shorter prefix of one returns another
    // vehicle's tests, and blanks alone match nothing.
    EXPECT_EQ(ids(VehicleHistory(*database, *state, fleet.plate + QLatin1Char('0'))),
              std::vector<int32_t>{fleet.longerPlate});
    EXPECT_TRUE(ids(VehicleHistory(*database, *state, QStringLiteral("  "))).empty());
    EXPECT_TRUE(ids(VehicleHistory(*database, *state, QStringLiteral("RO-MS"))).empty());
}

// Each test's history figures are checked against a full Evaluate of the same test loaded on its
// own.
TEST_F(VehicleHistoryTest, FiguresAreThoseOfTheReportsEvaluation) {
    const HistoryFleet fleet = StoreHistoryFleet(*database);
    VehicleHistory history(*database, *state, fleet.plate);
    for (const int32_t id : {fleet.failed, fleet.retest}) {
        SCOPED_TRACE(id);
        // A fresh state per test keeps one loaded test's values from carrying into the next.
        auto loaded = MakeTestState();
        ASSERT_TRUE(LoadTestById(*loaded, *database, id));
        const EvaluatedTest evaluated = Evaluate(*loaded, *loaded);
        const HistoryFigures &f = history.figures(history.indexOfId(id));
        EXPECT_TRUE(f.DecodeError.isEmpty()) << f.DecodeError.English().toStdString();
        for (int b = 0; b < BrakeCount; ++b) {
            // The maxima are indexed by the section code of each brake section, not by the brake's
            // position b.
            const SectionMax &max =
                evaluated.BrakeGraphicsMaxima[size_t(SectionCodeOf(BrakeSections[b]))];
            EXPECT_TRUE(f.Brakes[b].Present);
            EXPECT_EQ(f.Brakes[b].MaxLeft, max.MaxLeft);
            EXPECT_EQ(f.Brakes[b].MaxRight, max.MaxRight);
            EXPECT_EQ(f.Brakes[b].Diff, loaded->decoded.BrakeTable[b].Diff[6]);
            EXPECT_EQ(f.Brakes[b].Band, evaluated.DiffBands[b]);
        }
        EXPECT_EQ(f.ServiceDecel, evaluated.Verdicts.ServiceDecel);
        EXPECT_EQ(f.ParkDecel, evaluated.Verdicts.ParkDecel);
    }
    const HistoryFigures &failed = history.figures(history.indexOfId(fleet.failed));
    // In the failed test, the first brake's difference of 40 falls in the NotOk band, and that
    // test fails while the re-test passes.
    EXPECT_EQ(failed.Brakes[0].Diff, 40);
    EXPECT_EQ(failed.Brakes[0].Band, DiffBand::NotOk);
    EXPECT_EQ(failed.Verdict, HistoryVerdict::Failed);
    EXPECT_EQ(history.figures(history.indexOfId(fleet.retest)).Verdict, HistoryVerdict::Passed);
    // Judging a test does not change the context it was read with.
    EXPECT_EQ(state->settings.VehicleType, MakeTestState()->settings.VehicleType);
}

TEST_F(VehicleHistoryTest, ARetestIsComparedWithTheFailedTestItRepeats) {
    const HistoryFleet fleet = StoreHistoryFleet(*database);
    VehicleHistory history(*database, *state, fleet.plate);
    const int retest = history.indexOfId(fleet.retest);
    const int failed = history.indexOfId(fleet.failed);
    // The re-test's earlierTest is the failed test's row index.
    EXPECT_EQ(history.earlierTest(retest), failed);
    // The failed test came ten months after the one before it: no re-test.
    EXPECT_EQ(history.earlierTest(failed), -1);
    // With no earlier test there is no comparison at all: an empty optional, not one saying
    // nothing changed.
    EXPECT_FALSE(history.retestChanges(failed));
    EXPECT_EQ(history.earlierTest(history.indexOfId(fleet.yearly)), -1);

    const std::optional<RetestChanges> changes = history.retestChanges(retest);
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->EarlierIndex, failed);
    // Only the first brake's band improved; the others stay the same, and one improvement is
    // enough for anyChange.
    EXPECT_EQ(changes->Verdict, HistoryChange::Better);
    EXPECT_EQ(changes->Bands[0], HistoryChange::Better);
    EXPECT_EQ(changes->Bands[1], HistoryChange::Same);
    EXPECT_EQ(changes->Bands[2], HistoryChange::Same);
    EXPECT_TRUE(changes->anyChange());
}

// The window is measured in time, not calendar days: exactly 30 days later is a re-test, 60
// seconds more is not. One hour later at 60 percent still fails, so the verdict stays the same.
TEST_F(VehicleHistoryTest, TheRetestWindowEndsAfterItsDays) {
    const QDateTime first(QDate(2026, 3, 1), QTime(10, 0));
    struct Case {
        const char *plate;
        QDateTime later;
        int days;
        bool retest;
        HistoryChange verdict; // earlier failing, later as given
        int laterPercent;
    } cases[] = {
        {"A 1", first.addDays(30), 30, true, HistoryChange::Better, 100},
        {"A 2", first.addDays(30).addSecs(60), 30, false, HistoryChange::Same, 100},
        {"A 3", first.addSecs(3600), 30, true, HistoryChange::Same, 60},
        {"A 4", first.addDays(3), 2, false, HistoryChange::Same, 100},
        {"A 5", first.addDays(3), 3, true, HistoryChange::Better, 100},
    };
    for (const Case &c : cases) {
        // The earlier test always fails (60 percent); the later one is stored with the case's
        // percentage, 100 for a pass.
        StoreHistoryTest(*database, c.plate, first, "j", RealisticPrintData(60));
        StoreHistoryTest(*database, c.plate, c.later, "n", RealisticPrintData(c.laterPercent));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plate);
        // The window length is passed in; the "W 1" history below uses the default, which covers
        // one day.
        VehicleHistory history(*database, *state, c.plate, c.days);
        ASSERT_EQ(history.size(), 2);
        // Row 0 is the later test, row 1 the earlier one, so a re-test points at index 1.
        EXPECT_EQ(history.earlierTest(0), c.retest ? 1 : -1);
        const auto changes = history.retestChanges(0);
        ASSERT_EQ(changes.has_value(), c.retest);
        if (changes) {
            EXPECT_EQ(changes->Verdict, c.verdict);
        }
    }
    // A passed test followed by a failing one within the window got worse.
    StoreHistoryTest(*database, "W 1", first, "j", RealisticPrintData());
    StoreHistoryTest(*database, "W 1", first.addDays(1), "n", RealisticPrintData(60));
    VehicleHistory worse(*database, *state, "W 1");
    const auto changes = worse.retestChanges(0);
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->Verdict, HistoryChange::Worse);
    EXPECT_EQ(changes->Bands[0], HistoryChange::Worse);
}

TEST_F(VehicleHistoryTest, ATestGoneOrUnreadableIsNotJudgedAndSaysWhy) {
    const HistoryFleet fleet = StoreHistoryFleet(*database);
    QByteArray badCurves = RealisticCurveData();
    // Two characters of the first "00 00 00" become "0G", so this test's curves no longer decode.
    badCurves.replace(badCurves.indexOf("00 00 00"), 2, "0G");
    const int32_t broken =
        StoreHistoryTest(*database, fleet.plate, QDateTime(QDate(2026, 11, 26), QTime(8, 0)), "n",
                         RealisticPrintData(), QString(), 1000, badCurves);
    // The history is built while the failed test still exists; its figures, asked for after the
    // delete, come out not judged, so the test's data is read when figures are requested, not when
    // rows are listed.
    VehicleHistory history(*database, *state, fleet.plate);
    QSqlQuery remove(database->connection());
    ASSERT_TRUE(
        remove.exec(QStringLiteral("DELETE FROM Messungen WHERE Id = %1").arg(fleet.failed)));

    const HistoryFigures &gone = history.figures(history.indexOfId(fleet.failed));
    EXPECT_EQ(gone.Verdict, HistoryVerdict::NotJudged);
    // The reason names the missing test's Id.
    EXPECT_TRUE(gone.DecodeError.English().contains(QString::number(fleet.failed)));
    const HistoryFigures &unreadable = history.figures(history.indexOfId(broken));
    EXPECT_EQ(unreadable.Verdict, HistoryVerdict::NotJudged);
    EXPECT_FALSE(unreadable.DecodeError.isEmpty());
    // The test before an unjudged one is compared with nothing it could not judge.
    const auto changes = history.retestChanges(history.indexOfId(broken));
    ASSERT_TRUE(changes);
    // The verdict change is Same rather than Better or Worse, because a test that could not be
    // judged is not compared.
    EXPECT_EQ(changes->Verdict, HistoryChange::Same);
}

// Opening a database that lacks the history index adds it, so older databases get the fast lookup
// without anything else.
TEST_F(VehicleHistoryTest, ADatabaseMadeBeforeTheHistoryGetsItsIndexAtOpening) {
    const HistoryFleet fleet = StoreHistoryFleet(*database);
    // Joins column 3 of each EXPLAIN QUERY PLAN row, SQLite's detail text, for a range lookup on
    // Kennzeichen like the history's.
    const auto plan = [](KovaDatabase &db) {
        QSqlQuery query(db.connection());
        EXPECT_TRUE(query.exec(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Bearbeitet "
            "FROM Messungen WHERE Kennzeichen >= 'A' AND Kennzeichen < 'A!' ORDER BY Id DESC")));
        QString text;
        while (query.next())
            text += query.value(3).toString() + QLatin1Char('\n');
        return text;
    };
    QSqlQuery drop(database->connection());
    // Dropping the index makes this database look like one made before the history.
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP INDEX MessungenKennzeichenHistory")));
    EXPECT_FALSE(plan(*database).contains(QStringLiteral("COVERING INDEX")));
    // The connection is closed before the same file is opened again.
    database.reset();

    database = std::make_unique<KovaDatabase>(dir.filePath(QStringLiteral("kovadb")));
    EXPECT_TRUE(
        plan(*database).contains(QStringLiteral("COVERING INDEX MessungenKennzeichenHistory")))
        << plan(*database).toStdString();
    VehicleHistory history(*database, *state, fleet.plate);
    // The rows written before the drop are still all found.
    EXPECT_EQ(history.size(), 3);
}

// The same rows, order, figures and re-test on both drivers: the registration's range is compared
// byte by byte on the server too.
class VehicleHistoryOnDriver : public testing::TestWithParam<std::string> {
protected:
    // Built from the driver name of the parameter; SetUp skips the test when that driver's
    // database cannot be reached.
    TestDatabase testDb{GetParam()};
    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
    }
};

TEST_P(VehicleHistoryOnDriver, ReadsTheVehiclesTestsAndItsRetest) {
    auto database = testDb.open();
    const HistoryFleet fleet = StoreHistoryFleet(*database);
    auto state = MakeTestState();
    VehicleHistory history(*database, *state, fleet.plate);
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history.row(0).Id, fleet.retest);
    EXPECT_EQ(history.row(1).Id, fleet.failed);
    EXPECT_EQ(history.row(2).Id, fleet.yearly);
    EXPECT_EQ(history.row(1).Uhrzeit, QTime(9, 15));
    EXPECT_EQ(history.figures(1).Verdict, HistoryVerdict::Failed);
    const auto changes = history.retestChanges(0);
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->Verdict, HistoryChange::Better);
    // Letter case still counts on the server, so the lower-case registration finds only its own
    // test.
    VehicleHistory lower(*database, *state, fleet.plate.toLower());
    ASSERT_EQ(lower.size(), 1);
    EXPECT_EQ(lower.row(0).Id, fleet.lowerCase);
}

// One run of the suite for each driver TestDrivers returns, each named by DriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, VehicleHistoryOnDriver, testing::ValuesIn(TestDrivers()),
                         DriverName);
