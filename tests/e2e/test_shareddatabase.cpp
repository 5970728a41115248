// Two workstations on one database, as processes of their own: storing, loading the same new
// vehicle and the housekeeping at the same moment, a list that shows what the other one stored;
// kovactl list and migrate. Each case runs on SQLite and on PostgreSQL (skipped without a test
// server).
#include "lanestream.h"
#include "listfixture.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/testlists.h"
#include "testdatabase.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

// Holds one child process's result. The exit code is -1 when the process did not end normally, and
// both output streams are decoded as UTF-8.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Parameterized by a driver name, so each test below runs once for every value that TestDrivers()
// returns.
class SharedDatabaseTest : public testing::TestWithParam<std::string> {
protected:
    // Built from the parameter before SetUp runs; SetUp then asks it whether this driver has to be
    // skipped.
    TestDatabase testDb{GetParam()};
    QTemporaryDir dir;

    QString workDir() const { return dir.filePath(QStringLiteral("work")); }
    // This file lies under the folder that environment() gives child processes as XDG_CONFIG_HOME.
    QString configFile() const { return dir.filePath(QStringLiteral("config/kova/engine.conf")); }

    // The skip check comes first, so a skipped driver makes no folders and writes no alias.
    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        QDir().mkpath(workDir());
        // Writes the connection of this run's test database under the alias KovaAliasName into the
        // config file.
        testDb.writeAlias(configFile(), KovaAliasName);
    }

    // Starts from the caller's environment and overrides three entries. The offscreen platform
    // lets Qt start without a display, and the runtime folder points into the temporary folder.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        return env;
    }

    // Starts the program from BinDir() with the environment above. A failed start is only
    // EXPECTed, so the process is still returned and the test goes on.
    std::unique_ptr<QProcess> start(const QString &program, const QStringList &args) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->start(BinDir() + QLatin1Char('/') + program, args);
        EXPECT_TRUE(process->waitForStarted()) << program.toStdString();
        return process;
    }

    // Waits up to 120 s and ignores whether the wait succeeded. A crash or a kill counts as exit
    // code -1, and the output is read only after the wait.
    static RunResult finish(QProcess &process) {
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Runs kovactl to its end, always with this fixture's working folder in front of the given
    // arguments.
    RunResult kovactl(const QStringList &args) const {
        auto process = start(QStringLiteral("kovactl"),
                             QStringList{QStringLiteral("--workdir"), workDir()} + args);
        return finish(*process);
    }

    // Two workstations doing their work from the same moment on.
    std::vector<RunResult> twoWorkers(const QStringList &first, const QStringList &second) const {
        return workers({first, second});
    }

    // Workstations doing their work from the same moment on.
    std::vector<RunResult> workers(const std::vector<QStringList> &work) const {
        // One moment 1.5 s ahead is handed to every worker as --start-at. The workers are started
        // one after another, and the margin is there to cover that startup.
        const QString startAt = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList &args : work)
            processes.push_back(start(QStringLiteral("storeworker"),
                                      QStringList{QStringLiteral("--workdir"), workDir(),
                                                  QStringLiteral("--start-at"), startAt} +
                                          args));
        // Every worker is started before any is waited for, so waiting on them in order does not
        // run them one by one.
        std::vector<RunResult> results;
        for (auto &process : processes)
            results.push_back(finish(*process));
        return results;
    }

    // Writes one sync pattern, then count numbered tests, then one more sync frame. For example,
    // firstVehicle 101 with count 25 gives tests 101 to 125.
    QString writeStream(const QString &name, int firstVehicle, int count) const {
        QByteArray bytes = LaneStream().syncPattern().bytes();
        for (int n = firstVehicle; n < firstVehicle + count; ++n)
            bytes += NumberedTest(n).bytes();
        bytes += LaneStream().sync().bytes();
        const QString path = dir.filePath(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    // The SQL must name its result column n. The :k parameter is bound only for a non-null plate,
    // and the default QString{} is null, so no binding happens then.
    int64_t count(KovaDatabase &database, const QString &sql, const QString &kennzeichen = {}) {
        KovaQuery query(database);
        query.setSql(sql);
        if (!kennzeichen.isNull())
            query.bindValue(QStringLiteral(":k"), kennzeichen);
        query.open();
        return query.fieldInt(QStringLiteral("n"));
    }

    // Stores an unprocessed or filed test of the given day.
    static int32_t addTest(KovaTable &messungen, const QString &kennzeichen, const QDate &datum,
                           const QString &bearbeitet,
                           const QString &hu = QStringLiteral("06.2027")) {
        // The row gets a fixed time and order number. The Id read back after post() is the one the
        // database gave the new row.
        messungen.append();
        messungen.setField(QStringLiteral("Kennzeichen"), kennzeichen);
        messungen.setField(QStringLiteral("Datum"), datum);
        messungen.setField(QStringLiteral("Uhrzeit"), QTime(14, 5, 33));
        messungen.setField(QStringLiteral("AuftragsNr"), QStringLiteral("4711    "));
        messungen.setField(QStringLiteral("HU"), hu);
        messungen.setField(QStringLiteral("Bearbeitet"), bearbeitet);
        messungen.post();
        return messungen.fieldInt(QStringLiteral("Id"));
    }
};

// Each test name gets a suffix from DriverName, so the runs for the two drivers can be told apart.
INSTANTIATE_TEST_SUITE_P(Drivers, SharedDatabaseTest, testing::ValuesIn(TestDrivers()), DriverName);

// "stored <Id> <Kennzeichen>" lines of kovactl import.
std::vector<std::pair<int, QString>> StoredLines(const QString &out) {
    // Static, so it is compiled once. MultilineOption makes ^ and $ match at every line, so
    // "stored 12 T-3\nstored 13 T-4\n" yields (12, "T-3") and (13, "T-4").
    static const QRegularExpression line(QStringLiteral("^stored (\\d+) (.*)$"),
                                         QRegularExpression::MultilineOption);
    std::vector<std::pair<int, QString>> stored;
    for (auto it = line.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The second capture is the rest of the line, so the plate may contain spaces.
        stored.emplace_back(match.captured(1).toInt(), match.captured(2));
    }
    return stored;
}

TEST_P(SharedDatabaseTest, TwoWorkstationsStoringAtOnceGetDistinctIds) {
    constexpr int PerLane = 25;
    // The lanes hold tests 1 to 25 and 101 to 125, so no plate comes from both lanes.
    const QString lane1 = writeStream(QStringLiteral("lane1.bin"), 1, PerLane);
    const QString lane2 = writeStream(QStringLiteral("lane2.bin"), 101, PerLane);
    // Both imports are started before either is finished, so they store into the shared database
    // at the same time.
    std::vector<std::unique_ptr<QProcess>> imports;
    for (const QString &stream : {lane1, lane2})
        imports.push_back(start(QStringLiteral("kovactl"), {QStringLiteral("--workdir"), workDir(),
                                                            QStringLiteral("import"), stream}));
    std::set<int> ids;
    std::vector<std::pair<int, QString>> all;
    for (auto &import : imports) {
        const RunResult result = finish(*import);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const auto stored = StoredLines(result.out);
        EXPECT_EQ(int(stored.size()), PerLane) << result.out.toStdString();
        for (const auto &row : stored) {
            ids.insert(row.first);
            all.push_back(row);
        }
    }
    // The set drops duplicates, so 50 entries from two lists of 25 means no Id appears twice.
    EXPECT_EQ(int(ids.size()), 2 * PerLane); // no Id handed out twice

    // Every announced Id holds the test that was announced with it.
    std::unique_ptr<KovaDatabase> database = testDb.open();
    KovaTable messungen(*database, MessungenTable());
    messungen.open();
    // Checks that each Id reported on standard output points at the row with the same plate.
    for (const auto &[id, kennzeichen] : all) {
        ASSERT_TRUE(messungen.findKey(id)) << id;
        EXPECT_EQ(messungen.fieldText(QStringLiteral("Kennzeichen")), kennzeichen) << id;
    }
    // The count rules out rows that were stored but never reported.
    EXPECT_EQ(count(*database, QStringLiteral("SELECT COUNT(*) AS n FROM Messungen")), 2 * PerLane);
}

// Six workers run "open" against the same fresh database at the same moment.
TEST_P(SharedDatabaseTest, WorkstationsOpeningANewDatabaseAtTheSameMomentAllOpenIt) {
    // Each finds the new database lacking its tables; each must end with them made once.
    const std::vector<RunResult> results =
        workers(std::vector<QStringList>(6, QStringList{QStringLiteral("open")}));
    for (const RunResult &result : results) {
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, QStringLiteral("opened\n"));
    }
    std::unique_ptr<KovaDatabase> database = testDb.open();
    // No worker stored a row, so both tables must exist and be empty.
    EXPECT_EQ(count(*database, QStringLiteral("SELECT COUNT(*) AS n FROM Messungen")), 0);
    EXPECT_EQ(count(*database, QStringLiteral("SELECT COUNT(*) AS n FROM Journal")), 0);
    // The started journal verifies: its take-over happened once, on an empty database.
    const RunResult verify = kovactl({QStringLiteral("verify")});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString() << verify.err.toStdString();
}

