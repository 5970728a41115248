// kovactl loads the settings file of its working directory as the assistant does at start: a
// missing file means defaults; a damaged one is said once, and the command goes on with the
// settings of a new installation, as the assistant does.
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct KovactlRun {
    int exitCode;
    QString err;
};

KovactlRun Kovactl(const QString &workDir, const QStringList &args) {
    QProcess process;
    process.start(BinDir() + "/kovactl", QStringList{"--workdir", workDir} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(KovactlSettings, AMissingSettingsFileIsNoErrorAndAShortOneIsSaidOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Importing an empty byte stream needs the settings and stores nothing.
    const QString stream = dir.filePath("empty.bin");
    WriteFileBytes(stream, QByteArray());
    const KovactlRun clean = Kovactl(dir.path(), {"import", stream});
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    EXPECT_EQ(clean.err.toStdString(), "kovactl: no test found\n");

    WriteFileBytes(dir.filePath("KOVA_Assistant.ini"), QByteArray(20, '\1'));
    const KovactlRun run = Kovactl(dir.path(), {"import", stream});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(),
              ("kovactl: Cannot read \"" + dir.filePath("KOVA_Assistant.ini") +
               "\": the file holds 20 of 32 bytes; the settings of a new installation are used\n"
               "kovactl: no test found\n")
                  .toStdString());
}
