// kovactl stats as scripts and spreadsheets use it: run as a process on a real database, its CSV
// read back by Python's csv module, its JSON parsed, its wrong usage refused.
#include "csvrecords.h"
#include "historyfixture.h"
#include "programrun.h"
#include "statsfixture.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory and database, and kovactl is pointed at it through
// --workdir.
class KovactlStats : public testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        // The database object goes out of scope at the end of SetUp, before any kovactl process
        // opens the same file.
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        StoreStation(database);
        // In June a vehicle whose make a spreadsheet would take for a formula.
        StoreHistoryTest(database, QStringLiteral("G 7"), StatsAt(6, 1, 9), QStringLiteral("n"),
                         RealisticPrintData());
        KovaTable kfz(database, KfzTable());
        kfz.open();
        kfz.append();
        kfz.setField(QStringLiteral("Kennzeichen"), QStringLiteral("G 7"));
        // The leading "=" is what a spreadsheet would take for a formula, and the comma forces the
        // field to be quoted in CSV.
        kfz.setField(QStringLiteral("Fabrikat"), QStringLiteral("=Lada,Niva"));
        kfz.post();
    }

    // The caller's arguments follow the working directory, so "stats" always comes after
    // --workdir.
    ProgramRun kovactl(const QStringList &args) {
        return RunProgram(QStringLiteral("kovactl"), QStringList{"--workdir", dir.path()} + args);
    }
};

} // namespace

TEST_F(KovactlStats, WeeksOfMarchAsCsvWithTheirTotal) {
    const ProgramRun run =
        kovactl({"stats", "--from", "2026-03-01", "--to", "31.03.2026", "--by", "week", "--csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tests were never judged: kovactl says that it judges them first.
    EXPECT_TRUE(run.err.contains("judging 11 tests")) << run.err.toStdString();
    // Record 0 is the header, so the groups start at record 1.
    const QJsonArray records = ReadCsvRecords(dir.path(), run.out);
    // The header, six weeks, the total.
    ASSERT_EQ(records.size(), 8);
    // Exactly 8 CRLF endings: every record, the last included, ends in \r\n, and no field carries
    // a line break.
    EXPECT_EQ(run.out.count("\r\n"), 8);
    // Values are compared as text, so the decimals are checked too. W14's two re-tests after 21
    // and 30 days average 25.5; the total's 10+0+21+30 = 61 over 4 re-tests gives 15.25. W09 is 1
    // March alone.
    struct Row {
        int record;
        const char *group, *first, *last, *tests, *failed, *frontDiff, *retests, *days;
    } rows[] = {
        {1, "2026-W09", "2026-03-01", "2026-03-01", "0", "0", "0", "0", "0"},
        {2, "2026-W10", "2026-03-02", "2026-03-08", "3", "1", "1", "2", "5"},
        {6, "2026-W14", "2026-03-30", "2026-03-31", "2", "1", "1", "2", "25.5"},
        {7, "Total", "2026-03-01", "2026-03-31", "8", "4", "3", "4", "15.25"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.group);
        EXPECT_EQ(CsvField(records, row.record, "Group"), QLatin1String(row.group));
        EXPECT_EQ(CsvField(records, row.record, "First"), QLatin1String(row.first));
        EXPECT_EQ(CsvField(records, row.record, "Last"), QLatin1String(row.last));
        EXPECT_EQ(CsvField(records, row.record, "Tests"), QLatin1String(row.tests));
        EXPECT_EQ(CsvField(records, row.record, "Failed"), QLatin1String(row.failed));
        EXPECT_EQ(CsvField(records, row.record, "FailedFrontDiff"), QLatin1String(row.frontDiff));
        EXPECT_EQ(CsvField(records, row.record, "Retests"), QLatin1String(row.retests));
        EXPECT_EQ(CsvField(records, row.record, "AverageRetestDays"), QLatin1String(row.days));
    }
    EXPECT_EQ(CsvField(records, 7, "NotJudged"), QStringLiteral("2"));
    EXPECT_EQ(CsvField(records, 7, "FailedServiceDecel"), QStringLiteral("1"));
    // Counted again, nothing is left to judge.
    const ProgramRun again = kovactl({"stats", "--from", "2026-03-01", "--to", "2026-03-31"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    // Tab-separated: header, March, total.
    const QList<QByteArray> lines = again.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    // After the group and its first and last day come 8, 2, 4, 2: March's tests, passed, failed
    // and not judged.
    EXPECT_TRUE(lines[1].startsWith("2026-03\t2026-03-01\t2026-03-31\t8\t2\t4\t2\t"));
}

TEST_F(KovactlStats, JsonHasTheTopMakesAndTheRetestDays) {
    const ProgramRun run =
        kovactl({"stats", "--from", "2026-03-01", "--to", "2026-03-31", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["By"].toString(), QStringLiteral("month"));
    // A fresh directory per test means the 11 tests are judged again in this run.
    EXPECT_EQ(json["JudgedAgain"].toInt(), 11);
    const QJsonObject total = json["Total"].toObject();
    EXPECT_EQ(total["Tests"].toInt(), 8);
    EXPECT_EQ(total["FailedBy"].toObject()["ParkDecel"].toInt(), 1);
    // 4 failed out of the 6 judged tests (8 minus 2 not judged) gives 4/6.
    EXPECT_DOUBLE_EQ(total["FailureRate"].toDouble(), 4.0 / 6);
    const QJsonArray makes = json["TopMakes"].toArray();
    ASSERT_EQ(makes.size(), 4);
    EXPECT_EQ(makes[0].toObject()["Make"].toString(), QStringLiteral("Opel"));
    EXPECT_EQ(makes[1].toObject()["Counts"].toObject()["Tests"].toInt(), 3);
    const QJsonArray days = json["RetestsByDays"].toArray();
    // There is one entry per day since the earlier test, 0 to 30. The ones at 0, 10, 21 and 30 are
    // the four re-tests.
    ASSERT_EQ(days.size(), 31);
    for (const int d : {0, 10, 21, 30})
        EXPECT_EQ(days[d].toInt(), 1) << d;
    EXPECT_EQ(days[1].toInt(), 0);
}

TEST_F(KovactlStats, MakesAsCsvAreSafeForASpreadsheet) {
    const ProgramRun run =
        kovactl({"stats", "--from", "2026-06-01", "--to", "2026-06-30", "--by", "make", "--csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray records = ReadCsvRecords(dir.path(), run.out);
    ASSERT_EQ(records.size(), 3);
    // A leading apostrophe makes a spreadsheet show the make as text, and the comma stays inside
    // the one field. "First" is empty because a make group has no date span.
    EXPECT_EQ(CsvField(records, 1, "Group"), QStringLiteral("'=Lada,Niva"));
    EXPECT_EQ(CsvField(records, 1, "Passed"), QStringLiteral("1"));
    EXPECT_EQ(CsvField(records, 1, "First"), QString());
}

// Every bad usage must exit with code 2, name the problem on stderr and write nothing to stdout.
// 30 February is no date.
TEST_F(KovactlStats, WrongUsageIsRefused) {
    const struct {
        QStringList args;
        const char *says;
    } cases[] = {
        {{"--by", "year"}, "--by takes day, week, month or make"},
        {{"--from", "2026-02-30"}, "--from takes a date"},
        {{"--from", "2026-03-02", "--to", "2026-03-01"}, "--to lies before --from"},
        {{"--to"}, "--to takes a value"},
        {{"March"}, "unexpected argument March"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        const ProgramRun run = kovactl(QStringList{"stats"} + c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}
