// kovactl under hostile or unlucky input, run as a real process on real files: arguments typed
// from another folder, input that holds no complete test, files far larger than a test, control
// characters from the lane, and tests that never end.
#include "../store/rawsqlite.h"
#include "lanestream.h"
#include "programrun.h"
#include "store/database.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
