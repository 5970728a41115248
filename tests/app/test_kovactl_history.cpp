// kovactl history and list --csv as scripts and spreadsheets use them: kovactl run as a process on
// a real database, its CSV read back by Python's csv module, its JSON parsed.
#include "csvrecords.h"
#include "historyfixture.h"
#include "store/database.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct KovactlRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class KovactlHistory : public testing::Test {
protected:
    QTemporaryDir dir;
    HistoryFleet fleet;

    void SetUp() override {
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        fleet = StoreHistoryFleet(database);
    }

    KovactlRun kovactl(const QStringList &args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        process.setProcessEnvironment(env);
        process.start(BinDir() + "/kovactl", QStringList{"--workdir", dir.path()} + args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

} // namespace

TEST_F(KovactlHistory, CsvReadsBackAsTheHistoryNewestFirstWithTheRetestMarked) {
    const KovactlRun run = kovactl({"history", "RO-MS 412", "--csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Every record ends with CR LF, the quoted order number included.
    EXPECT_EQ(run.out.count("\r\n"), 4);
    EXPECT_EQ(run.out.count('\n'), 4);
    const QJsonArray records = ReadCsvRecords(dir.path(), run.out);
    ASSERT_EQ(records.size(), 4);
    const QJsonArray header = records.at(0).toArray();
    EXPECT_EQ(header.at(0).toString(), QStringLiteral("Id"));
    for (const QJsonValue &record : records)
        EXPECT_EQ(record.toArray().size(), header.size());

    struct Expected {
        int32_t id;
        const char *verdict;
        const char *frontDiff;
        const char *frontBand;
        QString retestOf;
        const char *changes;
    } expected[] = {
        {fleet.retest, "passed", "4", "OK", QString::number(fleet.failed),
         "Verdict:failed->passed;Front:NotOk->OK"},
        {fleet.failed, "failed", "40", "NotOk", QString(), ""},
        {fleet.yearly, "passed", "4", "OK", QString(), ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Expected &e = expected[i];
        EXPECT_EQ(CsvField(records, i + 1, "Id"), QString::number(e.id));
        EXPECT_EQ(CsvField(records, i + 1, "Verdict"), QLatin1String(e.verdict));
        EXPECT_EQ(CsvField(records, i + 1, "FrontDiff"), QLatin1String(e.frontDiff));
        EXPECT_EQ(CsvField(records, i + 1, "FrontBand"), QLatin1String(e.frontBand));
        EXPECT_EQ(CsvField(records, i + 1, "RetestOf"), e.retestOf);
        EXPECT_EQ(CsvField(records, i + 1, "Changes"), QLatin1String(e.changes));
    }
    // The stored texts come back as stored: the trailing blank, the comma and quotes.
    EXPECT_EQ(CsvField(records, 1, "Kennzeichen"), QStringLiteral("RO-MS 412 "));
    EXPECT_EQ(CsvField(records, 1, "AuftragsNr"), QStringLiteral("A-300, \"Nachtest\""));
    EXPECT_EQ(CsvField(records, 2, "Datum"), QStringLiteral("2026-11-20"));
    EXPECT_EQ(CsvField(records, 2, "Uhrzeit"), QStringLiteral("09:15:00"));
    EXPECT_EQ(CsvField(records, 2, "FrontMaxLeft"), QStringLiteral("3320"));
    EXPECT_EQ(CsvField(records, 2, "FrontMaxRight"), QStringLiteral("1992"));
}

TEST_F(KovactlHistory, JsonHoldsTheSameRowsWithNullsForWhatWasNotComputed) {
    const KovactlRun run = kovactl({"history", "RO-MS 412", "--json", "--days", "400"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(json["Kennzeichen"].toString(), QStringLiteral("RO-MS 412"));
    EXPECT_EQ(json["RetestWindowDays"].toInt(), 400);
    const QJsonArray tests = json["Tests"].toArray();
    ASSERT_EQ(tests.size(), 3);
    const QJsonObject retest = tests.at(0).toObject();
    EXPECT_EQ(retest["Id"].toInt(), fleet.retest);
    EXPECT_EQ(retest["Verdict"].toString(), QStringLiteral("passed"));
    EXPECT_EQ(retest["RetestOf"].toInt(), fleet.failed);
    EXPECT_EQ(retest["Changes"]["Verdict"].toString(), QStringLiteral("better"));
    EXPECT_EQ(retest["Changes"]["Front"].toString(), QStringLiteral("better"));
    EXPECT_EQ(retest["Changes"]["Rear"].toString(), QStringLiteral("same"));
    EXPECT_TRUE(retest["OverallVerdict"].isNull()); // only the Polish variant has one
    EXPECT_TRUE(retest["Error"].isNull());
    const QJsonObject front = tests.at(1)["Brakes"]["Front"].toObject();
    EXPECT_EQ(front["Diff"].toInt(), 40);
    EXPECT_EQ(front["Band"].toString(), QStringLiteral("NotOk"));
    EXPECT_TRUE(tests.at(1)["ServiceDecel"].isDouble());
    // With 400 days the failed test repeats the January one, which passed: worse.
    EXPECT_EQ(tests.at(1)["RetestOf"].toInt(), fleet.yearly);
    EXPECT_EQ(tests.at(1)["Changes"]["Verdict"].toString(), QStringLiteral("worse"));
    EXPECT_TRUE(tests.at(2)["RetestOf"].isNull());
    EXPECT_TRUE(tests.at(2)["Changes"].isNull());
}

TEST_F(KovactlHistory, AMotorcyclesAxlesAndTheRussianParkingRatioDoNotFailByTheirDifference) {
    // One printout as a car and as a motorcycle, on 1500 kg: the front wheel 6000 N against
    // nothing (a motorcycle's brake lines keep one side only, so both its axles read 100 %), the
    // rear 2500 against 2450, the parking brake with a difference of a few per cent. Every ratio
    // passes except the weak parking brake's. A motorcycle's axles have no difference to judge;
    // the Russian parking ratio is a judgement of its own beside the parking difference's band.
    const auto printout = [](const char *kind, int parkLeft, int parkRight) {
        const auto pedalLine = [](int left, int right) {
            return QString::asprintf("%4d%3d%4d%5d\r\n", left, 0, 20, right).toLatin1();
        };
        return QByteArray("KM:   1234\r\n") + kind +
               "\r\n  GESAMTGEWICHT\r\n    1500 KG\r\n$00\r\n  L   M PED    R\r\n" +
               pedalLine(6000, 0) + "$01\r\n  L   M PED    R\r\n" + pedalLine(2500, 2450) +
               "$10\r\n  L   M    R\r\n" +
               QString::asprintf("%5d%4d %6d\r\n\r\n", parkLeft, 0, parkRight).toLatin1();
    };
    struct Case {
        const char *plate;
        const char *kind;
        int parkLeft, parkRight;
        const char *languageTable;
        const char *verdict;
        const char *front, *rear, *parking;
        const char *parkDecelBand; // empty in the CSV, null in the JSON
    };
    const QString ru = SourceDir() + QStringLiteral("/docs/languages-ru.tsv");
    const Case cases[] = {
        {"EU-CA 1", "P K W", 1300, 1250, "", "failed", "NotOk", "OK", "OK", ""},
        {"EU-MO 1", "MOTORCYCLE", 1300, 1250, "", "passed", "OK", "OK", "OK", ""},
        // The lane's type 4 is the truck category N2 of a Russian station: its axles are judged.
        {"RU-N2 1", "MOTORCYCLE", 1300, 1250, "ru", "failed", "NotOk", "OK", "OK", "OK"},
        // 1150 N on 1500 kg: 0.078, below 0.16; the difference of 5 % is OK (bounds 100).
        {"RU-CA 2", "P K W", 600, 550, "ru", "failed", "NotOk", "OK", "OK", "NotOk"},
    };
    {
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        for (const Case &c : cases)
            StoreHistoryTest(database, QLatin1String(c.plate), QDateTime({2026, 12, 1}, {10, 0}),
                             QStringLiteral("n"), printout(c.kind, c.parkLeft, c.parkRight));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plate);
        QStringList args;
        if (*c.languageTable)
            args << "--language-table" << ru;
        args << "history" << QLatin1String(c.plate);
        const KovactlRun csv = kovactl(args + QStringList{"--csv"});
        ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
        const QJsonArray records = ReadCsvRecords(dir.path(), csv.out);
        ASSERT_EQ(records.size(), 2);
        EXPECT_EQ(CsvField(records, 1, "Verdict"), QLatin1String(c.verdict));
        EXPECT_EQ(CsvField(records, 1, "FrontBand"), QLatin1String(c.front));
        EXPECT_EQ(CsvField(records, 1, "RearBand"), QLatin1String(c.rear));
        EXPECT_EQ(CsvField(records, 1, "ParkingBand"), QLatin1String(c.parking));
        EXPECT_EQ(CsvField(records, 1, "ParkDecelBand"), QLatin1String(c.parkDecelBand));
        // The new column comes after every column that scripts already read.
        const QJsonArray header = records.at(0).toArray();
        EXPECT_EQ(header.at(header.size() - 2).toString(), QStringLiteral("Error"));
        EXPECT_EQ(header.at(header.size() - 1).toString(), QStringLiteral("ParkDecelBand"));

        const KovactlRun json = kovactl(args + QStringList{"--json"});
        ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
        const QJsonObject test =
            QJsonDocument::fromJson(json.out).object()["Tests"].toArray().at(0).toObject();
        EXPECT_EQ(test["Verdict"].toString(), QLatin1String(c.verdict));
        EXPECT_EQ(test["Brakes"]["Front"]["Band"].toString(), QLatin1String(c.front));
        EXPECT_EQ(test["Brakes"]["Parking"]["Band"].toString(), QLatin1String(c.parking));
        if (*c.parkDecelBand)
            EXPECT_EQ(test["ParkDecelBand"].toString(), QLatin1String(c.parkDecelBand));
        else
            EXPECT_TRUE(test["ParkDecelBand"].isNull());
        EXPECT_EQ(test.keys().size(), 17) << "the earlier keys and ParkDecelBand";
    }
}

TEST_F(KovactlHistory, WrongUsageAndUnknownRegistrations) {
    struct Case {
        QStringList args;
        int exitCode;
        QByteArray out;
    } cases[] = {
        {{"history"}, 2, ""},
        {{"history", "  "}, 2, ""},
        {{"history", "A", "B"}, 2, ""},
        {{"history", "A", "--days", "x"}, 2, ""},
        {{"history", "A", "--xml"}, 2, ""},
        {{"history", "NOBODY"}, 0, ""},
        {{"history", "NOBODY", "--csv"}, 0, "Id,Kennzeichen,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const KovactlRun run = kovactl(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
        if (c.exitCode == 0) {
            EXPECT_LE(run.out.count('\n'), 1);
        }
    }
}

TEST_F(KovactlHistory, ListCsvOfBothListsReadsBack) {
    const KovactlRun unprocessed = kovactl({"list", "--csv"});
    ASSERT_EQ(unprocessed.exitCode, 0) << unprocessed.err.toStdString();
    const QJsonArray open = ReadCsvRecords(dir.path(), unprocessed.out);
    // Header and the four unprocessed tests, oldest first as the tab-separated list.
    ASSERT_EQ(open.size(), 5);
    EXPECT_EQ(open.at(0).toArray().size(), 8);
    EXPECT_EQ(CsvField(open, 4, "Id"), QString::number(fleet.retest));
    EXPECT_EQ(CsvField(open, 4, "AuftragsNr"), QStringLiteral("A-300, \"Nachtest\""));
    EXPECT_EQ(CsvField(open, 4, "Km"), QStringLiteral("123456"));
    EXPECT_EQ(CsvField(open, 2, "Id"), QString::number(fleet.longerPlate));
    EXPECT_EQ(CsvField(open, 2, "Km"), QStringLiteral("98765.5"));
    EXPECT_EQ(CsvField(open, 4, "Datum"), QStringLiteral("2026-11-25"));
    EXPECT_EQ(CsvField(open, 4, "Uhrzeit"), QStringLiteral("14:30:00"));
    EXPECT_EQ(unprocessed.out.count("\r\n"), 5);

    const KovactlRun archive = kovactl({"list", "--archive", "--csv"});
    ASSERT_EQ(archive.exitCode, 0) << archive.err.toStdString();
    const QJsonArray filed = ReadCsvRecords(dir.path(), archive.out);
    ASSERT_EQ(filed.size(), 3);
    EXPECT_EQ(CsvField(filed, 1, "Id"), QString::number(fleet.yearly));
    EXPECT_EQ(CsvField(filed, 2, "Id"), QString::number(fleet.failed));
    EXPECT_EQ(CsvField(filed, 2, "Name"), QStringLiteral("Muster"));
    // The tab-separated list stays as it was: no header, the comma kept in its field.
    const KovactlRun lines = kovactl({"list"});
    EXPECT_EQ(lines.out.count('\n'), 4);
    EXPECT_FALSE(lines.out.startsWith("Id"));
}

// Texts from the lane and the vehicle table that a spreadsheet would run as formulas reach every
// CSV output with a leading apostrophe, and as stored with --raw-csv; numbers keep their sign.
TEST_F(KovactlHistory, CsvCellsThatWouldRunAsFormulasAreNeutralised) {
    const QString plate = QStringLiteral("=cmd|' /C calc'!A0");
    const QString order = QStringLiteral("+1+cmd|' /C calc'!A0");
    const QString name = QStringLiteral("@SUM(A1:A9)");
    {
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        const QDateTime at(QDate(2026, 12, 1), QTime(9, 0));
        StoreHistoryTest(database, plate, at, QStringLiteral("n"), RealisticPrintData(), order, -5);
        StoreHistoryTest(database, plate, at.addSecs(60), QStringLiteral("j"), RealisticPrintData(),
                         order, -5);
        StoreVehicle(database, plate, name);
    }
    struct Case {
        QStringList args;
        const char *column;
        QString cell;
        QString raw;
    };
    const Case cases[] = {
        {{"list", "--csv"}, "Kennzeichen", "'" + plate, plate},
        {{"list", "--csv"}, "AuftragsNr", "'" + order, order},
        {{"list", "--csv"}, "Km", "-5", "-5"},
        {{"list", "--archive", "--csv"}, "Kennzeichen", "'" + plate, plate},
        {{"list", "--archive", "--csv"}, "Name", "'" + name, name},
        {{"history", plate, "--csv"}, "Kennzeichen", "'" + plate, plate},
        {{"history", plate, "--csv"}, "AuftragsNr", "'" + order, order},
    };
    for (const Case &c : cases) {
        const std::string what = c.args.join(' ').toStdString() + " " + c.column;
        for (const bool raw : {false, true}) {
            QStringList args = c.args;
            if (raw)
                args.replaceInStrings(QStringLiteral("--csv"), QStringLiteral("--raw-csv"));
            const KovactlRun run = kovactl(args);
            ASSERT_EQ(run.exitCode, 0) << what << ": " << run.err.toStdString();
            const QJsonArray records = ReadCsvRecords(dir.path(), run.out);
            ASSERT_GE(records.size(), 2) << what;
            // The hostile test is the last of the unprocessed list and of the archive, the newest
            // of the history.
            const int record = c.args.first() == QLatin1String("history") ? 1 : records.size() - 1;
            EXPECT_EQ(CsvField(records, record, QLatin1String(c.column)).toStdString(),
                      (raw ? c.raw : c.cell).toStdString())
                << what << (raw ? " raw" : "");
        }
    }
}
