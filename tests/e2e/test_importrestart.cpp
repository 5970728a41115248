// kovactl import on a PostgreSQL server of its own that stops while tests arrive and starts again:
// from a serial line, from a file, and from a pipe whose server stays away past the wait. Every
// test is stored once, in its order, and announced once with the Id it has; what could not be
// stored is said and saved for a later import. (Skipped without a test server.)
#include "lanestream.h"
#include "ownserver.h"
#include "pty.h"
#include "store/database.h"
#include "store/engineconfig.h"
#include "testdatabase.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Announced {
    QList<int> ids;
    QStringList plates;
};

class ImportRestartTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<OwnTestServer> server;

    QString workDir() const { return dir.filePath(QStringLiteral("work")); }

    void SetUp() override {
        if (!TestServer())
            GTEST_SKIP() << TestDatabase::SkipReason;
        server = std::make_unique<OwnTestServer>();
        ASSERT_TRUE(server->error().isEmpty()) << server->error().toStdString();
        QDir().mkpath(workDir());
        EngineConfig config;
        config.AddServerAlias(KovaAliasName, server->connection());
        config.Save(dir.filePath(QStringLiteral("config/kova/engine.conf")));
    }

    void start(QProcess &process, const QStringList &args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        process.setProcessEnvironment(env);
        process.start(
            BinDir() + QStringLiteral("/kovactl"),
            QStringList{QStringLiteral("--workdir"), workDir(), QStringLiteral("import")} + args);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Reads the announcements kovactl has written so far into announced.
    static void readAnnounced(QProcess &process, Announced &announced) {
        static const QRegularExpression line(QStringLiteral("^stored (\\d+) (.*)$"));
        while (process.canReadLine()) {
            const QString text = QString::fromUtf8(process.readLine()).trimmed();
            const QRegularExpressionMatch match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            announced.ids << match.captured(1).toInt();
            announced.plates << match.captured(2);
        }
    }
    // Waits until count tests were announced. With a lane, it sends a sync frame now and then
    // meanwhile: the frames behind a long one are handled when the next bytes arrive.
    static bool waitForAnnounced(QProcess &process, Announced &announced, int count,
                                 PseudoTerminal *lane = nullptr) {
        QElapsedTimer waited;
        waited.start();
        while (announced.ids.size() < count && waited.elapsed() < 30000) {
            if (lane)
                lane->write(LaneStream().sync().bytes());
            process.waitForReadyRead(200);
            readAnnounced(process, announced);
        }
        return announced.ids.size() >= count;
    }

    // The rows of the test table, by Id.
    Announced storedRows() const {
        KovaDatabase reader(server->connection());
        QSqlQuery rows =
            reader.prepare(QStringLiteral("SELECT Id, Kennzeichen FROM Messungen ORDER BY Id"));
        reader.exec(rows);
        Announced stored;
        while (rows.next()) {
            stored.ids << rows.value(0).toInt();
            stored.plates << rows.value(1).toString().trimmed();
        }
        return stored;
    }
};

QStringList Plates(int from, int to) {
    QStringList plates;
    for (int n = from; n <= to; ++n)
        plates << QStringLiteral("T-%1").arg(n);
    return plates;
}

} // namespace