// Makes 30 unprocessed tests. Each HU month comes from n % 12 + 1 with two digits: n = 1 gives
// "02.2027" and n = 12 gives "01.2027".
TEST_P(SharedDatabaseTest, TwoWorkstationsLoadingTheSameNewVehicleMakeOneRow) {
    constexpr int Vehicles = 30;
    QStringList ids;
    {
        std::unique_ptr<KovaDatabase> database = testDb.open();
        KovaTable messungen(*database, MessungenTable());
        messungen.open();
        for (int n = 1; n <= Vehicles; ++n)
            ids << QString::number(
                addTest(messungen, QStringLiteral("NEW-%1").arg(n), QDate(2026, 12, 15),
                        QStringLiteral("n"),
                        QStringLiteral("%1.2027").arg(n % 12 + 1, 2, 10, QLatin1Char('0'))));
    }
    const QStringList load = QStringList{QStringLiteral("load")} + ids;
    // Both workers load the same list of Ids, and each must report all 30 as loaded.
    for (const RunResult &result : twoWorkers(load, load)) {
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out.count(QStringLiteral("loaded ")), Vehicles)
            << result.out.toStdString();
    }
    std::unique_ptr<KovaDatabase> database = testDb.open();
    // 30 Kfz rows for 30 plates means that neither worker's load added a second row for a plate.
    EXPECT_EQ(count(*database, QStringLiteral("SELECT COUNT(*) AS n FROM Kfz")), Vehicles);
    KovaTable kfz(*database, KfzTable());
    kfz.open();
    for (int n = 1; n <= Vehicles; ++n) {
        ASSERT_TRUE(kfz.findKey(QStringLiteral("NEW-%1").arg(n))) << n;
        // The vehicle's TueV must equal the HU of the test it was loaded from.
        EXPECT_EQ(kfz.fieldText(QStringLiteral("TueV")),
                  QStringLiteral("%1.2027").arg(n % 12 + 1, 2, 10, QLatin1Char('0')));
    }
}

