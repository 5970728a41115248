// The kept judgements on both drivers: a kept row gives exactly what judging the test afresh gives,
// for every kind of test and in each country variant; a row whose inputs changed is judged again
// when read; the database keeps the rows in step with the tests; the station keeps a row for every
// test it stores.
#include "app/currenttest.h"
#include "app/station.h"
#include "historyfixture.h"
#include "link/streammaker.h"
#include "statistics/keptresults.h"
#include "store/dataset.h"
#include "store/vehicletests.h"
#include "testdatabase.h"
#include "teststate.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The texts of the kinds of stored test the tests use.
struct TestKind {
    const char *name;
    QByteArray printData;
    QByteArray curveData;
};

QByteArray Replaced(QByteArray text, const QByteArray &from, const QByteArray &to) {
    return text.replace(from, to);
}

std::vector<TestKind> TestKinds() {
    const QByteArray car = RealisticPrintData();
    const QByteArray curves = RealisticCurveData();
    return {
        {"passing car", car, curves},
        {"front axle 40 %", RealisticPrintData(60), curves},
        {"front axle 22 %", RealisticPrintData(78), curves},
        {"motorcycle", Replaced(car, " P K W", " MOTORCYCLE"), curves},
        {"trailer", Replaced(car, " P K W", " ANHAENGER"), curves},
        {"tractor", Replaced(car, " P K W", " TRAKTOR"), curves},
        {"no vehicle class", Replaced(car, " P K W", " "), curves},
        {"no weight", Replaced(car, "GESAMTGEWICHT", "GESAMTXXXXXXX"), curves},
        {"unreadable weight", Replaced(car, " KG", " XG"), curves},
        {"no brake sections", car.left(car.indexOf("$00")), QByteArray()},
        {"empty texts", QByteArray(), QByteArray()},
    };
}

class KeptResultsTest : public testing::TestWithParam<std::string> {
protected:
    TestDatabase testDb{GetParam()};
    std::unique_ptr<KovaDatabase> database = testDb.open();

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
    }

    int32_t store(const QByteArray &printData, const QByteArray &curveData = RealisticCurveData(),
                  const QString &plate = QStringLiteral("RO-K 1"),
                  const QDateTime &at = QDateTime(QDate(2026, 5, 4), QTime(10, 30))) {
        return StoreHistoryTest(*database, plate, at, QStringLiteral("n"), printData, QString(),
                                1000, curveData);
    }

    HistoryFigures fresh(int32_t id, const ReportContext &context) {
        auto work = std::make_unique<LoadedTest>();
        ReportContext copy = context;
        const std::optional<StoredTexts> texts = ReadStoredTexts(*database, id);
        EXPECT_TRUE(texts);
        return JudgeStoredTest(*texts, id, copy, *work);
    }

    // A column of a kept row as text; empty when it is empty or there is no row.
    QString text(int32_t id, const char *column) {
        QSqlQuery query = database->prepare(
            QStringLiteral("SELECT %1 FROM Beurteilungen WHERE Id = ?").arg(QLatin1String(column)));
        query.addBindValue(id);
        database->exec(query);
        return query.next() && !query.value(0).isNull() ? query.value(0).toString() : QString();
    }

    int version(int32_t id) {
        QSqlQuery query =
            database->prepare(QStringLiteral("SELECT Version FROM Beurteilungen WHERE Id = ?"));
        query.addBindValue(id);
        database->exec(query);
        return query.next() ? query.value(0).toInt() : -1;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Drivers, KeptResultsTest, testing::ValuesIn(TestDrivers()), DriverName);

