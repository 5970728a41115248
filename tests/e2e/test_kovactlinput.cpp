// kovactl under hostile or unlucky input, run as a real process on real files: arguments typed
// from another folder, input that holds no complete test, files far larger than a test, control
// characters from the lane, and tests that never end.
#include "lanestream.h"
#include "programrun.h"
#include "pty.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

class KovactlInput : public testing::Test {
protected:
    QTemporaryDir dir;
    QString workDir() const { return dir.filePath(QStringLiteral("work")); }
    QString callerDir() const { return dir.filePath(QStringLiteral("caller")); }
    QString databaseFile() const {
        return workDir() + QStringLiteral("/kovadb/") + KovaDatabase::LocalFileName;
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(workDir());
        QDir().mkpath(callerDir());
    }

    ProgramRun kovactl(const QStringList &args, const ProgramOptions &options = {}) const {
        return RunProgram(QStringLiteral("kovactl"),
                          QStringList{QStringLiteral("--workdir"), workDir()} + args, options);
    }
    QString writeFile(const QString &path, const QByteArray &bytes) const {
        WriteFileBytes(path, bytes);
        return path;
    }
};

QByteArray OneTestStream() {
    return LaneStream().syncPattern().bytes() + NumberedTest(1).bytes();
}

// Arguments are read as the user meant them: paths relative to where kovactl was started, a
// working directory that is a file, numbers too large for their option, an unknown Id.
TEST_F(KovactlInput, ArgumentsAreReadAsTheUserMeantThem) {
    writeFile(callerDir() + QStringLiteral("/stream.bin"), OneTestStream());
    const QString aFile = writeFile(dir.filePath(QStringLiteral("plain.txt")), "text");
    ProgramOptions fromCaller;
    fromCaller.currentDir = callerDir();

    const ProgramRun imported = kovactl({"import", "stream.bin"}, fromCaller);
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "stored 1 T-1\n");

    const ProgramRun report =
        kovactl({"report", "1", "--kind", "bars", "--png", "bars.png", "--dpi", "72"}, fromCaller);
    EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
    EXPECT_TRUE(QFile::exists(callerDir() + QStringLiteral("/bars.png")));
    EXPECT_FALSE(QFile::exists(workDir() + QStringLiteral("/bars.png")));

    struct Case {
        QStringList args;
        int exitCode;
        QString err;
    };
    const Case cases[] = {
        {{"--workdir", aFile, "list"},
         1,
         QStringLiteral("kovactl: The working directory %1 is not a folder.\n").arg(aFile)},
        {{"--workdir", aFile + "x", "list"},
         1,
         QStringLiteral("kovactl: The working directory %1x does not exist.\n").arg(aFile)},
        {{"--workdir", workDir(), "import", "stream.bin", "--tests", "99999999999"},
         2,
         QStringLiteral("kovactl: --tests takes a number from 1 to 2147483647, not "
                        "\"99999999999\"\nusage: kovactl [--workdir DIR] import SOURCE "
                        "[--idle-ms N] [--wait-ms N] [--tests N]\n")},
        {{"--workdir", workDir(), "show", "99"},
         1,
         QStringLiteral("kovactl: There is no test with Id 99.\n")},
        {{"--workdir", workDir(), "report", "99", "--kind", "numeric", "--png", "r.png"},
         1,
         QStringLiteral("kovactl: There is no test with Id 99.\n")},
        {{"--workdir", workDir(), "file", "99"},
         1,
         QStringLiteral("kovactl: There is no test with Id 99.\n")},
        {{"--workdir", workDir(), "delete", "99"},
         1,
         QStringLiteral("kovactl: There is no test with Id 99.\n")},
        {{"--workdir", workDir(), "show", "99999999999"},
         2,
         QStringLiteral("kovactl: ID takes a number from 1 to 2147483647, not \"99999999999\"\n"
                        "usage: kovactl [--workdir DIR] show ID\n")},
        {{"--workdir", workDir(), "delete", "0"},
         2,
         QStringLiteral("kovactl: ID takes a number from 1 to 2147483647, not \"0\"\n"
                        "usage: kovactl [--workdir DIR] delete ID\n")},
    };
    for (const Case &c : cases) {
        const ProgramRun run = RunProgram(QStringLiteral("kovactl"), c.args, fromCaller);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err).toStdString(), c.err.toStdString());
    }
}