TEST_P(SharedDatabaseTest, HousekeepingOnTwoMachinesAtOnceDeletesTheStaleUnprocessedTests) {
    // The cut-off day itself counts as fresh; only days before it can be deleted.
    const QDate cutOff(2026, 12, 10);
    std::set<int> kept;
    int stale = 0;
    {
        std::unique_ptr<KovaDatabase> database = testDb.open();
        KovaTable messungen(*database, MessungenTable());
        messungen.open();
        struct Case {
            int daysBeforeCutOff; // negative: after the cut-off
            const char *bearbeitet;
            bool deleted;
        };
        // addDays(-daysBeforeCutOff) turns 1 into 2026-12-09 and -2 into 2026-12-12. Only
        // unprocessed tests dated before the cut-off are stale, so 10 rounds store 20 stale tests
        // and 40 kept ones.
        const Case cases[] = {{1, "n", true},   {30, "n", true},  {0, "n", false},
                              {-2, "n", false}, {30, "j", false}, {1, "j", false}};
        for (int round = 0; round < 10; ++round)
            for (const Case &c : cases) {
                const int id =
                    addTest(messungen, QStringLiteral("HK-%1").arg(round),
                            cutOff.addDays(-c.daysBeforeCutOff), QString::fromLatin1(c.bearbeitet));
                if (c.deleted)
                    ++stale;
                else
                    kept.insert(id);
            }
    }
    const QStringList housekeeping{QStringLiteral("housekeeping"), cutOff.toString(Qt::ISODate)};
    int deleted = 0;
    // Both machines are given the same cut-off and start at the same moment.
    for (const RunResult &result : twoWorkers(housekeeping, housekeeping)) {
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith(QStringLiteral("deleted "))) << result.out.toStdString();
        // mid(8) skips "deleted ", so "deleted 11\n" adds 11.
        deleted += result.out.mid(8).trimmed().toInt();
    }
    EXPECT_EQ(deleted, stale); // each stale test deleted once, by one of the two

    std::unique_ptr<KovaDatabase> database = testDb.open();
    KovaTable messungen(*database, MessungenTable());
    messungen.open();
    std::set<int> left;
    // The loop also stops on isEmpty(), so no Id is read from an empty table.
    for (messungen.first(); !messungen.eof() && !messungen.isEmpty(); messungen.next())
        left.insert(messungen.fieldInt(QStringLiteral("Id")));
    // Set equality shows that no kept test was deleted and no stale one is left.
    EXPECT_EQ(left, kept);
}

