// The assistant killed (SIGKILL) while it receives: the real program runs as its own process on a
// station folder, the lane on a pseudo-terminal behind "COM1:". Every test the program had stored
// before the kill is in the database afterwards, whole, and the database is sound; the program
// starts again on it and goes on receiving.
#include "lanestream.h"
#include "station.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sqlite3 shell's answer to one statement on the file (waiting for the program's locks);
// empty when the shell fails.
QString Shell(const QString &file, const QString &sql) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), file, sql});
    if (!shell.waitForFinished(20000) || shell.exitCode() != 0)
        return QString();
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

int Count(const QString &file) {
    if (!QFile::exists(file))
        return -1;
    bool ok = false;
    const int count = Shell(file, QStringLiteral("SELECT COUNT(*) FROM Messungen")).toInt(&ok);
    return ok ? count : -1;
}

class KilledStation {
public:
    KilledStation() {
        EXPECT_TRUE(dir.isValid());
        WriteFileBytes(dir.filePath(QStringLiteral("KOVA_Assistant.ini")), SettingsBytes({}));
        QDir(dir.path()).mkpath(QStringLiteral("ports"));
        QDir(dir.path()).mkpath(QStringLiteral("config"));
    }
    ~KilledStation() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
    QString database() const { return dir.filePath(QStringLiteral("kovadb/kovadb.sqlite")); }

    // Starts the real program with the lane behind "COM1:" and waits until it has its database.
    void start(const PseudoTerminal &lane) {
        const QString link = dir.filePath(QStringLiteral("ports/COM1"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(lane.slavePath(), link));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(BinDir() + QStringLiteral("/KovaAssistant"), {});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return Count(database()) >= 0; }, 20000));
        // The window is shown once the program holds the port open.
        ASSERT_TRUE(WaitFor([&] { return holdsOpen(lane.slavePath()); }, 20000));
    }
    bool holdsOpen(const QString &device) const {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(program.processId()));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == device)
                return true;
        return false;
    }
    void kill() {
        program.kill(); // SIGKILL
        ASSERT_TRUE(program.waitForFinished());
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    }
    // Writes the tests and waits until the database holds `rows` rows. A sync frame now and then
    // plays the lane's next bytes, which release the frames still waiting for one.
    bool playAndWait(PseudoTerminal &lane, const QList<QByteArray> &plates, int rows) {
        for (const QByteArray &plate : plates)
            if (!lane.write(TestStation::TestBytes(plate)))
                return false;
        return WaitFor(
            [&] {
                lane.write(LaneStream().sync().bytes());
                return Count(database()) >= rows;
            },
            30000);
    }
    // Every stored row is a whole test: twelve lines that carry its own registration.
    void expectWholeAndSound() {
        EXPECT_EQ(Shell(database(), QStringLiteral("PRAGMA integrity_check")),
                  QStringLiteral("ok"));
        const QString wrong =
            Shell(database(),
                  QStringLiteral("SELECT COUNT(*) FROM Messungen WHERE "
                                 "length(Druckdaten) - length(replace(Druckdaten, x'0a', '')) "
                                 "<> 12 OR instr(Druckdaten, Kennzeichen) = 0"));
        EXPECT_EQ(wrong, QStringLiteral("0"));
    }

    QTemporaryDir dir;
    QProcess program;
};

QList<QByteArray> Plates(const char *prefix, int from, int count) {
    QList<QByteArray> plates;
    for (int i = from; i < from + count; ++i)
        plates << QByteArray(prefix) + ' ' + QByteArray::number(i);
    return plates;
}

} // namespace

TEST(Killed, EveryStoredTestOutlivesAKillWhileReceiving) {
    KilledStation station;
    {
        // Five tests stored, then the kill in the middle of the sixth.
        PseudoTerminal lane;
        station.start(lane);
        ASSERT_TRUE(station.playAndWait(lane, Plates("K", 1, 5), 5));
        QByteArray partial = TestStation::TestBytes("K 6");
        partial.truncate(partial.size() / 2);
        ASSERT_TRUE(lane.write(partial));
        ASSERT_TRUE(WaitFor([&] { return lane.pendingAtSlave() == 0; }));
        station.kill();
    }
    EXPECT_EQ(Count(station.database()), 5);
    station.expectWholeAndSound();
    {
        // The kill while tests keep coming in: at least the ones seen stored survive, whole.
        PseudoTerminal lane;
        station.start(lane);
        for (const QByteArray &plate : Plates("R", 1, 40))
            ASSERT_TRUE(lane.write(TestStation::TestBytes(plate)));
        ASSERT_TRUE(WaitFor(
            [&] {
                lane.write(LaneStream().sync().bytes());
                return Count(station.database()) >= 15;
            },
            30000));
        station.kill();
    }
    const int stored = Count(station.database());
    EXPECT_GE(stored, 15);
    station.expectWholeAndSound();
    EXPECT_EQ(Shell(station.database(),
                    QStringLiteral("SELECT group_concat(Kennzeichen, ',') FROM (SELECT Kennzeichen "
                                   "FROM Messungen WHERE Kennzeichen LIKE 'R %' ORDER BY Id)")),
              QString::fromLatin1(Plates("R", 1, stored - 5).join(',')));
    {
        // The program starts again on the database and receives.
        PseudoTerminal lane;
        station.start(lane);
        ASSERT_TRUE(station.playAndWait(lane, {"AFTER 1"}, stored + 1));
        station.kill();
    }
    station.expectWholeAndSound();
}
