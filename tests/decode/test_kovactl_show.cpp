// kovactl show on a real database in a working folder: the JSON contract, nulls where the rules
// compute nothing, the vehicle row written by loading, and an unknown Id.
#include "decodefixtures.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Result of one kovactl run: exit code, stdout as raw bytes for JSON parsing, and stderr decoded
// as UTF-8.
struct ShowRun {
    int exitCode;
    QByteArray out;
    QString err;
};

// SetUp stores two tests in a fresh "kovadb". The first has mileage, weight and front and rear
// pedal brake sections; the second has no mileage and only a "$31" section.
class KovactlShow : public testing::Test {
protected:
    QTemporaryDir dir;
    int32_t brakesId = 0;
    int32_t bareId = 0;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The database the alias kovadb names by default: ".\kovadb" in the working folder.
        KovaDatabase database(dir.filePath("kovadb"));
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.open();
        // Section $00 gets two pedal brake lines and $01 one line; the text ends in an empty line.
        const QByteArray print =
            QByteArray("KM:   1234\r\nP K W\r\n  GESAMTGEWICHT\r\n    1500 KG\r\n$00\r\n"
                       "  L   M PED    R\r\n") +
            PedalBrakeLine(2000, 0, 20, 1800).toLatin1() + "\r\n" +
            PedalBrakeLine(3000, 0, 30, 2400).toLatin1() + "\r\n$01\r\n  L   M PED    R\r\n" +
            PedalBrakeLine(1500, 0, 25, 1450).toLatin1() + "\r\n\r\n";
        brakesId = store(taMessungen, "M-AB 123", 123456.0, print);
        bareId = store(taMessungen, "B-C 1", QVariant(), "$31\r\n5\r\n");
    }

    // Every stored test shares the same date, time, order number with trailing blanks and HU/AU
    // values; only plate, mileage and print text vary. A null QVariant for km stores no mileage.
    // Returns the Id the table holds after post.
    static int32_t store(KovaTable &table, const QString &plate, const QVariant &km,
                         const QByteArray &print) {
        table.append();
        table.setField("Kennzeichen", plate);
        table.setField("Datum", QDate(2026, 12, 15));
        table.setField("Uhrzeit", QTime(14, 5, 33));
        table.setField("AuftragsNr", QStringLiteral("4711    "));
        table.setField("Km", km);
        table.setField("HU", QStringLiteral("06.2027"));
        table.setField("AU", QStringLiteral("05.2027"));
        table.setField("Bearbeitet", QStringLiteral("n"));
        table.setField("Druckdaten", print);
        table.post();
        return table.fieldInt("Id");
    }

    // languageTable: a language file whose third language selects the variant, or empty.
    ShowRun show(const QString &id, const QString &languageTable = QString()) {
        // Starts kovactl from the build's binary folder with the working folder, optionally a
        // language table, then "show" and the Id. It waits up to 60 seconds.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config")); // no engine configuration
        process.setProcessEnvironment(env);
        QStringList args{"--workdir", dir.path()};
        // The language-table option is passed only when a table is given; without it the run uses
        // its default variant.
        if (!languageTable.isEmpty())
            args << "--language-table" << languageTable;
        process.start(BinDir() + "/kovactl", args << "show" << id);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Expects exit code 0 and parseable JSON. On failure the returned object is empty, so the
    // checks that follow fail as well instead of crashing.
    QJsonObject showJson(int32_t id, const QString &languageTable = QString()) {
        const ShowRun run = show(QString::number(id), languageTable);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        return document.object();
    }
};

// Converts a JSON array to ints; anything that is not an array gives an empty vector.
std::vector<int> Ints(const QJsonValue &array) {
    std::vector<int> values;
    for (const QJsonValue &value : array.toArray())
        values.push_back(value.toInt());
    return values;
}

