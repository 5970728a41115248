// Test loading against a real SQLite database and, when a test server is named, a real PostgreSQL
// database: the vehicle row created or brought up to date,
// header lines with their fall-backs, labels, and the decoding of the stored texts.
#include "base/error.h"
#include "decode/loadtest.h"
#include "decodefixtures.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/testlists.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Values that store() writes into a measurement row. km is a QVariant so that a test can store a
// null mileage.
struct StoredTest {
    QString kennzeichen;
    QVariant km; // a number, or null
    QString hu;
    QString au;
    QByteArray printData;
};

// Base is the gtest base class of the suite. Members are built in declaration order: testDb, then
// the database it opens, then the tables on it, then TestTables binding them, and state last.
// Reordering them would use a member before it exists.
template <typename Base> class LoadTestFixture : public Base {
protected:
    explicit LoadTestFixture(const std::string &driver) : testDb(driver) {}

    TestDatabase testDb;
    std::unique_ptr<KovaDatabase> database = testDb.open();
    KovaTable taMessungen{*database, MessungenTable()};
    KovaTable taKFZ{*database, KfzTable()};
    KovaQuery quKFZ{*database};
    TestTables tables{taMessungen, taKFZ, quKFZ};
    std::unique_ptr<AppState> state = MakeState();

    // A skipped database ends the test before any table is opened. The measurements table is
    // opened filtered by UnprocessedFilter, and the rows store() adds carry Bearbeitet "n".
    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        taMessungen.setFilter(UnprocessedFilter);
        taMessungen.setFiltered(true);
        taMessungen.open();
        taKFZ.open();
    }

    // Appends and posts one measurement with a fixed order number, date and time plus the given
    // fields and empty Grafikdaten. It returns the Id the table holds after the post.
    int32_t store(const StoredTest &t) {
        taMessungen.append();
        taMessungen.setField("Kennzeichen", t.kennzeichen);
        taMessungen.setField("Datum", QDate(2026, 12, 15));
        taMessungen.setField("Uhrzeit", QTime(14, 5, 33));
        taMessungen.setField("AuftragsNr", QStringLiteral("4711    "));
        taMessungen.setField("Km", t.km);
        taMessungen.setField("HU", t.hu);
        taMessungen.setField("AU", t.au);
        taMessungen.setField("Bearbeitet", QStringLiteral("n"));
        taMessungen.setField("Druckdaten", t.printData);
        taMessungen.setField("Grafikdaten", QByteArray());
        taMessungen.post();
        return taMessungen.fieldInt("Id");
    }

    // Adds a complete vehicle row. The 40-character Fabrikat lets a test check the cut of the make
    // header, and the fixed customer names give the customer label.
    void addVehicle(const QString &kennzeichen, const QString &tuev, int km) {
        taKFZ.append();
        const std::pair<const char *, QVariant> fields[] = {
            {"Kennzeichen", kennzeichen},
            {"TueV", tuev},
            {"AU", QStringLiteral("01.2020")},
            {"Km", km},
            {"Name", QStringLiteral("Muster")},
            {"Vorname", QStringLiteral("Max")},
            {"Strasse", QStringLiteral("Hauptstr. 1")},
            {"Plz", QStringLiteral("80331")},
            {"Ort", QStringLiteral("München")},
            {"Telefon", QStringLiteral("089 123")},
            {"Fabrikat", QString(40, QLatin1Char('F'))},
            {"Modell", QStringLiteral("Golf")},
            {"F_id", QStringLiteral("WVW123")},
            {"Inspektion", QStringLiteral("09.2026")}};
        for (const auto &[name, value] : fields)
            taKFZ.setField(QLatin1String(name), value);
        taKFZ.post();
    }

    // Counts the vehicle rows of a registration through a bound parameter, so a row added twice by
    // repeated loads shows as a count above 1.
    int vehicleRows(const QString &kennzeichen) {
        KovaQuery count(*database);
        count.setSql("SELECT COUNT(*) AS n FROM Kfz WHERE Kennzeichen = :k");
        count.bindValue(":k", kennzeichen);
        count.open();
        return count.fieldInt("n");
    }

    // The vehicle row of a registration, read afresh from the database.
    QString vehicleField(const QString &kennzeichen, const char *field) {
        // Uses VehicleQuerySql(), the same SQL the load uses for its lookup, so the test reads the
        // row exactly as loading finds it.
        KovaQuery query(*database);
        query.setSql(VehicleQuerySql());
        query.bindValue(":Kennzeichen", kennzeichen);
        query.open();
        return query.fieldText(QLatin1String(field));
    }
};

