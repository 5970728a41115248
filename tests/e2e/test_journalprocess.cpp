// The journal seen from outside, with kovactl as a process: verify and journal on a station whose
// file the sqlite3 shell changes behind the program's back, a printed code checked with
// verify --code, and kovactl import killed with SIGKILL while it stores tests.
#include "lanestream.h"
#include "store/database.h"
#include "store/journal.h"
#include "store/journalverify.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Holds one finished program run; exitCode is -1 whenever the process did not end with a normal
// exit, for example after a crash or a kill, so such a run never passes as exit code 0.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary folder, so every test starts with no database; the database
// file lives in work/kovadb under that folder.
class JournalProcess : public testing::Test {
protected:
    QTemporaryDir dir;
    QString workDir() const { return dir.filePath(QStringLiteral("work")); }
    QString databaseFile() const {
        return workDir() + QStringLiteral("/kovadb/") + KovaDatabase::LocalFileName;
    }

    // The work folder must exist before the first kovactl call, because every call names it with
    // --workdir.
    void SetUp() override { QDir().mkpath(workDir()); }

    // Points the config and runtime folders into the temporary folder, so a run never reads the
    // user's own settings. offscreen lets the program start without a display. A path with a
    // leading slash is run as given; any other name is taken from BinDir().
    void start(QProcess &process, const QString &program, const QStringList &args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        process.setProcessEnvironment(env);
        process.start(program.startsWith(QLatin1Char('/')) ? program
                                                           : BinDir() + QLatin1Char('/') + program,
                      args);
        // ASSERT_TRUE only leaves this helper, not the test that called it, so a failed start lets
        // the caller go on with a process that never ran.
        ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
    }

    // Waits up to two minutes and then reads whatever the process wrote to standard output and
    // standard error.
    RunResult run(const QString &program, const QStringList &args) const {
        QProcess process;
        start(process, program, args);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // --workdir always comes before the command, so each call works on this test's own database.
    RunResult kovactl(const QStringList &args) const {
        return run(QStringLiteral("kovactl"),
                   QStringList{QStringLiteral("--workdir"), workDir()} + args);
    }

    // The sqlite3 shell writes the database file directly, so kovactl and its journal never see
    // these changes.
    RunResult sqlite3(const QString &sql) const {
        return run(QStringLiteral("/usr/bin/sqlite3"), {databaseFile(), sql});
    }

    // Frames the numbered tests with a sync pattern before them and a sync after them. For
    // example, (1, 3) writes tests 1, 2 and 3 to lane-1.bin. Because the file name carries
    // firstVehicle, streams that start at different numbers do not overwrite each other.
    QString writeStream(int firstVehicle, int count) const {
        QByteArray bytes = LaneStream().syncPattern().bytes();
        for (int n = firstVehicle; n < firstVehicle + count; ++n)
            bytes += NumberedTest(n).bytes();
        bytes += LaneStream().sync().bytes();
        const QString path = dir.filePath(QStringLiteral("lane-%1.bin").arg(firstVehicle));
        WriteFileBytes(path, bytes);
        return path;
    }

    void importTests(int firstVehicle, int count) const {
        const RunResult result =
            kovactl({QStringLiteral("import"), writeStream(firstVehicle, count)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
};

// verify first has to report the journal as intact. Only after that do the shell edits give it
// something to find.
TEST_F(JournalProcess, VerifyNamesWhatTheSqliteShellChanged) {
    importTests(1, 3);
    RunResult verify = kovactl({QStringLiteral("verify")});
    EXPECT_EQ(verify.exitCode, 0) << verify.err.toStdString();
    EXPECT_TRUE(verify.out.startsWith(QStringLiteral("journal intact: 3 journal entries, 3 rows")))
        << verify.out.toStdString();

    // One byte of test 2's print data, in the middle of the blob.
    RunResult shell = sqlite3(
        QStringLiteral("UPDATE Messungen SET Druckdaten = CAST(substr(Druckdaten, 1, 20) || 'X' || "
                       "substr(Druckdaten, 22) AS BLOB) WHERE Id = 2"));
    ASSERT_EQ(shell.exitCode, 0) << shell.err.toStdString();
    // With row 3 gone, verify should report a deleted row, not a changed field.
    shell = sqlite3(QStringLiteral("DELETE FROM Messungen WHERE Id = 3"));
    ASSERT_EQ(shell.exitCode, 0) << shell.err.toStdString();
    // Two findings, the changed blob and the missing row, give exit code 1: each goes on standard
    // output, and the count goes on standard error.
    verify = kovactl({QStringLiteral("verify")});
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_EQ(verify.out,
              QStringLiteral("Messungen 2 Druckdaten: differs from journal entry 2: changed behind "
                             "the program's back\nMessungen 3: is missing although journal entry 3 "
                             "stored it: deleted behind the program's back\n"));
    EXPECT_TRUE(verify.err.startsWith(QStringLiteral("kovactl: 2 findings;")))
        << verify.err.toStdString();

    // The journal of one test, and all of it as CSV.
    const RunResult journal =
        kovactl({QStringLiteral("journal"), QStringLiteral("--test"), QStringLiteral("2")});
    EXPECT_EQ(journal.exitCode, 0) << journal.err.toStdString();
    const QStringList lines = journal.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // --test 2 should return exactly one journal entry, the one for storing test 2.
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines.front().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 10);
    EXPECT_EQ(fields[0], QStringLiteral("2"));
    EXPECT_EQ(fields[4], QStringLiteral("gespeichert"));
    EXPECT_EQ(fields[5] + QLatin1Char(' ') + fields[6], QStringLiteral("Messungen 2"));
    EXPECT_EQ(fields[9].size(), 64);
    const RunResult csv = kovactl({QStringLiteral("journal"), QStringLiteral("--csv"),
                                   QStringLiteral("--since"), QStringLiteral("2000-01-01")});
    EXPECT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.startsWith(QStringLiteral(
        "Nr,Zeit,Arbeitsplatz,Benutzer,Art,Tabelle,Schluessel,Felder,Hinweis,Hash\r\n")));
    // The header plus the three entries for the three stored tests give four CRLF line ends.
    EXPECT_EQ(csv.out.count(QStringLiteral("\r\n")), 4);
    // A date after every entry gives empty output. An unreadable date gives exit code 2, a
    // different code from the 1 that verify uses for its findings.
    EXPECT_EQ(kovactl({QStringLiteral("journal"), QStringLiteral("--since"),
                       QStringLiteral("2999-01-01")})
                  .out,
              QString());
    EXPECT_EQ(
        kovactl({QStringLiteral("journal"), QStringLiteral("--since"), QStringLiteral("tomorrow")})
            .exitCode,
        2);
}

TEST_F(JournalProcess, APrintedCodeVerifiesUntilItsTestIsChanged) {
    importTests(1, 2);
    QString code;
    {
        // The block closes this database before kovactl opens the same file.
        KovaDatabase database(workDir() + QStringLiteral("/kovadb"));
        code = TestVerificationCode(database, 1);
    }
    RunResult check = kovactl({QStringLiteral("verify"), QStringLiteral("--code"), code});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.startsWith(QStringLiteral("1 T-1 ")));
    EXPECT_TRUE(check.out.endsWith(QStringLiteral(": unchanged since journal entry 1\n")))
        << check.out.toStdString();

    // Only Uhrzeit changes, so the finding should name exactly that field.
    ASSERT_EQ(
        sqlite3(QStringLiteral("UPDATE Messungen SET Uhrzeit = '03:00:00' WHERE Id = 1")).exitCode,
        0);
    check = kovactl({QStringLiteral("verify"), QStringLiteral("--code"), code});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.endsWith(
        QStringLiteral(": changed since journal entry 1; behind the program's back: Uhrzeit\n")))
        << check.out.toStdString();