// Input that holds no complete test is read to its end and exits 0, but says on standard error
// what was not stored.
TEST_F(KovactlInput, ImportSaysWhatWasNotStored) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    const QByteArray unfinished =
        LaneStream().syncPattern().bytes() + NumberedTest(2).bytes().chopped(2);
    const QByteArray tooFewLines =
        LaneStream().syncPattern().text("A").text("B").endOfTest().sync().bytes();
    const auto dropped = [](qsizetype bytes) {
        return "kovactl: an unfinished test at the end was dropped (" + QByteArray::number(bytes) +
               " bytes)\n";
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray out;
        QByteArray err;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "", "kovactl: no test found\n"},
        {"picture", png.data(), "", "kovactl: no test found\n"},
        {"sync frames only", LaneStream().syncPattern().sync().sync().bytes(), "",
         "kovactl: no test found\n"},
        {"cut before its end-of-test frame", unfinished, "", dropped(unfinished.size())},
        {"a stored test, then an unfinished one", OneTestStream() + unfinished.mid(20),
         "stored 1 T-1\n", dropped(unfinished.size() - 20)},
        {"too few lines to close the test", tooFewLines, "", dropped(tooFewLines.size())},
        {"one stored test", OneTestStream(), "stored 1 T-1\n", ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        QDir(databaseFile()).removeRecursively();
        QFile::remove(databaseFile());
        const QString source =
            writeFile(dir.filePath(QStringLiteral("source%1.bin").arg(++n)), c.bytes);
        const ProgramRun run = kovactl({"import", source});
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.out.toStdString(), c.out.toStdString()) << c.name;
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString()) << c.name;
    }
}

// A lane that stops in the middle of a test: when the line has fallen silent, the test is dropped
// and said so.
TEST_F(KovactlInput, DeviceImportSaysWhenTheLaneStoppedMidTest) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    const QByteArray sent = LaneStream().syncPattern().bytes() + NumberedTest(3).bytes().left(200);
    std::thread lane([&] {
        // The lane starts once the line has been opened and read from.
        QThread::msleep(300);
        pty.write(sent);
    });
    const ProgramRun run = kovactl({"import", pty.slavePath(), "--idle-ms", "1500"});
    lane.join();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.toStdString(), "kovactl: an unfinished test at the end was dropped (" +
                                         std::to_string(sent.size()) + " bytes)\n");
}

// A file far larger than any test is read in blocks: the peak memory of an import of 256 MB of
// line noise before a test is that of an import of 4 MB of it.
TEST_F(KovactlInput, ImportMemoryDoesNotGrowWithTheFile) {
    const auto noiseThenTest = [this](const QString &name, qint64 noise) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(noise)); // zeros, stored sparse
        EXPECT_TRUE(file.seek(noise));
        EXPECT_EQ(file.write(OneTestStream()), OneTestStream().size());
        return file.fileName();
    };
    ProgramOptions measured;
    measured.measurePeakMemory = true;
    long peakKb[2] = {0, 0};
    const qint64 sizes[2] = {qint64(4) << 20, qint64(256) << 20};
    for (int i = 0; i < 2; ++i) {
        QFile::remove(databaseFile());
        const QString source = noiseThenTest(QStringLiteral("noise%1.bin").arg(i), sizes[i]);
        const ProgramRun run = kovactl({"import", source}, measured);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "stored 1 T-1\n");
        peakKb[i] = run.peakMemoryKb;
    }
    EXPECT_GT(peakKb[0], 0);
    EXPECT_LT(peakKb[1] - peakKb[0], 16 * 1024)
        << peakKb[0] << " KB against " << peakKb[1] << " KB";
}

// Control characters in the lane's lines reach the database as they were received, and the
// output of import and list shows them escaped: one line per test, eight columns per line.
TEST_F(KovactlInput, ControlCharactersAreEscapedInTheOutput) {
    const QByteArray plate = "A\rB\tC\x1b[2JD\\E";
    const QByteArray order = "4\t7\n1";
    LaneStream stream;
    stream.syncPattern().text("AUFTRAG " + order).text("FAHRZ.TYP  PKW");
    for (const QByteArray &line :
         {QByteArray("L1"), QByteArray("L2"), QByteArray("L3"), QByteArray("KM  1000"),
          QByteArray("L5"), QByteArray("L6"), QByteArray("L7"), plate,
          QByteArray("HU/AU     065075"), QByteArray("L10")})
        stream.text(line);
    stream.endOfTest();
    const QString source = writeFile(dir.filePath(QStringLiteral("controls.bin")), stream.bytes());
    const ProgramRun imported = kovactl({"import", source});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out.toStdString(), "stored 1 A\\rB\\tC\\x1b[2JD\\\\E\n");

    {
        RawSqlite raw(databaseFile());
        // Stored as received.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT Kennzeichen FROM Messungen")).toString(),
                  QString::fromLatin1(plate));
        EXPECT_TRUE(raw.value(QStringLiteral("SELECT Druckdaten FROM Messungen"))
                        .toByteArray()
                        .contains("AUFTRAG " + order + "   \r\n"));
    }
    const ProgramRun unprocessed = kovactl({"list"});
    {
        // A filed copy of the test, with its vehicle row, for the archive list.
        RawSqlite raw(databaseFile());
        raw.run(QStringLiteral("INSERT INTO Messungen (Kennzeichen, AuftragsNr, Bearbeitet) SELECT "
                               "Kennzeichen, AuftragsNr, 'j' FROM Messungen"));
        raw.run(QStringLiteral("INSERT INTO Kfz (Kennzeichen) SELECT Kennzeichen FROM Messungen "
                               "WHERE Id = 1"));
    }
    const ProgramRun archive = kovactl({"list", "--archive"});
    for (const ProgramRun *run : {&unprocessed, &archive}) {
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
        ASSERT_TRUE(run->out.endsWith('\n')) << run->out.toStdString();
        const QList<QByteArray> lines = run->out.chopped(1).split('\n');
        ASSERT_EQ(lines.size(), 1) << run->out.toStdString();
        const QList<QByteArray> columns = lines[0].split('\t');
        ASSERT_EQ(columns.size(), 8) << lines[0].toStdString();
        EXPECT_EQ(columns[1].toStdString(), "A\\rB\\tC\\x1b[2JD\\\\E");
        EXPECT_EQ(columns[4].toStdString(), "4\\t7\\n1   ");
    }
}