// Runs on every driver.
class LoadTestDb : public LoadTestFixture<testing::TestWithParam<std::string>> {
protected:
    // The driver name from the test parameter picks the database.
    LoadTestDb() : LoadTestFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Drivers, LoadTestDb, testing::ValuesIn(TestDrivers()), DriverName);

// Counts the local engine's writes.
class LocalLoadTestDb : public LoadTestFixture<testing::Test> {
protected:
    // Fixed to SQLite because the write count below relies on total_changes().
    LocalLoadTestDb() : LoadTestFixture("SQLite") {}
};

// A print holding a mileage, a car class line, one front brake section and the employee marker.
// Later tests read back 1200 as the front left force and the section maximum, 25 as the pedal
// value, and 7 as the employee.
QByteArray FrontBrakePrint() {
    return QByteArray("KM:   1234\r\nP K W\r\n$00\r\n  L   M PED    R\r\n") +
           PedalBrakeLine(1200, 0, 25, 1100).toLatin1() + "\r\n\r\n$31\r\n  7\r\n";
}

// On an empty table Id 0 matches no row. Two loads in a row still give only bare labels and header
// captions.
TEST_P(LoadTestDb, EmptyTableLoadsOnlyLabelsAndAddsOneBlankVehicle) {
    for (int load = 0; load < 2; ++load) {
        const TestLabels labels = LoadTest(*state, *state, tables, 0);
        EXPECT_EQ(labels.laKennzeichen, "");
        EXPECT_EQ(labels.laAuftrag, "");
        EXPECT_EQ(labels.laTestDatum, " / ");
        EXPECT_EQ(labels.laKunde, " ");
    }
    const DecodedTest &d = state->decoded;
    EXPECT_EQ(d.HeaderOrder, "Auftrag Nr.:");
    EXPECT_EQ(d.HeaderDate, "Datum:");
    EXPECT_EQ(d.HeaderTime, "");
    EXPECT_EQ(d.HeaderMileage, "Kilometer    : ");
    EXPECT_EQ(d.HeaderInspection, QStringLiteral("TüV: "));
    EXPECT_EQ(d.HeaderEmission, "AU : ");
    EXPECT_EQ(d.HeaderName, " ");
    EXPECT_EQ(d.HeaderPhone, "Tel. ");
    EXPECT_EQ(d.HeaderPlate, "Kennzeichen  : ");
    EXPECT_FALSE(d.BrakeSectionsFound);
    // Looked up with an empty registration: one such vehicle row, not one per load.
    EXPECT_EQ(vehicleRows(""), 1);
}

