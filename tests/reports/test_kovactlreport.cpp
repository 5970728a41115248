// kovactl report end to end: a realistic lane stream imported into a fresh working folder, then
// rendered by the real program into PNG and PDF files; failures leave no file behind.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An exitCode of -1 marks a run that did not end normally, so a crash never passes as an exit
// code.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs a built program from BinDir with the given arguments. When startDir is given, it becomes
// the process's current folder. The call waits at most 60 seconds.
ProgramRun Program(const QString &name, const QStringList &args, const QString &startDir = {}) {
    // A runtime folder of our own keeps Qt's notice about a missing one off standard error.
    static QTemporaryDir runtime;
    // The runtime folder is static: it is made once per test process and shared by every run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!startDir.isEmpty())
        process.setWorkingDirectory(startDir);
    process.start(BinDir() + QLatin1Char('/') + name, args);
    process.waitForFinished(60000);
    // Both outputs are read only after the wait, so they hold what the program wrote before it
    // ended.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Each test gets a fresh work folder. It is removed with the fixture, so no test sees another
// test's database or files.
class KovactlReport : public testing::Test {
protected:
    QTemporaryDir work;

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        const QString fixtures = SourceDir() + QStringLiteral("/tests/fixtures/");
        // lanesim writes a lane stream built from the two fixture texts to standard output. SetUp
        // saves it as stream.bin and imports it into the work folder.
        const ProgramRun stream = Program(QStringLiteral("lanesim"),
                                          {QStringLiteral("--make-stream"),
                                           fixtures + QStringLiteral("realistic-printdata.txt"),
                                           fixtures + QStringLiteral("realistic-curvedata.txt")});
        ASSERT_EQ(stream.exitCode, 0) << stream.err.toStdString();
        WriteFileBytes(work.filePath(QStringLiteral("stream.bin")), stream.out);
        const ProgramRun import = kovactl({QStringLiteral("import"), work.filePath("stream.bin")});
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
        // The tests below all address the imported test by Id 1.
        ASSERT_TRUE(import.out.startsWith("stored 1 RO-MS 412")) << import.out.toStdString();
    }

    // --workdir is put in front of every command, so kovactl uses this test's folder whatever its
    // current folder is.
    ProgramRun kovactl(QStringList args, const QString &startDir = {}) {
        return Program(QStringLiteral("kovactl"), QStringList{"--workdir", work.path()} + args,
                       startDir);
    }
    QString file(const char *name) const { return work.filePath(QLatin1String(name)); }
};

} // namespace

TEST_F(KovactlReport, RendersTheNumericReportOntoAnA4Page) {
    const ProgramRun run = kovactl({"report", "1", "--kind", "numeric", "--png", file("n.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QImage page(file("n.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(2480, 3508)); // A4 at the default 300 dpi
    // The worn rear tyres of this test are reported in red.
    bool red = false;
    // Only every second row is scanned to halve the work. The loops stop at the first pure red
    // pixel.
    for (int y = 0; y < page.height() && !red; y += 2)
        for (int x = 0; x < page.width() && !red; ++x)
            red = page.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);

    const ProgramRun small =
        kovactl({"report", "1", "--kind", "numeric", "--png", file("s.png"), "--dpi", "100"});
    ASSERT_EQ(small.exitCode, 0) << small.err.toStdString();
    // The page scales with the dpi: 2480 * 100 / 300 = 826.67 rounds to 827, and 3508 * 100 / 300
    // = 1169.33 rounds to 1169.
    EXPECT_EQ(QImage(file("s.png")).size(), QSize(827, 1169));
}

TEST_F(KovactlReport, RendersTheGraphicReportsIntoPdf) {
    for (const char *kind : {"curves", "bars"}) {
        const QString path = work.filePath(QStringLiteral("%1.pdf").arg(kind));
        const ProgramRun run =
            kovactl({"report", "1", "--kind", kind, "--curves", "2", "--pdf", path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Every PDF file begins with the %PDF header, so this shows a PDF was written rather than
        // an image or nothing.
        EXPECT_TRUE(ReadFileBytes(path).startsWith("%PDF")) << kind;
    }
}

TEST_F(KovactlReport, RelativeFileNamesAreWhereTheUserStandsNotInTheWorkingDirectory) {
    QTemporaryDir user;
    ASSERT_TRUE(QDir(user.path()).mkdir(QStringLiteral("out")));
    for (const char *format : {"--png", "--pdf"}) {
        // format + 2 skips the leading "--", giving out/n.png or out/n.pdf, a path relative to the
        // current folder.
        const QString name = QStringLiteral("out/n.%1").arg(QLatin1String(format + 2));
        const ProgramRun run =
            kovactl({"report", "1", "--kind", "numeric", format, name, "--dpi", "72"}, user.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The relative name is resolved against the process's current folder (user), never against
        // --workdir.
        EXPECT_TRUE(QFile::exists(user.filePath(name))) << name.toStdString();
        EXPECT_FALSE(QFile::exists(work.filePath(name))) << name.toStdString();
    }
}

// Exit code 1 covers failures while running (an unknown Id, a folder that does not exist). Exit
// code 2 covers wrong usage, such as a bad option value, a missing output, or both outputs at
// once.
TEST_F(KovactlReport, FailuresAndWrongUsageWriteNothing) {
    struct Case {
        QStringList args;
        int exitCode;
        const char *message;
    };
    const QString out = file("out.png");
    const Case cases[] = {
        {{"report", "99", "--kind", "numeric", "--png", out}, 1, "There is no test with Id 99"},
        {{"report", "1", "--kind", "numbers", "--png", out}, 2, "--kind"},
        {{"report", "1", "--kind", "numeric"}, 2, "--png"},
        {{"report", "1", "--kind", "numeric", "--png", out, "--pdf", file("o.pdf")}, 2, "--pdf"},
        {{"report", "1", "--kind", "numeric", "--png", out, "--dpi", "5000"}, 2, "--dpi"},
        {{"report", "1", "--kind", "curves", "--curves", "5", "--png", out}, 2, "--curves"},
        {{"report", "x", "--kind", "numeric", "--png", out}, 2, "ID"},
        {{"report", "1", "--kind", "numeric", "--png", file("no/such/folder/r.png")}, 1, "r.png"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = kovactl(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("kovactl: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // After every case the work folder holds no PNG or PDF. stream.bin and the database do not
    // match these patterns.
    EXPECT_EQ(QDir(work.path()).entryList({"*.png", "*.pdf"}, QDir::Files), QStringList());
}
