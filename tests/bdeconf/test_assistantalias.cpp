// The assistant opens its tables through the alias that KovaBdeConf wrote: kovactl (the
// assistant's library without a window) runs as its own process on the engine configuration that
// the utility repaired, imports a lane test and lists it.
#include "bdesetup.h"
#include "workstation.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class AssistantAlias : public testing::Test {
protected:
    Workstation station;
    QString workDir() const { return station.path(QStringLiteral("work")); }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(workDir())); }

    // Runs a built program with the workstation's configuration folder as $XDG_CONFIG_HOME.
    RunResult run(const QString &program, const QStringList &args,
                  const QString &outputFile = QString()) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), station.configHome());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), station.path(QString()));
        process.setProcessEnvironment(env);
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        process.start(QStringLiteral(KOVA_BIN_DIR "/") + program, args);
        if (!process.waitForStarted() || !process.waitForFinished(120000))
            return {-1, QString(), process.errorString()};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    RunResult kovactl(const QStringList &args) const {
        return run(QStringLiteral("kovactl"),
                   QStringList{QStringLiteral("--workdir"), workDir()} + args);
    }
};

TEST_F(AssistantAlias, TestsAreStoredAndFoundThroughTheRecreatedAlias) {
    // An alias that points elsewhere: the assistant follows it.
    const QString elsewhere = station.path(QStringLiteral("elsewhere"));
    station.writeConfig(
        "[ALIAS kovadb]\nPATH=" + elsewhere.toUtf8() +
        "\nDEFAULT DRIVER=PARADOX\n\n[DRIVER PARADOX]\nNET DIR=C:\\Windows\\Temp\n");
    const RunResult before = kovactl({QStringLiteral("list")});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/kovadb.sqlite")).isFile());
    EXPECT_EQ(ReadAlias(station.configFile()).correct, false);

    const AliasState repaired = RecreateAlias(station.configFile());
    EXPECT_EQ(repaired.caption, QStringLiteral("Kovadb Alias = .\\KOVADB"));
    ASSERT_TRUE(QDir(elsewhere).removeRecursively());

    const QString stream = station.path(QStringLiteral("test.stream"));
    const QString fixtures = QStringLiteral(KOVA_SOURCE_DIR "/tests/fixtures/");
    const RunResult made =
        run(QStringLiteral("lanesim"),
            {QStringLiteral("--make-stream"), fixtures + QStringLiteral("realistic-printdata.txt"),
             fixtures + QStringLiteral("realistic-curvedata.txt")},
            stream);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    const RunResult imported = kovactl({QStringLiteral("import"), stream});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("RO-MS 412"))) << imported.out.toStdString();
    const RunResult listed = kovactl({QStringLiteral("list")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("RO-MS 412"))) << listed.out.toStdString();

    // The tables live in the folder of the recreated alias, .\kovadb of the working directory.
    EXPECT_TRUE(QFileInfo(workDir() + QStringLiteral("/kovadb/kovadb.sqlite")).isFile());
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

} // namespace
