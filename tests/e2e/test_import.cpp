// The whole path from the line to the database: a real pseudo-terminal, the serial port, the
// receiver, capture and the SQLite file; kovactl import and list as separate processes, killed
// mid-stream; lanesim's streams stored back as the texts they were made from.
#include "app/appstate.h"
#include "lanestream.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "listfixture.h"
#include "pty.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Outcome of one kovactl run; exitCode stays -1 whenever the process did not end with a normal
// exit.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary directory, which holds the work folder given to kovactl as
// --workdir, the database folder inside it, and the files the tests write. Every test therefore
// starts on an empty database, so the first stored test gets Id 1.
class ImportTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString workDir() const { return dir.filePath(QStringLiteral("work")); }
    QString databaseFolder() const { return workDir() + QStringLiteral("/kovadb"); }

    // The work folder must exist before kovactl is pointed at it, and before tests look in it for
    // the unstored-tests files kovactl saves there.
    void SetUp() override { QDir().mkpath(workDir()); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the children's XDG configuration lookups inside the temporary directory instead of
        // the user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        // The offscreen platform lets Qt start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // private, so Qt stays quiet
        return env;
    }

    void start(QProcess &process, const QString &program, const QStringList &args) const {
        process.setProcessEnvironment(environment());
        // Programs are started from the build's binary folder, not looked up on PATH.
        process.start(BinDir() + QLatin1Char('/') + program, args);
        // A failing assertion inside this helper returns only from start; the calling test records
        // the failure and carries on.
        ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
    }

    RunResult kovactl(const QStringList &args) const {
        QProcess process;
        start(process, QStringLiteral("kovactl"),
              QStringList{QStringLiteral("--workdir"), workDir()} + args);
        process.waitForFinished(60000);
        // The exit code is used only for a normal exit, so a crashed or killed kovactl can never
        // read as 0.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Files land in the temporary directory's root, beside the work folder and not inside it.
    QString writeFile(const QString &name, const QByteArray &bytes) const {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, bytes);
        return path;
    }
};

