// kovactl under hostile or unlucky input, run as a real process on real files: arguments typed
// from another folder, input that holds no complete test, files far larger than a test, control
// characters from the lane, and tests that never end.
#include "../store/rawsqlite.h"
#include "lanestream.h"
#include "programrun.h"
#include "pty.h"
#include "store/database.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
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

// The lane's test for vehicle n: 13 text lines, a curve of channel 8, ended.
LaneStream NumberedTest(int n) {
    LaneStream stream;
    stream.section(0x31).text("      " + QByteArray::number(n));
    stream.vehicleBlock("KM  " + QByteArray::number(1000 + n), "  T-" + QByteArray::number(n),
                        "HU/AU     065075");
    stream.curve(8, QByteArray(1, char(n))).section(0x00).endOfTest();
    return stream;
}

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
                        "[--idle-ms N] [--tests N]\n")},
        {{"--workdir", workDir(), "show", "99"},
         1,
         QStringLiteral("kovactl: There is no test with Id 99.\n")},
        {{"--workdir", workDir(), "report", "99", "--kind", "numeric", "--png", "r.png"},
         1,
         QStringLiteral("kovactl: There is no test with Id 99.\n")},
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

} // namespace