TEST_P(KeptResultsTest, AKeptRowGivesWhatJudgingAfreshGivesForEveryKindInEveryVariant) {
    const std::vector<TestKind> kinds = TestKinds();
    std::vector<int32_t> ids;
    for (const TestKind &kind : kinds)
        ids.push_back(store(kind.printData, kind.curveData));
    bool sawFailed = false, sawNotJudged = false, sawPolishVerdict = false;
    for (const CountryVariant variant :
         {CountryVariant::EU, CountryVariant::PL, CountryVariant::RUS}) {
        for (const int plates : {2, 4}) {
            auto state = MakeTestState(variant);
            state->settings.PlateCount = plates;
            state->settings.RegistrationPeriod = 2;
            {
                // Judged and kept by one reader ...
                KeptResults writer(*database, *state);
                writer.judgeAndKeep(ids);
            }
            // ... and read back by another, as a later program run reads it.
            KeptResults reader(*database, *state);
            for (size_t i = 0; i < ids.size(); ++i) {
                SCOPED_TRACE(std::string(kinds[i].name) + " variant " +
                             std::to_string(int(variant)) + " plates " + std::to_string(plates));
                const std::optional<KeptJudgement> kept = reader.keptRow(ids[i]);
                ASSERT_TRUE(kept);
                EXPECT_TRUE(JudgementCurrent(kept->Inputs, reader.currentInputs()));
                const HistoryFigures expected = fresh(ids[i], *state);
                EXPECT_TRUE(kept->Figures == expected);
                EXPECT_EQ(kept->Figures.Verdict, expected.Verdict);
                EXPECT_EQ(kept->Figures.ServiceDecel, expected.ServiceDecel);
                EXPECT_EQ(kept->Figures.DecodeError.English(), expected.DecodeError.English());
                EXPECT_EQ(reader.figures(ids[i]), expected);
                sawFailed = sawFailed || expected.Verdict == HistoryVerdict::Failed;
                sawNotJudged = sawNotJudged || expected.Verdict == HistoryVerdict::NotJudged;
                sawPolishVerdict = sawPolishVerdict || expected.Overall != OverallVerdict::None;
            }
        }
    }
    // The kinds cover every verdict.
    EXPECT_TRUE(sawFailed);
    EXPECT_TRUE(sawNotJudged);
    EXPECT_TRUE(sawPolishVerdict);
}