// A second row is stored so that the load must pick its row by Id. The new vehicle row takes the
// test's dates and its mileage, written without decimals (123456.0 becomes "123456").
TEST_P(LoadTestDb, NewRegistrationCreatesItsVehicleRow) {
    const int32_t id = store({"M-AB 123", 123456.0, "06.2027", "05.2027", FrontBrakePrint()});
    store({"OTHER 1", 1.0, "01.2030", "01.2030", QByteArray()});
    const TestLabels labels = LoadTest(*state, *state, tables, id);

    EXPECT_EQ(labels.laKennzeichen, "M-AB 123");
    EXPECT_EQ(labels.laAuftrag, "4711    ");
    EXPECT_EQ(labels.laTestDatum, "15.12.26 / 14:05:33");
    EXPECT_EQ(labels.laKunde, " ");
    EXPECT_EQ(vehicleRows("M-AB 123"), 1);
    EXPECT_EQ(vehicleField("M-AB 123", "TueV"), "06.2027");
    EXPECT_EQ(vehicleField("M-AB 123", "AU"), "05.2027");
    EXPECT_EQ(vehicleField("M-AB 123", "Km"), "123456");

    const DecodedTest &d = state->decoded;
    EXPECT_EQ(d.HeaderOrder, "Auftrag Nr.: 4711    ");
    EXPECT_EQ(d.HeaderDate, "Datum: 15.12.26");
    EXPECT_EQ(d.HeaderTime, "14:05:33");
    EXPECT_EQ(d.HeaderMileage, "Kilometer    : 123456");
    EXPECT_EQ(d.HeaderInspection, QStringLiteral("TüV: 06.2027"));
    EXPECT_EQ(d.HeaderPlate, "Kennzeichen  : M-AB 123");
    EXPECT_EQ(d.HeaderName, " ");
    // The stored print data was decoded.
    EXPECT_TRUE(d.FrontBrakePresent);
    EXPECT_EQ(d.brake(Brake::Front).Left[0], 1200);
    EXPECT_EQ(d.EmployeeNumber, 7);
    EXPECT_EQ(state->curves.SectionMaxima[0].MaxLeft, 1200);
}

// The stored registration has trailing spaces, yet the label and the vehicle lookup use "B-XY 9".
// Null mileage and an empty HU take the vehicle's values in the headers.
TEST_P(LoadTestDb, EmptyTestFieldsFallBackToTheVehicle) {
    addVehicle("B-XY 9", "03.2026", 88000);
    const int32_t id = store({"B-XY 9  ", QVariant(), "", "07.2027", FrontBrakePrint()});
    const TestLabels labels = LoadTest(*state, *state, tables, id);

    // The vehicle keeps its TueV and Km; the AU the test carries is copied.
    EXPECT_EQ(vehicleField("B-XY 9", "TueV"), "03.2026");
    EXPECT_EQ(vehicleField("B-XY 9", "Km"), "88000");
    EXPECT_EQ(vehicleField("B-XY 9", "AU"), "07.2027");
    EXPECT_EQ(vehicleRows("B-XY 9"), 1);

    const DecodedTest &d = state->decoded;
    EXPECT_EQ(labels.laKennzeichen, "B-XY 9");
    EXPECT_EQ(labels.laKunde, "Muster Max");
    EXPECT_EQ(d.HeaderInspection, QStringLiteral("TüV: 03.2026"));
    EXPECT_EQ(d.HeaderMileage, "Kilometer    : 88000");
    EXPECT_EQ(d.HeaderEmission, "AU : 07.2027");
    EXPECT_EQ(d.HeaderName, "Muster Max");
    EXPECT_EQ(d.HeaderStreet, "Hauptstr. 1");
    EXPECT_EQ(d.HeaderTown, QStringLiteral("80331 München"));
    EXPECT_EQ(d.HeaderPhone, "Tel. 089 123");
    EXPECT_EQ(d.HeaderModel, "Modell    :Golf");
    EXPECT_EQ(d.HeaderService, QStringLiteral("Ölw/Insp. : 09.2026"));
    // Label and a 40-character make: cut to 50.
    EXPECT_EQ(d.HeaderMake, "Fabrikat     : " + QString(35, QLatin1Char('F')));
}

// Id 999 exists nowhere, so the load stays on the row loaded before: its labels come back, and its
// print is decoded again.
TEST_P(LoadTestDb, UnknownIdLoadsTheCurrentRow) {
    const int32_t first = store({"FIRST 1", 10.0, "01.2027", "01.2027", FrontBrakePrint()});
    store({"SECOND 2", 20.0, "02.2027", "02.2027", QByteArray()});
    LoadTest(*state, *state, tables, first);
    EXPECT_EQ(LoadTest(*state, *state, tables, 999).laKennzeichen, "FIRST 1");
    EXPECT_TRUE(state->decoded.FrontBrakePresent);
}