// Runs the receiving side in this process: bytes written to the pseudo-terminal's master come out
// of the slave through TComport, and FrameReceiver hands them to TestCapture, which stores into
// the Messungen table.
TEST_F(ImportTest, BytesWrittenIntoAPseudoTerminalAreStored) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    TComport port;
    ASSERT_NE(port.Open(pty.slavePath()), TComport::InvalidHandle);
    auto state = std::make_unique<AppState>();
    KovaDatabase database(databaseFolder());
    KovaTable messungen(database, MessungenTable());
    messungen.open();
    // Records the Id TestCapture passes for each new test; the row is then looked up by that Id.
    struct Printer : NewTestPrinter {
        std::vector<int32_t> ids;
        void PrintNewTest(int32_t Id) override { ids.push_back(Id); }
    } printer;
    TestCapture capture(state->capture, state->curves, messungen, &printer);
    FrameReceiver receiver(capture);

    LaneStream stream;
    stream.syncPattern().text("AUFTRAG 0815 A").text("FAHRZ.TYP  PKW");
    // The eighth of these lines carries the plate, which is read back as "M-ÄÖ 1". KM 0054321
    // comes back as 54321, and HU/AU 115016 splits into HU 11/5 and AU 01/6.
    for (const char *line : {"L1", "L2", "L3", "KM 0054321", "L5", "L6", "L7", "M-\xC4\xD6 1",
                             "HU/AU     115016", "L10"})
        stream.text(line);
    // The curve's 40 becomes the "$28" header of Grafikdaten, and the section's 0x10 becomes the
    // "$10" line in Druckdaten.
    stream.curve(40, "\x05\x06").section(0x10).text(" 120 10 200  130").endOfTest().sync();
    // The lane sends frame by frame; every poll takes what has arrived.
    for (const QByteArray &frame : stream.frames()) {
        ASSERT_TRUE(pty.write(frame));
        // Each poll runs only once bytes are waiting, so it always has the new frame, or part of
        // it, to read.
        ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() > 0; }));
        receiver.Poll(port);
    }
    // One end-of-test frame must yield exactly one stored test.
    ASSERT_EQ(printer.ids.size(), 1u);

    // Reads the SQLite file directly, without KovaDatabase, to check what actually reached disk.
    RawSqlite raw(database.filePath());
    QSqlQuery row = raw.run(QStringLiteral("SELECT Kennzeichen, AuftragsNr, Km, HU, AU, "
                                           "Bearbeitet, Druckdaten, Grafikdaten FROM Messungen "
                                           "WHERE Id = %1")
                                .arg(printer.ids[0]));
    ASSERT_TRUE(row.next());
    const int year = QDate::currentDate().year();
    // The first three digits of the current year. The one-digit years 5 and 6 from HU/AU are
    // completed with them, e.g. "11." + decade + "5".
    const QString decade = QString::number(year).left(3);
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("M-ÄÖ 1"));
    // The order number is the rest of the 16-character padded line "AUFTRAG 0815 A  ", trailing
    // blanks included.
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("0815 A  "));
    EXPECT_EQ(row.value(2).toDouble(), 54321.0);
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("11.") + decade + QLatin1Char('5'));
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("01.") + decade + QLatin1Char('6'));
    // A freshly captured test is stored as not yet processed.
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("n"));
    const QByteArray printData = row.value(6).toByteArray();
    EXPECT_TRUE(printData.startsWith("AUFTRAG 0815 A  \r\nFAHRZ.TYP  PKW  \r\n"));
    EXPECT_TRUE(printData.contains("\r\nM-\xC4\xD6 1          \r\n"));
    EXPECT_TRUE(printData.endsWith("\r\n$10\r\n 120 10 200  130\r\n"));
    // There are 14 line ends: the 2 header lines, the 10 loop lines, the "$10" line and the
    // section text.
    EXPECT_EQ(printData.count("\r\n"), 14);
    const QByteArray curveData = row.value(7).toByteArray();
    EXPECT_TRUE(curveData.startsWith("$28\r\n05 06 00 ")) << curveData.left(20).data();
    EXPECT_TRUE(curveData.endsWith(" 02 E7 \r\n")); // the section frame behind the curve
    // "$28\r\n" is 5 bytes, followed by 32 rows of 16 samples, each row 16 × 3 bytes plus "\r\n" =
    // 50 bytes, so 512 samples in all.
    EXPECT_EQ(curveData.size(), 5 + 32 * 50);
}