// The unprocessed list of one workstation, open all the while, shows the tests another one
// stored as soon as it moves; kovactl list on the other one shows this one's.
TEST_P(SharedDatabaseTest, ListShowsTestsStoredByTheOtherWorkstation) {
    std::unique_ptr<KovaDatabase> database = testDb.open();
    // This filtered table is opened before the import and stays open throughout, standing in for
    // the first workstation's list.
    KovaTable taMessungen(*database, MessungenTable());
    taMessungen.setFilter(UnprocessedFilter);
    taMessungen.setFiltered(true);
    taMessungen.open();
    const int own =
        addTest(taMessungen, QStringLiteral("OWN-1"), QDate(2026, 12, 15), QStringLiteral("n"));

    // The stream holds tests 7 and 8, so the last stored plate is T-8.
    const RunResult import =
        kovactl({QStringLiteral("import"), writeStream(QStringLiteral("lane.bin"), 7, 2)});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    const auto stored = StoredLines(import.out);
    ASSERT_EQ(stored.size(), 2u);

    // The same open table, only moved, must now reach the row stored by the other process.
    taMessungen.last();
    EXPECT_EQ(taMessungen.fieldInt(QStringLiteral("Id")), stored.back().first);
    EXPECT_EQ(taMessungen.fieldText(QStringLiteral("Kennzeichen")), QStringLiteral("T-8"));
    std::vector<int> listed;
    for (taMessungen.first(); !taMessungen.eof(); taMessungen.next())
        listed.push_back(taMessungen.fieldInt(QStringLiteral("Id")));
    // Expects this workstation's own test first, then the two imported ones in the order they were
    // stored.
    EXPECT_EQ(listed, (std::vector<int>{own, stored[0].first, stored[1].first}));

    const RunResult list = kovactl({QStringLiteral("list")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // Each list line begins with Id, plate, date and time, separated by tabs.
    EXPECT_TRUE(list.out.startsWith(QStringLiteral("%1\tOWN-1\t2026-12-15\t14:05:33\t").arg(own)))
        << list.out.toStdString();
}

TEST_P(SharedDatabaseTest, ListShowsUnprocessedTestsAndTheArchive) {
    {
        // The rows are stored and the database is closed at the end of this scope, before any
        // kovactl runs.
        std::unique_ptr<KovaDatabase> database = testDb.open();
        StoreListRows(*database);
    }
    for (const ListCase &c : ListRowsCases()) {
        const RunResult result = kovactl(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.expected) << c.args.join(' ').toStdString();
    }
}

// A station's local tests copied into the database of the alias "shared": every row with its Id,
// every blob byte; new tests continue after the copied Ids. A second run refuses to copy again.
TEST_P(SharedDatabaseTest, MigrateCopiesEveryTableAndChecksIt) {
    // kovadb is the station's local database; "shared" is the test database.
    {
        // Removes the KovaAliasName alias from the config and writes the test database's alias as
        // "shared" instead.
        EngineConfig config = EngineConfig::Load(configFile());
        config.DeleteAlias(KovaAliasName);
        config.Save(configFile());
    }
    testDb.writeAlias(configFile(), QStringLiteral("shared"));
    // 256 bytes holding every value from 0 to 255, so each blob carries every byte value.
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    struct Source {
        int32_t id;
        QByteArray druckdaten;
    };
    std::vector<Source> sources;
    {
        KovaDatabase local(workDir() + QStringLiteral("/kovadb"));
        KovaTable messungen(local, MessungenTable());
        KovaTable kfz(local, KfzTable());
        KovaTable mitarbeiter(local, MitarbeiterTable());
        messungen.open();
        kfz.open();
        mitarbeiter.open();
        for (int n = 0; n < 6; ++n) {
            // n * 50 copies plus the digit: n = 0 gives 1 byte and n = 5 gives 64001 bytes.
            // Grafikdaten takes the first n of them.
            const QByteArray blob = everyByte.repeated(n * 50) + QByteArray::number(n);
            messungen.append();
            messungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-%1").arg(n));
            messungen.setField(QStringLiteral("Datum"), QDate(2026, 12, 1 + n));
            messungen.setField(QStringLiteral("Uhrzeit"), QTime(8, n, 59));
            // Km stays null for even n and is 1000.25 * n for odd n, so n = 3 gives 3000.75.
            messungen.setField(QStringLiteral("Km"), n % 2 ? QVariant(1000.25 * n) : QVariant());
            // n = 0 and n = 3 stay unprocessed, and the other four are filed.
            messungen.setField(QStringLiteral("Bearbeitet"),
                               n % 3 ? QStringLiteral("j") : QStringLiteral("n"));
            messungen.setField(QStringLiteral("Druckdaten"), blob);
            messungen.setField(QStringLiteral("Grafikdaten"), blob.left(n));
            messungen.post();
            sources.push_back({messungen.fieldInt(QStringLiteral("Id")), blob});
        }
        // Removes the third of the six rows, leaving the five that the migrate output must report.
        ASSERT_TRUE(messungen.findKey(sources[2].id));
        messungen.deleteRow(); // a gap in the Ids stays a gap
        sources.erase(sources.begin() + 2);
        kfz.append();
        kfz.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-1"));
        kfz.setField(QStringLiteral("Name"), QStringLiteral("Müller"));
        kfz.setField(QStringLiteral("Km"), 4711);
        kfz.post();
        mitarbeiter.append();
        mitarbeiter.setField(QStringLiteral("Text"), QStringLiteral("Prüfer: Weiß"));
        mitarbeiter.post();
    }

    const RunResult migrate =
        kovactl({QStringLiteral("migrate"), QStringLiteral("--to"), QStringLiteral("shared")});
    ASSERT_EQ(migrate.exitCode, 0) << migrate.err.toStdString();
    EXPECT_TRUE(migrate.out.startsWith(QStringLiteral("copied Messungen 5 rows, ")))
        << migrate.out.toStdString();
    // Kfz has no blob here, so its copied blob bytes are 0.
    EXPECT_TRUE(migrate.out.contains(QStringLiteral("copied Kfz 1 rows, 0 blob bytes, checked\n")));
    EXPECT_TRUE(migrate.out.contains(QStringLiteral("copied Mitarbeiter 1 rows")));

    std::unique_ptr<KovaDatabase> shared = testDb.open();
    KovaTable messungen(*shared, MessungenTable());
    messungen.open();
    for (const Source &source : sources) {
        ASSERT_TRUE(messungen.findKey(source.id)) << source.id;
        EXPECT_EQ(messungen.fieldBytes(QStringLiteral("Druckdaten")), source.druckdaten);
    }
    // The new Id must continue from the highest copied Id, which belongs to the row made with n =
    // 5.
    const int32_t next =
        addTest(messungen, QStringLiteral("AFTER"), QDate(2026, 12, 15), QStringLiteral("n"));
    EXPECT_EQ(next, sources.back().id + 1);
    KovaTable kfz(*shared, KfzTable());
    kfz.open();
    ASSERT_TRUE(kfz.findKey(QStringLiteral("M-1")));
    EXPECT_EQ(kfz.fieldText(QStringLiteral("Name")), QStringLiteral("Müller"));
    EXPECT_EQ(kfz.fieldInt(QStringLiteral("Km")), 4711);

    struct Refusal {
        QStringList args;
        const char *text;
    };
    // In order: a second copy into the same target, an alias that does not exist, and the local
    // database as its own target.
    const Refusal refusals[] = {
        {{QStringLiteral("migrate"), QStringLiteral("--to"), QStringLiteral("shared")},
         "already holds"},
        {{QStringLiteral("migrate"), QStringLiteral("--to"), QStringLiteral("nowhere")},
         "Alias nowhere not found"},
        {{QStringLiteral("migrate"), QStringLiteral("--to"), QStringLiteral("kovadb")},
         "cannot be copied into itself"},
    };
    for (const Refusal &refusal : refusals) {
        const RunResult result = kovactl(refusal.args);
        // Every refusal must exit with 1 and put a kovactl message on standard error.
        EXPECT_EQ(result.exitCode, 1) << refusal.text;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("kovactl: ")));
        EXPECT_TRUE(result.err.contains(QLatin1String(refusal.text))) << result.err.toStdString();
    }
}