// DecodeTest reruns the decoding on the current row. It must not reset the brake presence flags or
// the vehicle type set since the load.
TEST_P(LoadTestDb, DecodeTestKeepsBrakeFlagsAndVehicleType) {
    const int32_t id = store({"M-AB 123", 5.0, "06.2027", "05.2027", FrontBrakePrint()});
    LoadTest(*state, *state, tables, id);
    ASSERT_TRUE(state->decoded.FrontBrakePresent);
    // As a view might find them: flags of the first run, a type the operator chose since.
    state->decoded.RearBrakePresent = true;
    state->settings.VehicleType = 6;
    DecodeTest(*state, *state, taMessungen);
    EXPECT_TRUE(state->decoded.FrontBrakePresent);
    EXPECT_TRUE(state->decoded.RearBrakePresent);
    EXPECT_EQ(state->settings.VehicleType, 6);
    EXPECT_EQ(state->decoded.brake(Brake::Front).Pedal[0], 25 * 40); // trailer scale now
    // The header lines are not touched by the repeated run.
    EXPECT_EQ(state->decoded.HeaderPlate, "Kennzeichen  : M-AB 123");
}

TEST_F(LocalLoadTestDb, CurrentVehicleRowIsNotWrittenAgain) {
    // Rows written, apart from the journal's entries that go with them.
    const auto changes = [this] {
        KovaQuery query(*database);
        // total_changes() counts every row written on this connection. Subtracting the journal
        // rows leaves the data rows, so each update of the vehicle row counts one.
        query.setSql("SELECT total_changes() - (SELECT COUNT(*) FROM Journal) AS n");
        query.open();
        return query.fieldInt("n");
    };
    // The second test of the same registration has a new mileage but empty dates. Loading it
    // changes Km only and keeps the TueV of the first.
    const int32_t first = store({"M-AB 123", 5.0, "06.2027", "05.2027", QByteArray()});
    const int32_t second = store({"M-AB 123", 6.0, "", "", QByteArray()});
    LoadTest(*state, *state, tables, first);
    const int afterFirst = changes();
    LoadTest(*state, *state, tables, first); // the row holds this test's values already
    EXPECT_EQ(changes(), afterFirst);
    LoadTest(*state, *state, tables, second); // new mileage
    EXPECT_EQ(changes(), afterFirst + 1);
    EXPECT_EQ(vehicleField("M-AB 123", "Km"), "6");
    EXPECT_EQ(vehicleField("M-AB 123", "TueV"), "06.2027");
}

// A mileage of 1234.5 cannot go into the vehicle row. The load throws a KovaError naming the value
// with a comma, leaves the vehicle table in edit state and does not start decoding.
TEST_P(LoadTestDb, MileageWithDecimalsStopsTheLoad) {
    addVehicle("K-L 1", "03.2026", 100);
    const int32_t id = store({"K-L 1", 1234.5, "06.2027", "", FrontBrakePrint()});
    try {
        LoadTest(*state, *state, tables, id);
        FAIL() << "no error";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains("1234,5")) << error.text().toStdString();
    }
    EXPECT_EQ(taKFZ.state(), KovaTable::State::Edit);
    EXPECT_FALSE(state->decoded.FrontBrakePresent); // decoding never started
}

// The registration holds quotes and SQL text. The lookup must match it as a bound value and find
// its own row, not the row of "A 1".
TEST_P(LoadTestDb, RegistrationIsDataInTheVehicleQuery) {
    addVehicle("O'X 1' OR '1'='1", "03.2026", 100);
    addVehicle("A 1", "04.2026", 100);
    const int32_t id = store({"O'X 1' OR '1'='1", 5.0, "", "", QByteArray()});
    EXPECT_EQ(LoadTest(*state, *state, tables, id).laKunde, "Muster Max");
    EXPECT_EQ(state->decoded.HeaderInspection, QStringLiteral("TüV: 03.2026"));
    EXPECT_EQ(state->decoded.HeaderPlate, "Kennzeichen  : O'X 1' OR '1'='1");
}

} // namespace