// The reverse direction: the expected texts are written first, lanesim turns them into a lane
// stream, and kovactl import must store that stream back byte for byte.
TEST_F(ImportTest, LanesimStreamIsStoredAsTheTextsItWasMadeFrom) {
    QByteArray printData;
    // Every line gets "\r\n" appended. The "\xDC" literal is split from "BERSCHRIFT" because B and
    // E are hex digits and would otherwise be read into the escape.
    for (const QByteArray &line :
         {QByteArray("$31"), QByteArray("      0042      "), QByteArray("AUFTRAG 4711    "),
          QByteArray("FAHRZ.TYP  PKW  "), QByteArray("L1              "),
          QByteArray("L2              "), QByteArray("L3              "),
          QByteArray("KM  123456      "), QByteArray("L5              "),
          QByteArray("L6              "), QByteArray("L7              "),
          QByteArray("  M-AB 123      "), QByteArray("HU/AU     065075"),
          QByteArray("\xDC"
                     "BERSCHRIFT     "),
          QByteArray(" Optionen "), QByteArray("$00"), QByteArray("  L   PED    R  "),
          QByteArray(" 120 10 200  130")})
        printData += line + "\r\n";
    // One curve of channel 0 whose last two samples are the start and type bytes of the section
    // frame that follows it.
    QByteArray curveData = "$00\r\n";
    // There are 32 rows of 16 samples, indices 0 to 511. Index i holds (i·7) mod 200, e.g. i = 3
    // gives 21, written as "15". The last two indices are 510 and 511.
    for (int k = 0; k < 32; ++k) {
        for (int j = 0; j < 16; ++j) {
            const int i = 16 * k + j;
            const int sample = i == 510 ? 0x02 : i == 511 ? 0xE7 : (i * 7) % 200;
            curveData += QByteArray::number(sample, 16).toUpper().rightJustified(2, '0') + ' ';
        }
        curveData += "\r\n";
    }
    const QString printFile = writeFile(QStringLiteral("print.txt"), printData);
    const QString curveFile = writeFile(QStringLiteral("curve.txt"), curveData);

    QProcess lanesim;
    // lanesim writes the stream to its standard output, which is saved to stream.bin below.
    start(lanesim, QStringLiteral("lanesim"),
          {QStringLiteral("--make-stream"), printFile, curveFile});
    ASSERT_TRUE(lanesim.waitForFinished(30000));
    ASSERT_EQ(lanesim.exitCode(), 0) << lanesim.readAllStandardError().data();
    const QString streamFile =
        writeFile(QStringLiteral("stream.bin"), lanesim.readAllStandardOutput());

    const RunResult result = kovactl({QStringLiteral("import"), streamFile});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The announcement is "stored", the Id and the plate without its padding blanks.
    EXPECT_EQ(result.out, QStringLiteral("stored 1 M-AB 123\n"));
    // The database file lies in the database folder under KovaDatabase::LocalFileName.
    RawSqlite raw(databaseFolder() + QLatin1Char('/') + KovaDatabase::LocalFileName);
    EXPECT_EQ(
        raw.value(QStringLiteral("SELECT Druckdaten FROM Messungen WHERE Id = 1")).toByteArray(),
        printData);
    EXPECT_EQ(
        raw.value(QStringLiteral("SELECT Grafikdaten FROM Messungen WHERE Id = 1")).toByteArray(),
        curveData);
}

TEST_F(ImportTest, KilledImportLeavesEveryAnnouncedTest) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    QProcess import;
    // The long idle time keeps the import from ending by itself, so only the kill stops it.
    start(import, QStringLiteral("kovactl"),
          {QStringLiteral("--workdir"), workDir(), QStringLiteral("import"), pty.slavePath(),
           QStringLiteral("--idle-ms"), QStringLiteral("20000")});
    QStringList announced;
    auto readAnnouncements = [&] {
        while (import.canReadLine())
            announced << QString::fromUtf8(import.readLine()).trimmed();
    };
    // The lane sends its tests one after the other, a frame at a time, until kovactl has
    // announced a few; then kovactl is killed in the middle of the stream.
    LaneStream sync;
    // The sync pattern goes out once; each numbered test follows it without one of its own.
    ASSERT_TRUE(pty.write(sync.syncPattern().bytes()));
    // This sends at most 200 tests and stops early once 4 announcements have been read. The 2 ms
    // between frames and the 20 ms read wait let kovactl store while the lane is still sending.
    for (int n = 1; n <= 200 && announced.size() < 4; ++n) {
        const LaneStream test = NumberedTest(n);
        for (const QByteArray &frame : test.frames()) {
            ASSERT_TRUE(pty.write(frame));
            QThread::msleep(2);
        }
        import.waitForReadyRead(20);
        readAnnouncements();
    }
    ASSERT_GE(announced.size(), 4) << import.readAllStandardError().data();
    import.kill(); // SIGKILL
    // After the kill, the remaining whole lines are read, then any last line that lacks its line
    // break.
    ASSERT_TRUE(import.waitForFinished(10000));
    readAnnouncements();
    const QString tail = QString::fromUtf8(import.readAll()).trimmed();
    if (!tail.isEmpty())
        announced << tail;

    RawSqlite raw(databaseFolder() + QLatin1Char('/') + KovaDatabase::LocalFileName);
    // A store cut off by SIGKILL must still leave a consistent SQLite file.
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    for (const QString &line : announced) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // Plates of the form T-n contain no space, so every announcement splits into exactly
        // "stored", Id and plate.
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        ASSERT_EQ(parts[0], QStringLiteral("stored"));
        const QString kennzeichen =
            raw.value(QStringLiteral("SELECT Kennzeichen FROM Messungen WHERE Id = %1")
                          .arg(parts[1].toInt()))
                .toString();
        EXPECT_EQ(kennzeichen, parts[2]) << line.toStdString();
        EXPECT_EQ(kennzeichen, QStringLiteral("T-%1").arg(parts[1])); // Id n holds test n
    }
}