// A database of many tests is listed from one statement read forward only: the peak memory of a
// list of 100,000 tests is that of a list of 1,000, for both lists.
TEST_F(KovactlInput, ListMemoryDoesNotGrowWithTheRows) {
    const auto buildDatabase = [this](const QString &name, int rows) {
        const QString folder = dir.filePath(name);
        { KovaDatabase create(folder + QStringLiteral("/kovadb")); }
        RawSqlite raw(folder + QStringLiteral("/kovadb/") + KovaDatabase::LocalFileName);
        raw.run(QStringLiteral("BEGIN"));
        // Every second test is filed; all of them have a vehicle row.
        raw.run(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU, "
                    "Bearbeitet, Druckdaten, Grafikdaten) SELECT 'T-' || i, '2026-12-15', "
                    "'14:05:33', '4711    ', i, '06.2027', '05.2027', CASE i % 2 WHEN 0 THEN "
                    "'j' ELSE 'n' END, zeroblob(3000), zeroblob(13000) FROM n")
                    .arg(rows));
        raw.run(QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name) SELECT Kennzeichen, 'Owner' "
                               "FROM Messungen"));
        raw.run(QStringLiteral("COMMIT"));
        return folder;
    };
    const QString small = buildDatabase(QStringLiteral("small"), 1000);
    const QString large = buildDatabase(QStringLiteral("large"), 100000);
    ProgramOptions measured;
    measured.measurePeakMemory = true;
    for (const QStringList &list : {QStringList{"list"}, QStringList{"list", "--archive"}}) {
        long peakKb[2] = {0, 0};
        const QString folders[2] = {small, large};
        const int rows[2] = {500, 50000};
        for (int i = 0; i < 2; ++i) {
            const ProgramRun run = RunProgram(
                QStringLiteral("kovactl"), QStringList{"--workdir", folders[i]} + list, measured);
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(run.out.count('\n'), rows[i]) << list.join(' ').toStdString();
            peakKb[i] = run.peakMemoryKb;
        }
        EXPECT_LT(peakKb[1] - peakKb[0], 16 * 1024)
            << list.join(' ').toStdString() << ": " << peakKb[0] << " KB against " << peakKb[1]
            << " KB";
    }
}

// A lane that never ends its test: the test is dropped once a text of it passes the cap, said on
// standard error, and receiving goes on, so the complete test that follows is stored, and no
// stored text is larger than the cap.
TEST_F(KovactlInput, TestThatNeverEndsIsDroppedPastTheCap) {
    constexpr int Cap = 1024 * 1024;
    struct Case {
        const char *name;
        int frames;
        const char *text;
        std::function<void(LaneStream &, int)> frame;
    };
    const Case cases[] = {
        {"curve frames", 3000, "curve data",
         [](LaneStream &s, int i) { s.curve(uint8_t(i % 96), QByteArray(510, char(i))); }},
        {"text frames", 150000, "print data",
         [](LaneStream &s, int i) { s.text("LINE " + QByteArray::number(i)); }},
    };
    for (const Case &c : cases) {
        QFile::remove(databaseFile());
        LaneStream runaway;
        runaway.syncPattern().vehicleBlock("KM  1", "  RUNAWAY", "");
        for (int i = 0; i < c.frames; ++i)
            c.frame(runaway, i);
        const QString source = writeFile(dir.filePath(QStringLiteral("runaway.bin")),
                                         runaway.bytes() + NumberedTest(1).bytes());
        const ProgramRun run = kovactl({"import", source});
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, "stored 1 T-1\n") << c.name;
        const QList<QByteArray> notices = run.err.trimmed().split('\n');
        EXPECT_GE(notices.size(), 1) << c.name;
        for (const QByteArray &notice : notices)
            EXPECT_EQ(notice.toStdString(),
                      "kovactl: a test was dropped: its " + std::string(c.text) + " grew past " +
                          std::to_string(Cap) + " bytes before an end-of-test frame")
                << c.name;
        RawSqlite raw(databaseFile());
        EXPECT_LE(
            raw.value(QStringLiteral("SELECT MAX(LENGTH(Druckdaten)) FROM Messungen")).toInt(), Cap)
            << c.name;
        EXPECT_LE(
            raw.value(QStringLiteral("SELECT MAX(LENGTH(Grafikdaten)) FROM Messungen")).toInt(),
            Cap)
            << c.name;
    }
}

} // namespace