TEST_P(SharedDatabaseTest, TwoWorkstationsStoringAtOnceFormOneIntactJournal) {
    constexpr int PerLane = 20;
    std::vector<std::unique_ptr<QProcess>> imports;
    // Two lanes of 20 tests, numbered 1 to 20 and 101 to 120, are imported at the same time.
    for (const int first : {1, 101})
        imports.push_back(
            start(QStringLiteral("kovactl"),
                  {QStringLiteral("--workdir"), workDir(), QStringLiteral("import"),
                   writeStream(QStringLiteral("lane%1.bin").arg(first), first, PerLane)}));
    for (auto &import : imports) {
        const RunResult result = finish(*import);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    const RunResult verify = kovactl({QStringLiteral("verify")});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString() << verify.err.toStdString();
    // %1 is filled in both places with 40, so verify must count 40 journal entries and 40 rows.
    EXPECT_TRUE(verify.out.startsWith(
        QStringLiteral("journal intact: %1 journal entries, %1 rows").arg(2 * PerLane)))
        << verify.out.toStdString();
    // One entry per stored test, numbered without a gap, in the order of the Ids' commits.
    const RunResult journal = kovactl({QStringLiteral("journal")});
    const QStringList lines = journal.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 * PerLane);
    // Entry i + 1 must begin line i, followed by a tab, so the numbers run 1 to 40 without a gap.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + QStringLiteral("\t")))
            << lines[i].toStdString();
}

} // namespace