// Whether the running process has the device open.
bool HoldsOpen(const QProcess &process, const QString &device) {
    // Lists the process's open descriptors through /proc, whose entries are links to the files
    // they hold; this works only on Linux.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(process.processId()));
    // The System flag includes entries that point at devices or at broken links.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System))
        if (fd.symLinkTarget() == device)
            return true;
    return false;
}

// A device is read until the requested number of tests is stored, or until the line has been
// silent for the idle time.
TEST_F(ImportTest, DeviceImportStopsAfterTheRequestedTestsOrWhenTheLineFallsSilent) {
    struct Case {
        const char *name;
        QStringList options;
        int testsSent;
        QString expected;
        bool exact; // else the output begins with expected (a poll may complete one more test)
    };
    // With --tests 2 and three tests sent, the import stops after two are stored, but a third may
    // be announced in the same poll. In the idle case the single test is followed by 1 s of
    // silence, which ends the run.
    const Case cases[] = {
        {"tests",
         {QStringLiteral("--tests"), QStringLiteral("2"), QStringLiteral("--idle-ms"),
          QStringLiteral("20000")},
         3,
         QStringLiteral("stored 1 T-1\nstored 2 T-2\n"),
         false},
        {"idle",
         {QStringLiteral("--idle-ms"), QStringLiteral("1000")},
         1,
         QStringLiteral("stored 1 T-1\n"),
         true},
    };
    for (const Case &c : cases) {
        PseudoTerminal pty;
        ASSERT_TRUE(pty.isOpen());
        // Each case has its own work folder, so Ids restart at 1 and each case has its own ports
        // folder.
        const QString caseDir = dir.filePath(QString::fromLatin1(c.name));
        QDir(caseDir).mkpath(QStringLiteral("ports"));
        // kovactl is given the name COM3: and this case folder as its work folder. The test then
        // waits for it to hold the slave open through this link.
        ASSERT_TRUE(QFile::link(pty.slavePath(), caseDir + QStringLiteral("/ports/COM3")));
        QProcess import;
        start(import, QStringLiteral("kovactl"),
              QStringList{QStringLiteral("--workdir"), caseDir, QStringLiteral("import"),
                          QStringLiteral("COM3:")} +
                  c.options);
        // The lane starts once kovactl holds the line open.
        ASSERT_TRUE(WaitFor([&] { return HoldsOpen(import, pty.slavePath()); }, 15000))
            << c.name << ": kovactl did not open the line";
        LaneStream lane;
        lane.syncPattern();
        ASSERT_TRUE(pty.write(lane.bytes()));
        for (int n = 1; n <= c.testsSent; ++n) {
            const LaneStream test = NumberedTest(n);
            for (const QByteArray &frame : test.frames()) {
                ASSERT_TRUE(pty.write(frame));
                QThread::msleep(2);
            }
        }
        // Then the line falls silent: the frames behind the last curve wait for a byte that never
        // comes, and are handled when kovactl stops.
        ASSERT_TRUE(import.waitForFinished(15000)) << c.name << ": import did not stop";
        EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().data();
        const QString out = QString::fromUtf8(import.readAllStandardOutput());
        if (c.exact)
            EXPECT_EQ(out, c.expected) << c.name;
        else
            EXPECT_TRUE(out.startsWith(c.expected)) << c.name << ": " << out.toStdString();
    }
}