// The lane's vehicle block fills make, model and chassis number of the row that loading creates;
// a row that exists keeps what the operator typed, even where the lane prints otherwise.
TEST_P(LoadTestDb, TheLanesVehicleDataFillsANewVehicleRowOnly) {
    struct Case {
        const char *name;
        QByteArray print;
        const char *make, *model, *chassis;
    };
    // The 16-column lines of a vehicle block, from the heading on: make, two model lines that are
    // joined with a space, mileage, class, first registration. Each case appends what follows as
    // the 7th line after the heading.
    const QByteArray block = "FAHRZ.TYP       \r\nVOLKSWAGEN      \r\nGOLF VII        \r\n"
                             "1.6 TDI         \r\nKM:      123456 \r\n P K W          \r\n"
                             "ERSTZUL.03.2015 \r\n";
    // The cases cover a chassis number as the 7th line, and a "FAHRG.NR." label with the number on
    // the same line or on the next. They also cover a 7th line that is no number, which leaves the
    // field empty, and a print without a vehicle block. In the second case a marker line inside
    // the block does not end it, and the trailing spaces of the make and model are dropped.
    const Case cases[] = {
        {"chassis as the block's 7th line", block + "WVWZZZAUZFW1234 \r\nN-EW 1          \r\n",
         "VOLKSWAGEN", "GOLF VII 1.6 TDI", "WVWZZZAUZFW1234"},
        {"labelled chassis number, a marker inside the block",
         "FAHRZ.TYP       \r\nOPEL            \r\n$20\r\nASTRA           \r\n\r\n"
         "FAHRG.NR. W0L000\r\n",
         "OPEL", "ASTRA", "W0L000"},
        {"label alone, the number on the next line",
         block + "--              \r\nFAHRG.NR.\r\nVF1ABC123456    \r\n", "VOLKSWAGEN",
         "GOLF VII 1.6 TDI", "VF1ABC123456"},
        {"no chassis: the 7th line is no number", block + "RO-MS 412       \r\n", "VOLKSWAGEN",
         "GOLF VII 1.6 TDI", ""},
        {"no vehicle block", FrontBrakePrint(), "", "", ""},
    };
    // Each case stores under its own registration, "NEW 1", "NEW 2" and so on, so every load
    // creates a fresh vehicle row.
    int n = 0;
    for (const Case &c : cases) {
        const QString plate = QStringLiteral("NEW %1").arg(++n);
        LoadTest(*state, *state, tables, store({plate, 1.0, "", "", c.print}));
        EXPECT_EQ(vehicleField(plate, "Fabrikat"), QString::fromLatin1(c.make)) << c.name;
        EXPECT_EQ(vehicleField(plate, "Modell"), QString::fromLatin1(c.model)) << c.name;
        EXPECT_EQ(vehicleField(plate, "F_id"), QString::fromLatin1(c.chassis)) << c.name;
    }
    // An existing row: nothing of it is replaced, an empty field neither.
    addVehicle("B-XY 9", "03.2026", 88000);
    LoadTest(*state, *state, tables,
             store({"B-XY 9", 1.0, "", "", block + "WVWZZZAUZFW1234 \r\n"}));
    // The existing row keeps its 40-character make, its model and its chassis number, though the
    // print carries others.
    EXPECT_EQ(vehicleField("B-XY 9", "Fabrikat"), QString(40, QLatin1Char('F')));
    EXPECT_EQ(vehicleField("B-XY 9", "Modell"), QStringLiteral("Golf"));
    EXPECT_EQ(vehicleField("B-XY 9", "F_id"), QStringLiteral("WVW123"));
}