    // A code that matches no test gives exit code 1, and the message goes to standard error, not
    // standard output.
    check = kovactl(
        {QStringLiteral("verify"), QStringLiteral("--code"), QStringLiteral("2-AAAA-AAAA")});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.err,
              QStringLiteral("kovactl: no test has the verification code 2-AAAA-AAAA\n"));
}

TEST_F(JournalProcess, ATestAndItsEntryAreStoredTogetherWhenImportIsKilled) {
    const QString stream = writeStream(1, 400);
    // All three rounds run on the same database, so the rows from earlier rounds are still there
    // when each later kill happens.
    for (const int afterStored : {3, 17, 40}) {
        QProcess import;
        start(import, QStringLiteral("kovactl"),
              {QStringLiteral("--workdir"), workDir(), QStringLiteral("import"), stream});
        QByteArray out;
        // Reads until the program has printed at least afterStored lines that contain "stored ",
        // or until it has ended. Each wait gives up after five seconds, and then the state check
        // runs again.
        while (out.count("stored ") < afterStored && import.state() == QProcess::Running) {
            import.waitForReadyRead(5000);
            out += import.readAllStandardOutput();
        }
        import.kill(); // SIGKILL, in the middle of storing
        import.waitForFinished(10000);

        // After every kill, verify must still find the journal intact on the database the killed
        // run left behind.
        const RunResult verify = kovactl({QStringLiteral("verify")});
        EXPECT_EQ(verify.exitCode, 0)
            << afterStored << verify.out.toStdString() << verify.err.toStdString();
        KovaDatabase database(workDir() + QStringLiteral("/kovadb"));
        const JournalCheck check = CheckJournal(database);
        // Equal counts mean that, going by the numbers, no test row was kept without its journal
        // entry, and no entry without its row.
        EXPECT_EQ(check.Entries, check.Rows);
        // Every test the import reported as stored must still be there. Rows from earlier rounds
        // only make this bound easier to meet.
        EXPECT_GE(check.Rows, afterStored);
    }
}

} // namespace