// A file that ends right behind a test's end-of-test frame: the test is stored all the same.
TEST_F(ImportTest, FileEndingWithATestStoresIt) {
    // Two tests with no bytes after the second test's end-of-test frame.
    const QString streamFile = writeFile(QStringLiteral("stream.bin"),
                                         LaneStream().syncPattern().bytes() +
                                             NumberedTest(1).bytes() + NumberedTest(2).bytes());
    const RunResult result = kovactl({QStringLiteral("import"), streamFile});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("stored 1 T-1\nstored 2 T-2\n"));
}

// The rows are stored through KovaDatabase and the database is closed at the end of the block,
// before any kovactl process opens it.
TEST_F(ImportTest, ListShowsUnprocessedTestsAndTheArchive) {
    {
        KovaDatabase database(databaseFolder());
        StoreListRows(database);
    }
    // ListRowsCases supplies each set of list arguments with the exact output expected from it.
    for (const ListCase &c : ListRowsCases()) {
        const RunResult result = kovactl(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.expected) << c.args.join(' ').toStdString();
    }
}

TEST_F(ImportTest, FailuresReachTheCallerWithTheirOwnText) {
    const QString streamFile = writeFile(QStringLiteral("stream.bin"),
                                         LaneStream().syncPattern().bytes() +
                                             NumberedTest(1).bytes() + LaneStream().sync().bytes());

    // The database is locked by another program's write transaction: the test that could not be
    // stored is counted and saved into a lane stream that a later import stores.
    { KovaDatabase create(databaseFolder()); }
    {
        RawSqlite other(databaseFolder() + QLatin1Char('/') + KovaDatabase::LocalFileName);
        // A write transaction holds SQLite's write lock, so kovactl's store fails with "database
        // is locked" until the ROLLBACK below.
        other.run(QStringLiteral("BEGIN IMMEDIATE"));
        const RunResult locked = kovactl({QStringLiteral("import"), streamFile});
        // Exit code 1 marks a failed run; 2, further down, marks a usage error.
        EXPECT_EQ(locked.exitCode, 1);
        const QStringList saved =
            QDir(workDir()).entryList({QStringLiteral("unstored-tests-*.lane")}, QDir::Files);
        ASSERT_EQ(saved.size(), 1) << locked.err.toStdString();
        const QString savedPath = QDir(workDir()).filePath(saved.first());
        EXPECT_EQ(locked.err,
                  QStringLiteral("kovactl: 1 of 1 tests could not be stored (%1/%2: database is "
                                 "locked); they were saved to %3, which \"kovactl import\" "
                                 "stores later\n")
                      .arg(databaseFolder(), KovaDatabase::LocalFileName, savedPath));
        EXPECT_EQ(locked.out, QString());
        other.run(QStringLiteral("ROLLBACK"));
        // With the lock released, the saved file alone stores test 1, again under Id 1.
        const RunResult later = kovactl({QStringLiteral("import"), savedPath});
        EXPECT_EQ(later.exitCode, 0) << later.err.toStdString();
        EXPECT_EQ(later.out, QStringLiteral("stored 1 T-1\n"));
    }
    // The alias folder cannot be made: a regular file stands in its place.
    QDir(databaseFolder()).removeRecursively();
    // A regular file at the folder's path keeps kovactl from creating the database folder there.
    WriteFileBytes(databaseFolder(), "not a folder");
    const RunResult blocked = kovactl({QStringLiteral("list")});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(
        blocked.err.startsWith(QStringLiteral("kovactl: Cannot create the database folder")))
        << blocked.err.toStdString();

    // Removing the file lets the following calls get past the database folder to the errors they
    // check.
    QFile::remove(databaseFolder());

    // import without a source is a usage error.
    const RunResult usage = kovactl({QStringLiteral("import")});
    EXPECT_EQ(usage.exitCode, 2);
    // A path that is neither a file nor a serial device fails with exit code 1 and names the path.
    const RunResult missing = kovactl({QStringLiteral("import"), dir.filePath("none.bin")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.toStdString(),
              QStringLiteral("kovactl: There is no file or serial device %1\n")
                  .arg(dir.filePath("none.bin"))
                  .toStdString());
}

} // namespace
