// kovactl runs the commands that draw nothing itself, without the GUI libraries, and hands every
// other call to kovactl-full: the same output and exit status either way, beside it in a build
// tree and in ../libexec/ when installed; a call it cannot hand over fails saying why.
#include "programrun.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

class KovactlHandover : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(station())); }
    QTemporaryDir dir;
    QString station() const { return dir.filePath(QStringLiteral("station")); }
};

TEST_F(KovactlHandover, EveryCallSaysAndEndsAsTheFullProgramDoes) {
    // The station with its database, made by a first call.
    ASSERT_EQ(RunProgram(QStringLiteral("kovactl"),
                         {QStringLiteral("--workdir"), station(), QStringLiteral("list")})
                  .exitCode,
              0);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // Calls kovactl runs itself, calls it hands over, and wrong ones of both kinds.
    const QStringList calls[] = {
        {QStringLiteral("list")},
        {QStringLiteral("list"), QStringLiteral("--archive"), QStringLiteral("--csv")},
        {QStringLiteral("list"), QStringLiteral("--nonsense")},
        {QStringLiteral("history"), QStringLiteral("RO-MS 1")},
        {QStringLiteral("delete"), QStringLiteral("7")},
        {QStringLiteral("file"), QStringLiteral("--help")},
        {QStringLiteral("stats"), QStringLiteral("--json")},
        {QStringLiteral("show"), QStringLiteral("7")},
        {QStringLiteral("report"), QStringLiteral("7"), QStringLiteral("--kind"),
         QStringLiteral("numeric"), QStringLiteral("--pdf"), pdf},
        {QStringLiteral("report")},
        {QStringLiteral("no-such-command")},
        {QStringLiteral("--help")},
        {QStringLiteral("--version")},
        {QStringLiteral("--nonsense"), QStringLiteral("list")},
        {QStringLiteral("--lang"), QStringLiteral("xx"), QStringLiteral("list")},
        {},
    };
    for (const QStringList &call : calls) {
        const QStringList args = QStringList{QStringLiteral("--workdir"), station()} + call;
        const ProgramRun front = RunProgram(QStringLiteral("kovactl"), args);
        const ProgramRun full = RunProgram(QStringLiteral("kovactl-full"), args);
        const std::string named = call.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(front.exitCode, full.exitCode) << named;
        EXPECT_EQ(front.out, full.out) << named;
        EXPECT_EQ(front.err, full.err) << named;
    }
    // The overview names every command, those kovactl hands over too.
    const ProgramRun overview = RunProgram(QStringLiteral("kovactl"), {QStringLiteral("--help")});
    for (const char *command : {"list", "report", "serve", "migrate", "import", "show", "stats"})
        EXPECT_TRUE(overview.out.contains(QByteArray("\n  ") + command + ' ')) << command;
}

// The shared libraries a run of the program loaded, as the dynamic loader reports them.
QString LoadedLibraries(const QString &program, const QStringList &args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromLocal8Bit(process.readAllStandardError());
}

TEST_F(KovactlHandover, ACommandThatDrawsNothingLoadsNoGuiLibrary) {
    const QStringList list = {QStringLiteral("--workdir"), station(), QStringLiteral("list")};
    const QString loaded = LoadedLibraries(BinDir() + QStringLiteral("/kovactl"), list);
    ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Sql"))) << loaded.left(2000).toStdString();
    for (const char *library : {"libQt6Gui", "libfontconfig", "libfreetype", "libQt6SerialPort",
                                "libpx.", "libQt6Network", "libX11", "libQt6DBus"})
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
    // The full program does load them: the check above sees what it is meant to see.
    EXPECT_TRUE(LoadedLibraries(BinDir() + QStringLiteral("/kovactl-full"), list)
                    .contains(QLatin1String("libQt6Gui")));
}

TEST_F(KovactlHandover, InstalledItHandsOverToLibexecAndSaysWhenThatIsMissing) {
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + QStringLiteral("/libexec"));
    QDir().mkpath(prefix + QStringLiteral("/share/kova-assistant"));
    const QString kovactl = prefix + QStringLiteral("/bin/kovactl");
    const QString full = prefix + QStringLiteral("/libexec/kovactl-full");
    ASSERT_TRUE(QFile::copy(BinDir() + QStringLiteral("/kovactl"), kovactl));
    ASSERT_TRUE(QFile::copy(BinDir() + QStringLiteral("/kovactl-full"), full));
    // The overview comes from the full program.
    const QStringList help = {QStringLiteral("--workdir"), station(), QStringLiteral("--help")};
    const auto run = [this](const QString &program, const QStringList &args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        process.setProcessEnvironment(env);
        process.start(program, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::make_tuple(process.exitCode(), process.readAllStandardOutput(),
                               process.readAllStandardError());
    };
    const auto [helpCode, helpOut, helpErr] = run(kovactl, help);
    EXPECT_EQ(helpCode, 0) << helpErr.toStdString();
    EXPECT_TRUE(helpOut.contains("\n  report ")) << helpOut.toStdString();

    ASSERT_TRUE(QFile::remove(full));
    const auto [exitCode, out, err] = run(kovactl, help);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(err.startsWith("kovactl: cannot start ")) << err.toStdString();
    EXPECT_TRUE(err.contains("libexec/kovactl-full")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    // In the language --lang names, as kovactl's other errors.
    const auto [deCode, deOut, deErr] =
        run(kovactl, {QStringLiteral("--lang"), QStringLiteral("de"), QStringLiteral("--help")});
    EXPECT_EQ(deCode, 1);
    EXPECT_TRUE(deErr.startsWith("kovactl: ")) << deErr.toStdString();
    EXPECT_TRUE(deErr.contains("libexec/kovactl-full kann nicht gestartet werden: "))
        << deErr.toStdString();
    // What kovactl runs itself still runs.
    EXPECT_EQ(std::get<0>(run(kovactl, {QStringLiteral("--workdir"), station(),
                                        QStringLiteral("stats"), QStringLiteral("--json")})),
              0);
}

} // namespace