// The lane sends its tests at the line's pace while the server is stopped for a few seconds:
// kovactl reads on, says that the server is away and back, and stores every test in its order once
// the server is there again, before it ends on the silent line.
TEST_F(ImportRestartTest, ImportFromALineStoresEveryTestAcrossAServerRestart) {
    PseudoTerminal lane;
    QDir(workDir()).mkpath(QStringLiteral("ports"));
    ASSERT_TRUE(QFile::link(lane.slavePath(), workDir() + QStringLiteral("/ports/COM1")));
    QProcess import;
    // A silent line ends the import: the idle time covers the server's stopping and starting.
    start(import, {QStringLiteral("COM1:"), QStringLiteral("--idle-ms"), QStringLiteral("8000")});
    Announced announced;
    ASSERT_TRUE(lane.write(LaneStream().syncPattern().bytes() + NumberedTest(1).bytes()));
    ASSERT_TRUE(waitForAnnounced(import, announced, 1, &lane))
        << import.readAllStandardError().data();

    ASSERT_EQ(server->stop(), QString());
    QElapsedTimer down;
    down.start();
    for (int n = 2; n <= 8; ++n) {
        // At the lane's 960 bytes a second, a frame at a time.
        const LaneStream test = NumberedTest(n);
        for (const QByteArray &frame : test.frames()) {
            ASSERT_TRUE(lane.write(frame));
            QThread::msleep(ulong(frame.size()) * 1000 / 960);
        }
    }
    QThread::msleep(ulong(std::max<qint64>(0, 4000 - down.elapsed())));
    import.waitForReadyRead(100);
    readAnnounced(import, announced);
    EXPECT_EQ(announced.ids.size(), 1); // nothing could be stored meanwhile
    ASSERT_EQ(server->start(), QString());
    ASSERT_TRUE(lane.write(NumberedTest(9).bytes()));
    ASSERT_TRUE(waitForAnnounced(import, announced, 9, &lane))
        << announced.plates.join(' ').toStdString();

    ASSERT_TRUE(import.waitForFinished(60000));
    readAnnounced(import, announced);
    const QString err = QString::fromUtf8(import.readAllStandardError());
    EXPECT_EQ(import.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(announced.plates, Plates(1, 9)) << announced.plates.join(' ').toStdString();
    const Announced stored = storedRows();
    EXPECT_EQ(stored.plates, Plates(1, 9));
    EXPECT_EQ(stored.ids, announced.ids);
    EXPECT_TRUE(err.contains(QStringLiteral("cannot be reached"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("can be reached again"))) << err.toStdString();
}

// A file of many tests read at full speed while the server stops and starts again: the break may
// fall anywhere in a store, even between a commit and its answer. Every test is stored once and
// announced once, under the Id its row has.
TEST_F(ImportRestartTest, FileImportAcrossAServerRestartAnnouncesExactlyTheStoredTests) {
    constexpr int Tests = 300;
    QByteArray stream = LaneStream().syncPattern().bytes();
    for (int n = 1; n <= Tests; ++n)
        stream += NumberedTest(n).bytes();
    const QString file = dir.filePath(QStringLiteral("tests.lane"));
    WriteFileBytes(file, stream);

    QProcess import;
    start(import, {file, QStringLiteral("--wait-ms"), QStringLiteral("30000")});
    Announced announced;
    ASSERT_TRUE(waitForAnnounced(import, announced, 20)) << import.readAllStandardError().data();
    ASSERT_EQ(server->stop(), QString());
    QThread::msleep(2500);
    ASSERT_EQ(server->start(), QString());

    ASSERT_TRUE(import.waitForFinished(60000));
    readAnnounced(import, announced);
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().data();
    EXPECT_EQ(announced.plates, Plates(1, Tests));
    const Announced stored = storedRows();
    EXPECT_EQ(stored.plates, Plates(1, Tests));
    EXPECT_EQ(stored.ids, announced.ids);
}

// Tests from a pipe whose server is stopped and stays away past --wait-ms: the call fails, says
// how many of how many tests could not be stored and where they were saved; that file, imported
// once the server is back, stores exactly them.
TEST_F(ImportRestartTest, TestsTheServerDoesNotTakeWithinTheWaitAreSavedForALaterImport) {
    QProcess import;
    start(import,
          {QStringLiteral("/dev/stdin"), QStringLiteral("--wait-ms"), QStringLiteral("2000")});
    constexpr int Tests = 11;
    // A pipe's bytes are handed on a poll's worth at a time: eight tests go first.
    QByteArray first = LaneStream().syncPattern().bytes();
    for (int n = 1; n <= 8; ++n)
        first += NumberedTest(n).bytes();
    import.write(first);
    Announced announced;
    ASSERT_TRUE(waitForAnnounced(import, announced, 1)) << import.readAllStandardError().data();
    ASSERT_EQ(server->stop(), QString());
    import.write(NumberedTest(9).bytes() + NumberedTest(10).bytes() + NumberedTest(11).bytes());
    import.closeWriteChannel();
    ASSERT_TRUE(import.waitForFinished(60000));
    readAnnounced(import, announced);
    const QString err = QString::fromUtf8(import.readAllStandardError());
    EXPECT_EQ(import.exitCode(), 1) << err.toStdString();
    const int storedBefore = int(announced.ids.size());
    ASSERT_LT(storedBefore, Tests);
    EXPECT_EQ(announced.plates, Plates(1, storedBefore));
    EXPECT_TRUE(err.contains(
        QStringLiteral("%1 of %2 tests could not be stored").arg(Tests - storedBefore).arg(Tests)))
        << err.toStdString();
    const QStringList saved =
        QDir(workDir()).entryList({QStringLiteral("unstored-tests-*.lane")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1) << err.toStdString();
    const QString savedPath = QDir(workDir()).filePath(saved.first());
    EXPECT_TRUE(err.contains(savedPath)) << err.toStdString();

    ASSERT_EQ(server->start(), QString());
    QProcess again;
    start(again, {savedPath});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().data();
    readAnnounced(again, announced);
    EXPECT_EQ(announced.plates, Plates(1, Tests));
    const Announced stored = storedRows();
    EXPECT_EQ(stored.plates, Plates(1, Tests));
    EXPECT_EQ(stored.ids, announced.ids);
}