// Key order is checked on the raw text because a parsed QJsonObject does not keep its keys in
// order.
TEST_F(KovactlShow, TestWithBrakesAndWeight) {
    const ShowRun run = show(QString::number(brakesId));
    // Keys in the documented order.
    qsizetype at = 0;
    // Each key must be found after the position of the one before. A missing key gives -1 and
    // fails; "Id" must lie past offset 0, where the opening brace stands.
    for (const char *key : {"\"Id\"", "\"Kennzeichen\"", "\"Datum\"", "\"Km\"", "\"Bearbeitet\"",
                            "\"GravityFactor\"", "\"PlateCount\"", "\"DecodedTest\"",
                            "\"SectionMaxima\"", "\"CurveMax\"", "\"LimitSet\"", "\"Verdicts\""}) {
        const qsizetype next = run.out.indexOf(key, at);
        EXPECT_GT(next, at) << key;
        at = next;
    }

    const QJsonObject json = showJson(brakesId);
    EXPECT_EQ(json["Id"].toInt(), brakesId);
    EXPECT_EQ(json["Kennzeichen"].toString(), "M-AB 123");
    // The stored date comes out in ISO form here, and as day.month.two-digit-year in HeaderDate.
    EXPECT_EQ(json["Datum"].toString(), "2026-12-15");
    EXPECT_EQ(json["Uhrzeit"].toString(), "14:05:33");
    EXPECT_EQ(json["AuftragsNr"].toString(), "4711    ");
    EXPECT_EQ(json["Km"].toDouble(), 123456.0);
    EXPECT_EQ(json["CountryVariant"].toString(), "EU");
    EXPECT_DOUBLE_EQ(json["GravityFactor"].toDouble(), 9.81);
    EXPECT_EQ(json["VehicleType"].toInt(), 1);
    EXPECT_FALSE(json["IsMotorcycle"].toBool(true));

    const QJsonObject d = json["DecodedTest"].toObject();
    EXPECT_EQ(d["HeaderDate"].toString(), "Datum: 15.12.26");
    EXPECT_EQ(d["HeaderOrder"].toString(), "Auftrag Nr.: 4711    ");
    EXPECT_TRUE(d["FrontBrakePresent"].toBool());
    EXPECT_FALSE(d["ParkingBrakePresent"].toBool(true));
    EXPECT_DOUBLE_EQ(d["TotalWeight"].toDouble(), 1500.0);
    const QJsonObject front = d["BrakeTable"].toObject()["Front"].toObject();
    // The front left forces of both brake lines appear: 2000 first, 2000 and 3000 last. The first
    // difference is 2000 against 1800, which is 200 of 2000: 10 %.
    EXPECT_EQ(Ints(front["Left"]), (std::vector<int>{2000, 0, 0, 0, 0, 2000, 3000}));
    // 3000 against 2400: 20 %.
    EXPECT_EQ(Ints(front["Diff"]), (std::vector<int>{10, 0, 0, 0, 0, 10, 20}));
    EXPECT_EQ(d["Suspension"].toArray().size(), 3);
    EXPECT_EQ(d["Suspension"].toArray()[0].toObject()["Left"].toArray().size(), 3);
    EXPECT_EQ(d["CheckList"].toArray().size(), 20);
    EXPECT_FALSE(d.contains("BrakeLineTable"));

    // Section 0 keeps the larger left force of its two lines (3000 over 2000); section 1's pedal
    // maximum is its single line's 25.
    EXPECT_EQ(json["SectionMaxima"].toObject()["0"].toObject()["MaxLeft"].toInt(), 3000);
    EXPECT_EQ(json["SectionMaxima"].toObject()["1"].toObject()["MaxPedal"].toInt(), 25);
    // Eight CurveMax keys are expected although the test stores no curve text.
    EXPECT_EQ(json["CurveMax"].toObject().keys().size(), 8);

    const QJsonObject v = json["Verdicts"].toObject();
    EXPECT_TRUE(v["OperatingPoint"].isObject());
    EXPECT_TRUE(v["ServiceDecel"].isDouble());
    EXPECT_TRUE(v["ServiceDecelOk"].isBool());
    EXPECT_TRUE(v["ParkDecel"].isDouble());
    // Null marks a rule that computes nothing for this variant or test, not a failed check.
    EXPECT_TRUE(v["FrontDiffOk"].isNull()); // Polish rules only
    EXPECT_TRUE(v["OverallVerdict"].isNull());
    const QJsonObject bands = v["DiffBand"].toObject();
    EXPECT_TRUE(bands["Front"].isString());
    EXPECT_TRUE(bands["Rear"].isString());
    EXPECT_TRUE(bands["Parking"].isNull()); // no parking-brake section

    // Loading wrote the vehicle row.
    KovaDatabase database(dir.filePath("kovadb"));
    KovaQuery vehicle(database);
    vehicle.setSql("SELECT * FROM Kfz WHERE Kennzeichen = :k");
    vehicle.bindValue(":k", QStringLiteral("M-AB 123"));
    vehicle.open();
    EXPECT_EQ(vehicle.fieldText("TueV"), "06.2027");
    EXPECT_EQ(vehicle.fieldInt("Km"), 123456);
}

// The "$31" section's single line "5" becomes the employee number. With no brake lines and no
// mileage, every verdict listed below is null, including all three difference bands.
TEST_F(KovactlShow, TestWithoutBrakesOrMileage) {
    const QJsonObject json = showJson(bareId);
    EXPECT_TRUE(json["Km"].isNull());
    EXPECT_EQ(json["DecodedTest"].toObject()["EmployeeNumber"].toInt(), 5);
    const QJsonObject v = json["Verdicts"].toObject();
    for (const char *key : {"OperatingPoint", "ServiceDecel", "ParkingMeasured", "ParkDecelOk",
                            "Extrapolated", "OverallVerdict"})
        EXPECT_TRUE(v[key].isNull()) << key;
    for (const char *brake : {"Front", "Rear", "Parking"})
        EXPECT_TRUE(v["DiffBand"].toObject()[brake].isNull()) << brake;
}