TEST_P(KeptResultsTest, AChangeOfVehicleTypeOrVariantJudgesAgainOnRead) {
    const QByteArray car = RealisticPrintData();
    const int32_t classless = store(Replaced(car, " P K W", " "));
    const int32_t named = store(car);
    auto state = MakeTestState(CountryVariant::PL);
    state->settings.VehicleType = 1;
    KeptResults(*database, *state).judgeAndKeep({classless, named});

    struct Case {
        const char *change;
        CountryVariant variant;
        int vehicleType;
        int period;
        bool classlessAgain; // the test without a vehicle class is judged again
        bool namedAgain;     // the car that names its class is judged again
    } cases[] = {
        {"nothing", CountryVariant::PL, 1, 1, false, false},
        {"vehicle type", CountryVariant::PL, 6, 1, true, false},
        {"registration period", CountryVariant::PL, 1, 2, true, true},
        {"variant", CountryVariant::RUS, 1, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // Back to the judgement of the first settings.
        KeptResults(*database, *state).judgeAndKeep({classless, named});
        auto changed = MakeTestState(c.variant);
        changed->settings.VehicleType = c.vehicleType;
        changed->settings.RegistrationPeriod = c.period;
        KeptResults reader(*database, *changed);
        std::vector<int32_t> stale;
        if (c.namedAgain)
            stale.push_back(named);
        if (c.classlessAgain)
            stale.push_back(classless);
        EXPECT_EQ(reader.staleIds(), stale);
        const auto figures = reader.figures({classless, named});
        EXPECT_EQ(*figures[0], fresh(classless, *changed));
        EXPECT_EQ(*figures[1], fresh(named, *changed));
        // What was judged again on reading is kept: nothing is stale any more.
        EXPECT_TRUE(reader.staleIds().empty());
        EXPECT_EQ(reader.keptRow(classless)->Figures, *figures[0]);
    }
    // A trailer's judgement differs from a car's: the type really was an input.
    auto trailer = MakeTestState(CountryVariant::PL);
    trailer->settings.VehicleType = 6;
    EXPECT_EQ(fresh(classless, *trailer).VehicleType, 6);
    EXPECT_NE(fresh(classless, *trailer), fresh(classless, *state));
}

TEST_P(KeptResultsTest, TheDatabaseKeepsTheRowsInStepWithTheTests) {
    auto state = MakeTestState();
    const int32_t first =
        store(RealisticPrintData(), RealisticCurveData(), QStringLiteral("  RO-K 2 \t"));
    const int32_t second = store(RealisticPrintData(60));
    // A stored test has a row waiting to be judged, its registration trimmed as the history
    // compares it.
    EXPECT_EQ(version(first), 0);
    EXPECT_EQ(text(first, "Kennzeichen"), QStringLiteral("RO-K 2"));
    KeptResults kept(*database, *state);
    EXPECT_EQ(kept.staleIds(), (std::vector<int32_t>{second, first}));
    kept.judgeAndKeep({first, second});
    EXPECT_EQ(version(first), JudgingVersion);

    KovaTable table(*database, MessungenTable());
    table.open();
    // Filing a test changes neither its registration nor its texts: the judgement holds.
    ASSERT_TRUE(table.findKey(first));
    table.edit();
    table.setField(QStringLiteral("Bearbeitet"), QStringLiteral("j"));
    table.post();
    EXPECT_EQ(version(first), JudgingVersion);
    // A new registration is copied; the judgement holds.
    table.edit();
    table.setField(QStringLiteral("Kennzeichen"), QStringLiteral("RO-K 9 "));
    table.post();
    EXPECT_EQ(version(first), JudgingVersion);
    EXPECT_TRUE(kept.staleIds().empty());
    EXPECT_EQ(text(first, "Kennzeichen"), QStringLiteral("RO-K 9"));
    // New texts send the test back to be judged.
    table.edit();
    table.setField(QStringLiteral("Druckdaten"), RealisticPrintData(60));
    table.post();
    EXPECT_EQ(kept.staleIds(), std::vector<int32_t>{first});
    EXPECT_EQ(kept.figures(first)->Verdict, HistoryVerdict::Failed);
    // A deleted test takes its row with it.
    table.deleteRow();
    EXPECT_EQ(version(first), -1);
    EXPECT_FALSE(kept.figures(first));
    // Judging a test deleted meanwhile writes no row.
    EXPECT_EQ(kept.judgeAndKeep({first}), 0);
    EXPECT_EQ(version(first), -1);
}

TEST_P(KeptResultsTest, EachRowKnowsTheTestItRepeatsAndItsVehiclesMake) {
    const QByteArray print = RealisticPrintData();
    const QDateTime monday(QDate(2026, 5, 4), QTime(10, 30));
    const int32_t a = store(print, RealisticCurveData(), QStringLiteral("RO-K 2"), monday);
    const int32_t other =
        store(print, RealisticCurveData(), QStringLiteral("X 1"), monday.addDays(1));
    const int32_t b = store(print, RealisticCurveData(), QStringLiteral("RO-K 2 "),
                            monday.addDays(6).addSecs(-5400));
    const int32_t c = store(print, RealisticCurveData(), QStringLiteral("X 1"), monday.addDays(8));
    // The test each repeats, the seconds and calendar days since; none for a vehicle's first.
    const auto expectLink = [this](int32_t id, int32_t earlier, qint64 seconds, int days) {
        SCOPED_TRACE(id);
        EXPECT_EQ(text(id, "Vorgaenger"), earlier ? QString::number(earlier) : QString());
        EXPECT_EQ(text(id, "Abstand"), earlier ? QString::number(seconds) : QString());
        EXPECT_EQ(text(id, "AbstandTage"), earlier ? QString::number(days) : QString());
    };
    expectLink(a, 0, 0, 0);
    expectLink(b, a, 6 * 86400 - 5400, 6);
    expectLink(c, other, 7 * 86400, 7);

    // The make follows the vehicle row: added, changed, deleted.
    StoreVehicle(*database, QStringLiteral("RO-K 2"), QStringLiteral("Muster"));
    EXPECT_EQ(text(b, "Fabrikat"), QString());
    KovaTable kfz(*database, KfzTable());
    kfz.open();
    ASSERT_TRUE(kfz.findKey(QStringLiteral("RO-K 2")));
    kfz.edit();
    kfz.setField(QStringLiteral("Fabrikat"), QStringLiteral("VW"));
    kfz.post();
    EXPECT_EQ(text(a, "Fabrikat"), QStringLiteral("VW"));
    EXPECT_EQ(text(b, "Fabrikat"), QStringLiteral("VW"));
    EXPECT_EQ(text(c, "Fabrikat"), QString());

    KovaTable table(*database, MessungenTable());
    table.open();
    // c becomes a test of RO-K 2: it repeats b now, X 1 is left with its first test.
    ASSERT_TRUE(table.findKey(c));
    table.edit();
    table.setField(QStringLiteral("Kennzeichen"), QStringLiteral("RO-K 2"));
    table.post();
    expectLink(c, b, 2 * 86400 + 5400, 2);
    EXPECT_EQ(text(c, "Fabrikat"), QStringLiteral("VW"));
    expectLink(other, 0, 0, 0);
    // b deleted: c repeats a; b back under its own Id (as a restore writes it): c repeats b again.
    const std::optional<StoredTexts> texts = ReadStoredTexts(*database, b);
    ASSERT_TRUE(table.findKey(b));
    table.deleteRow();
    expectLink(c, a, 8 * 86400, 8);
    QSqlQuery restore = database->prepare(
        QStringLiteral("INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, Bearbeitet, "
                       "Druckdaten, Grafikdaten) VALUES (?, ?, ?, ?, 'n', ?, ?)"));
    for (const QVariant &value :
         {QVariant(b), QVariant(QStringLiteral("RO-K 2")), QVariant(QStringLiteral("2026-05-10")),
          QVariant(QStringLiteral("09:00:00")), QVariant(texts->PrintData),
          QVariant(texts->CurveData)})
        restore.addBindValue(value);
    database->exec(restore);
    expectLink(b, a, 6 * 86400 - 5400, 6);
    expectLink(c, b, 2 * 86400 + 5400, 2);
    // A later time for a: b follows it more closely.
    ASSERT_TRUE(table.findKey(a));
    table.edit();
    table.setField(QStringLiteral("Uhrzeit"), QTime(12, 0));
    table.post();
    expectLink(b, a, 6 * 86400 - 10800, 6);
    EXPECT_EQ(version(a), 0);
    // The vehicle row deleted: no make.
    ASSERT_TRUE(kfz.findKey(QStringLiteral("RO-K 2")));
    kfz.deleteRow();
    EXPECT_EQ(text(b, "Fabrikat"), QString());
}

TEST_P(KeptResultsTest, AnOlderDatabaseGetsAWaitingRowForEveryTestWhenOpened) {
    const int32_t a = store(RealisticPrintData());
    const int32_t b = store(RealisticPrintData(60), RealisticCurveData(), QStringLiteral("X 1 "));
    // As a database made before the kept judgements: without the table and its triggers. (The
    // server prepares no DDL: the statements run as they are.)
    const auto run = [this](const QString &sql) {
        QSqlQuery query(database->connection());
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    };
    const std::pair<const char *, const char *> triggers[] = {
        {"BeurteilungenNeu", "Messungen"},
        {"BeurteilungenWeg", "Messungen"},
        {"BeurteilungenKennzeichen", "Messungen"},
        {"BeurteilungenNeuBeurteilen", "Messungen"},
        {"BeurteilungenKfzNeu", "Kfz"},
        {"BeurteilungenKfz", "Kfz"},
        {"BeurteilungenKfzWeg", "Kfz"}};
    for (const auto &[trigger, table] : triggers)
        run(QStringLiteral("DROP TRIGGER %1%2")
                .arg(QLatin1String(trigger),
                     database->isLocal() ? QString()
                                         : QStringLiteral(" ON %1").arg(QLatin1String(table))));
    run(QStringLiteral("DROP TABLE Beurteilungen"));
    database.reset();
    database = testDb.open();
    auto state = MakeTestState();
    KeptResults kept(*database, *state);
    EXPECT_TRUE(kept.available());
    EXPECT_EQ(kept.staleIds(), (std::vector<int32_t>{b, a}));
    EXPECT_EQ(version(a), 0);
    // And the triggers are back: a new test gets its row.
    const int32_t c = store(RealisticPrintData());
    EXPECT_EQ(version(c), 0);
    EXPECT_EQ(kept.figures(b)->Verdict, HistoryVerdict::Failed);
}

TEST_P(KeptResultsTest, TheStationKeepsTheJudgementOfEveryTestItStores) {
    auto state = MakeTestState(CountryVariant::PL);
    CurrentTest current(*state, *database);
    struct Listener : StationListener {
        std::vector<int32_t> stored;
        QStringList errors;
        void TestStored(int32_t id, const QString &) override { stored.push_back(id); }
        void StationError(const Said &error) override { errors << error.English(); }
    } listener;
    Station station(*state, *database, current, listener);
    const QByteArray stream = MakeLaneStream(RealisticPrintData(60), RealisticCurveData()) +
                              MakeLaneStream(RealisticPrintData(), RealisticCurveData());
    station.ReceiveBytes(reinterpret_cast<const uint8_t *>(stream.constData()), int(stream.size()));
    ASSERT_TRUE(station.Finish());
    EXPECT_TRUE(listener.errors.isEmpty()) << listener.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(listener.stored.size(), 2u);
    KeptResults reader(*database, *state);
    EXPECT_TRUE(reader.staleIds().empty());
    for (const int32_t id : listener.stored) {
        const std::optional<KeptJudgement> kept = reader.keptRow(id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Figures, fresh(id, *state));
    }
    EXPECT_EQ(reader.keptRow(listener.stored[0])->Figures.Verdict, HistoryVerdict::Failed);
    EXPECT_EQ(reader.keptRow(listener.stored[1])->Figures.Verdict, HistoryVerdict::Passed);
}
