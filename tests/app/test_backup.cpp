// A station into one backup file and back: taken while kovactl stores a stream of tests into the
// station, restored into an empty station that passes the integrity check and holds every test
// stored before the backup began; the station's files along; archives that would write outside
// the station, damaged ones and non-empty targets refused with nothing written.
#include "app/stationbackup.h"
#include "base/error.h"
#include "programrun.h"
#include "pty.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

// Each test works in its own temporary folder: source is made empty in SetUp, while target stays
// absent until a restore or a case makes it, and the archive and engine.conf are only paths until
// a test writes them.
class StationBackup : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test before its body when the temporary folder could not be
        // made.
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(source());
    }
    QString source() const { return dir.filePath(QStringLiteral("source")); }
    QString target() const { return dir.filePath(QStringLiteral("target")); }
    QString archive() const { return dir.filePath(QStringLiteral("station.kovabackup")); }
    // No engine configuration: the alias kovadb is .\kovadb in each station.
    QString config() const { return dir.filePath(QStringLiteral("engine.conf")); }
    static QString databaseOf(const QString &station) {
        return station + QStringLiteral("/kovadb/kovadb.sqlite");
    }

    // The realistic test as the lane sends it, count times over.
    QString stream(int count) const {
        // lanesim writes one test built from the two fixture texts; repeating its output count
        // times gives a stream of count tests in one file.
        const ProgramRun made =
            RunProgram(QStringLiteral("lanesim"),
                       {QStringLiteral("--make-stream"),
                        SourceDir() + QStringLiteral("/tests/fixtures/realistic-printdata.txt"),
                        SourceDir() + QStringLiteral("/tests/fixtures/realistic-curvedata.txt")});
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        const QString path = dir.filePath(QStringLiteral("tests.stream"));
        WriteFileBytes(path, made.out.repeated(count));
        return path;
    }

    // Id -> the stored texts of every test in the database file, read on a connection that waits
    // for a writer's commit to end.
    static QMap<qint64, QByteArray> Tests(const QString &file) {
        QMap<qint64, QByteArray> tests;
        // A unique connection name keeps calls apart in Qt's connection registry; the inner scope
        // destroys db and the query before removeDatabase, which Qt expects.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // The busy timeout of 30000 ms makes the read wait out the import's commits instead of
            // failing as busy.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
            EXPECT_TRUE(db.open());
            QSqlQuery rows(db);
            EXPECT_TRUE(rows.exec(
                QStringLiteral("SELECT Id, Kennzeichen, Druckdaten, Grafikdaten FROM Messungen")))
                << rows.lastError().text().toStdString();
            // Plate, print data and curve data joined with '|', so one comparison covers all
            // three.
            while (rows.next())
                tests.insert(rows.value(0).toLongLong(), rows.value(1).toByteArray() + '|' +
                                                             rows.value(2).toByteArray() + '|' +
                                                             rows.value(3).toByteArray());
        }
        QSqlDatabase::removeDatabase(name);
        return tests;
    }

    // Tests stored so far; 0 while the database or its tables are not there yet.
    static int StoredCount(const QString &file) {
        // Checked first because opening a missing SQLite file would create an empty one; until the
        // import makes it the count is 0.
        if (!QFileInfo::exists(file))
            return 0;
        const QString name = QUuid::createUuid().toString();
        int count = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
            QSqlQuery query(db);
            // A failed open or a missing Messungen table leaves the count at 0, so polling simply
            // keeps waiting.
            if (db.open() && query.exec(QStringLiteral("SELECT COUNT(*) FROM Messungen")) &&
                query.next())
                count = query.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(name);
        return count;
    }

    // A backup of the source with its station files replaced by these.
    void doctor(const QList<QPair<QString, QByteArray>> &members) {
        // The archive is opened as a SQLite database; every row of KovaStationFiles is dropped and
        // the given path and data pairs are put in their place.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(archive());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM KovaStationFiles")));
            for (const auto &[path, data] : members) {
                ASSERT_TRUE(query.prepare(
                    QStringLiteral("INSERT INTO KovaStationFiles (Path, Data) VALUES (?, ?)")));
                query.bindValue(0, path);
                query.bindValue(1, data);
                ASSERT_TRUE(query.exec());
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir dir;
};

TEST_F(StationBackup, ABackupTakenWhileTestsArriveRestoresEveryTestStoredBeforeIt) {
    // kovactl import receives on a real pseudo-terminal into which the lane sends a test every
    // few milliseconds, so tests are stored while the backup runs.
    const QByteArray oneTest = ReadFileBytes(stream(1));
    PseudoTerminal line;
    ASSERT_TRUE(line.isOpen());
    // 150 tests, 15 ms apart, keep the lane sending for at least about two seconds, so the backup
    // overlaps it.
    constexpr int LaneTests = 150;
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // kovactl's configuration and runtime folders point into the temporary folder, away from the
    // user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    import.setProcessEnvironment(env);
    import.start(BinDir() + QStringLiteral("/kovactl"),
                 {QStringLiteral("--workdir"), source(), QStringLiteral("import"), line.slavePath(),
                  QStringLiteral("--tests"), QString::number(LaneTests),
                  QStringLiteral("--idle-ms"), QStringLiteral("20000")});
    ASSERT_TRUE(import.waitForStarted());
    // Starts true and stays true only while every write succeeds.
    std::atomic<bool> sent{true};
    std::thread lane([&] {
        for (int i = 0; i < LaneTests; ++i) {
            sent = sent && line.write(oneTest);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    // Some tests are in before the backup begins; the rest keep arriving during it.
    const bool started = WaitFor([&] { return StoredCount(databaseOf(source())) >= 20; }, 60000);
    if (!started) {
        // The lane thread is joined before FAIL returns, since destroying a joinable std::thread
        // ends the program.
        lane.join();
        FAIL() << "no tests arrived: " << import.readAllStandardError().toStdString();
    }
    const QMap<qint64, QByteArray> before = Tests(databaseOf(source()));
    std::optional<StationBackupResult> taken;
    try {
        // A backup error becomes a failure here rather than an early return, so the lane and the
        // import are still joined and waited for before ASSERT_TRUE(taken).
        taken = BackupStation(source(), config(), archive());
    } catch (const KovaError &error) {
        ADD_FAILURE() << error.text().toStdString();
    }
    lane.join();
    ASSERT_TRUE(import.waitForFinished(120000));
    EXPECT_TRUE(sent);
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    ASSERT_TRUE(taken);
    const StationBackupResult &backup = *taken;
    // The two counts go into the test report as properties.
    RecordProperty("TestsBeforeBackup", int(before.size()));
    RecordProperty("TestsInBackup", int(backup.tests));

    const StationRestoreResult restored = RestoreStation(archive(), target(), config());
    // Every table comes back: the tests, the vehicles, the employee lines, the deleted tests.
    ASSERT_EQ(restored.tables.size(), 4u);
    EXPECT_EQ(restored.tables[0].name, QStringLiteral("Messungen"));
    EXPECT_EQ(restored.tables[0].rows, backup.tests);

    RawSqlite check(databaseOf(target()));
    // SQLite's integrity check answers the single row "ok" when the file is sound.
    EXPECT_EQ(check.value(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    const QMap<qint64, QByteArray> after = Tests(databaseOf(target()));
    EXPECT_GE(after.size(), before.size());
    EXPECT_EQ(after.size(), backup.tests);
    // Every test stored before the backup began comes back unchanged under its Id.
    for (auto test = before.begin(); test != before.end(); ++test)
        EXPECT_EQ(after.value(test.key()), test.value()) << "test " << test.key();
    // Whatever the backup holds beyond those is a whole test as the source has it.
    const QMap<qint64, QByteArray> finished = Tests(databaseOf(source()));
    // Tests beyond the snapshot were stored while the backup ran; each must equal the source's
    // final row, so none was caught half written.
    for (auto test = after.begin(); test != after.end(); ++test)
        EXPECT_EQ(finished.value(test.key()), test.value()) << "test " << test.key();
    // The restore leaves no working folder behind.
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/.restore")));
}

TEST_F(StationBackup, TheStationsFilesGoAlongAndComeBackAsTheyWere) {
    const QByteArray settings(
        "\x01\0\0\0\x02\0\0\0\x01\0\0\0\x03\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\0\0"
        "\x04\0\0\0",
        32);
    WriteFileBytes(source() + QStringLiteral("/KOVA_Assistant.ini"), settings);
    WriteFileBytes(source() + QStringLiteral("/Params.ini"), QByteArray(7968, 'A'));
    WriteFileBytes(source() + QStringLiteral("/languages.tsv"), "row\tGerman\tEnglish\tFrench\n");
    QDir().mkpath(source() + QStringLiteral("/ports"));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/ttyUSB0"), source() + QStringLiteral("/ports/COM1")));
    WriteFileBytes(source() + QStringLiteral("/ports/COM2"), "/dev/ttyS7\n");
    WriteFileBytes(source() + QStringLiteral("/unrelated.txt"), "not a station file");

    const StationBackupResult backup = BackupStation(source(), config(), archive());
    // Exactly the station's own files in this order; unrelated.txt and the database are not
    // members.
    EXPECT_EQ(backup.members, (QStringList{"KOVA_Assistant.ini", "Params.ini", "languages.tsv",
                                           "ports/COM1", "ports/COM2"}));
    const StationRestoreResult restored = RestoreStation(archive(), target(), config());
    EXPECT_EQ(restored.members, backup.members);
    for (const char *name : {"KOVA_Assistant.ini", "Params.ini", "languages.tsv", "ports/COM2"})
        EXPECT_EQ(ReadFileBytes(target() + '/' + name), ReadFileBytes(source() + '/' + name))
            << name;
    // The link comes back as a port entry holding its target, which names the same device.
    EXPECT_EQ(ReadFileBytes(target() + QStringLiteral("/ports/COM1")), "/dev/ttyUSB0\n");
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/unrelated.txt")));
}

TEST_F(StationBackup, OnlyTheStationsOwnFilesMayBeRestored) {
    struct Case {
        const char *path;
        bool allowed;
    };
    // Names are matched exactly and case by case (params.ini is refused); ports allows one level
    // with no hidden names or backslashes, and the database, paths leaving the station and the
    // empty name are refused.
    const Case cases[] = {{"KOVA_Assistant.ini", true},
                          {"Params.ini", true},
                          {"languages.tsv", true},
                          {"ports/COM1", true},
                          {"ports/lane-2.dev", true},
                          {"../outside", false},
                          {"/etc/passwd", false},
                          {"ports/../../outside", false},
                          {"ports/.hidden", false},
                          {"ports/a/b", false},
                          {"kovadb/kovadb.sqlite", false},
                          {"ports\\COM1", false},
                          {"", false},
                          {"params.ini", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsStationMemberPath(QString::fromLatin1(c.path)), c.allowed) << c.path;
}

TEST_F(StationBackup, AFaultyArchiveOrABusyTargetIsRefusedAndNothingIsWritten) {
    // The archive has to exist before the loop's first BackupStation writes over it.
    BackupStation(source(), config(), archive());
    const QString outside = dir.filePath(QStringLiteral("outside"));
    struct Case {
        const char *what;
        std::function<void()> prepare;
        const char *error;
    };
    const Case cases[] = {
        {"a path out of the station",
         [&] {
             doctor({{QStringLiteral("../outside"), "escaped"}});
         },
         "not a station file"},
        {"an absolute path",
         [&] {
             doctor({{outside, "escaped"}});
         },
         "not a station file"},
        {"not a backup", [&] { WriteFileBytes(archive(), "just some text, not a database"); },
         "is not a KOVA station backup"},
        {"a torn backup",
         [&] {
             BackupStation(source(), config(), archive());
             QFile file(archive());
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         "is not a KOVA station backup"},
        {"a target that is not empty",
         [&] {
             BackupStation(source(), config(), archive());
             QDir().mkpath(target());
             WriteFileBytes(target() + QStringLiteral("/KOVA_Assistant.ini"), QByteArray(32, 0));
         },
         "is not empty"},
    };
    for (const Case &c : cases) {
        // Each case starts without a target folder unless its prepare step makes one.
        QDir(target()).removeRecursively();
        BackupStation(source(), config(), archive());
        c.prepare();
        const QStringList targetBefore =
            QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            RestoreStation(archive(), target(), config());
            ADD_FAILURE() << c.what << ": restored";
        } catch (const KovaError &error) {
            EXPECT_TRUE(error.text().contains(QLatin1String(c.error)))
                << c.what << ": " << error.text().toStdString();
        }
        EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  targetBefore)
            << c.what;
        // No case may write the escaping member, neither by a relative nor by an absolute path.
        EXPECT_FALSE(QFileInfo::exists(outside)) << c.what;
    }
}

TEST_F(StationBackup, AServerAliasIsLeftToPgDumpAndAFailedBackupLeavesTheOldFile) {
    // The alias points at a PostgreSQL server, which the backup does not copy; its error must name
    // pg_dump and pg_restore with the host, user and database name from this configuration.
    WriteFileBytes(config(), "[ALIAS kovadb]\nDEFAULT DRIVER=POSTGRESQL\nHOST=db.lane.local\n"
                             "DATABASE NAME=kova\nUSER NAME=lane1\n");
    WriteFileBytes(archive(), "an older backup");
    try {
        BackupStation(source(), config(), archive());
        ADD_FAILURE() << "backed up a server alias";
    } catch (const KovaError &error) {
        for (const char *part :
             {"pg_dump", "--host=db.lane.local", "--username=lane1", "kova", "pg_restore"})
            EXPECT_TRUE(error.text().contains(QLatin1String(part))) << error.text().toStdString();
    }
    // The failed backup leaves the earlier archive as it was and no *.part file in the folder.
    EXPECT_EQ(ReadFileBytes(archive()), "an older backup");
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(StationBackup, KovactlBacksUpAndRestoresWithItsOwnWordsAndStatus) {
    const QString lane = stream(3);
    ASSERT_EQ(RunProgram(QStringLiteral("kovactl"),
                         {QStringLiteral("--workdir"), source(), QStringLiteral("import"), lane})
                  .exitCode,
              0);
    const ProgramRun backup =
        RunProgram(QStringLiteral("kovactl"),
                   {QStringLiteral("--workdir"), source(), QStringLiteral("backup"),
                    QStringLiteral("station.kovabackup")},
                   {dir.path(), {}, false});
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // "0 station files", since the source holds only its database.
    EXPECT_TRUE(backup.out.startsWith("backed up 3 tests and 0 station files into "))
        << backup.out.toStdString();
    QDir().mkpath(target());
    const ProgramRun restore =
        RunProgram(QStringLiteral("kovactl"),
                   {QStringLiteral("--workdir"), target(), QStringLiteral("restore"),
                    QStringLiteral("station.kovabackup")},
                   {dir.path(), {}, false});
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    // The restore's output names the copied table and its three rows, and the target then holds
    // the same tests as the source.
    EXPECT_TRUE(restore.out.contains("copied Messungen 3 rows")) << restore.out.toStdString();
    EXPECT_EQ(Tests(databaseOf(target())), Tests(databaseOf(source())));

    const ProgramRun again =
        RunProgram(QStringLiteral("kovactl"),
                   {QStringLiteral("--workdir"), target(), QStringLiteral("restore"), archive()});
    // A second restore into the now filled target is refused with status 1 and a message about the
    // station.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith("kovactl: The station ")) << again.err.toStdString();
    // backup with no archive name and no workdir exits with 2, a status apart from the refusal's
    // 1.
    EXPECT_EQ(RunProgram(QStringLiteral("kovactl"), {QStringLiteral("backup")}).exitCode, 2);
}

} // namespace