TEST_F(KovactlShow, DiffBandIsTheDifferenceOfEachBrakeForEveryVariantAndVehicleKind) {
    // One printout as a car and as a motorcycle: the front wheel 3000 N against nothing, the rear
    // 1500 against 1450, the parking brake 1000 against 950 on 1500 kg (a ratio below every
    // parking limit). The motorcycle's brake lines keep one side only, so both its axles read
    // 100 %: no difference of its axles is judged. The parking brake's band is its difference
    // (a few per cent); the Russian parking ratio is reported as ParkDecelBand.
    const auto printout = [](const char *kind) {
        // The front line has no right force (3000 against 0), the rear is 1500 against 1450, and
        // the parking section "$10" uses a plain line of 1000 against 950.
        return QByteArray("KM:   1234\r\n") + kind +
               "\r\n  GESAMTGEWICHT\r\n    1500 KG\r\n$00\r\n  L   M PED    R\r\n" +
               PedalBrakeLine(3000, 0, 20, 0).toLatin1() + "\r\n$01\r\n  L   M PED    R\r\n" +
               PedalBrakeLine(1500, 0, 20, 1450).toLatin1() + "\r\n$10\r\n  L   M    R\r\n" +
               PlainBrakeLine(1000, 0, 950).toLatin1() + "\r\n\r\n";
    };
    int32_t carId = 0;
    int32_t motorcycleId = 0;
    {
        KovaDatabase database(dir.filePath("kovadb"));
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.open();
        carId = store(taMessungen, "M-CA 1", 1000.0, printout("P K W"));
        motorcycleId = store(taMessungen, "M-MO 1", 1000.0, printout("MOTORCYCLE"));
    }
    struct Case {
        const char *variant;
        const char *languageTable;
        bool motorcycleKeyword; // the lane printed "MOTORCYCLE", type 4
        bool motorcycle;
        const char *front, *rear, *parking;
        const char *parkDecelBand; // nullptr: null
    };
    // The "MOTORCYCLE" print always gives type 4. Only EU and PL treat it as a motorcycle, where
    // the front band turns OK; under RUS it is judged as a car. Only RUS reports a parking ratio
    // band.
    const Case cases[] = {
        {"EU", "", false, false, "NotOk", "OK", "OK", nullptr},
        {"EU", "", true, true, "OK", "OK", "OK", nullptr},
        {"PL", "docs/languages-pl.tsv", false, false, "NotOk", "OK", "OK", nullptr},
        {"PL", "docs/languages-pl.tsv", true, true, "OK", "OK", "OK", nullptr},
        {"RUS", "docs/languages-ru.tsv", false, false, "NotOk", "OK", "OK", "NotOk"},
        // Type 4 is the Russian truck category N2, judged as a car is.
        {"RUS", "docs/languages-ru.tsv", true, false, "NotOk", "OK", "OK", "NotOk"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.variant) + (c.motorcycleKeyword ? " type 4" : " car"));
        // The language table path is taken from the source folder; an empty entry passes no table,
        // so the run stays on the default "EU".
        const QString table = *c.languageTable ? SourceDir() + "/" + c.languageTable : QString();
        const QJsonObject json = showJson(c.motorcycleKeyword ? motorcycleId : carId, table);
        EXPECT_EQ(json["CountryVariant"].toString(), QLatin1String(c.variant));
        EXPECT_EQ(json["VehicleType"].toInt(), c.motorcycleKeyword ? 4 : 1);
        EXPECT_EQ(json["IsMotorcycle"].toBool(), c.motorcycle);
        const QJsonObject rear = json["DecodedTest"]["BrakeTable"]["Rear"].toObject();
        // The rear difference's last entry reads 100 exactly when the test is treated as a
        // motorcycle.
        EXPECT_EQ(Ints(rear["Diff"])[6] == 100, c.motorcycle);

        const QJsonObject v = json["Verdicts"].toObject();
        const QJsonObject bands = v["DiffBand"].toObject();
        EXPECT_EQ(bands["Front"].toString(), QLatin1String(c.front));
        EXPECT_EQ(bands["Rear"].toString(), QLatin1String(c.rear));
        EXPECT_EQ(bands["Parking"].toString(), QLatin1String(c.parking));
        // In every case the parking ratio on 1500 kg is judged not OK, while its difference band
        // stays OK.
        EXPECT_FALSE(v["ParkDecelOk"].toBool(true));
        if (c.parkDecelBand)
            EXPECT_EQ(v["ParkDecelBand"].toString(), QLatin1String(c.parkDecelBand));
        else
            EXPECT_TRUE(v["ParkDecelBand"].isNull());
    }
    // In the text, ParkDecelBand comes after DiffBand, the last of the earlier keys.
    const ShowRun run = show(QString::number(carId));
    EXPECT_GT(run.out.indexOf("\"ParkDecelBand\""), run.out.indexOf("\"DiffBand\""));
}

// An unknown but numeric Id fails with exit code 1, an empty stdout and a final stderr line naming
// the Id.
TEST_F(KovactlShow, UnknownIdIsAnError) {
    const ShowRun run = show("99");
    EXPECT_EQ(run.exitCode, 1);
    // The last line of standard error (the platform may warn before it).
    EXPECT_TRUE(run.err.endsWith("\nkovactl: There is no test with Id 99.\n") ||
                run.err == "kovactl: There is no test with Id 99.\n")
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // A text that is not a number fails differently, with exit code 2.
    EXPECT_EQ(show("abc").exitCode, 2);
}

} // namespace
