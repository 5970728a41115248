// kovactl show of the realistic car test, byte for byte against the golden files in
// tests/golden: any change in a decoded or evaluated field shows in review as a change of those
// files. Regenerate them with KOVA_UPDATE_GOLDEN=1 (see tests/golden/README.md).
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built tool with "show 1" on the work directory and returns its standard output. It
// waits up to 60 seconds, and on a non-zero exit it reports the standard error. The expectations
// do not abort, so the output is returned even after a failure.
QByteArray Show(const QTemporaryDir &dir, const char *language) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config")); // no engine configuration
    process.setProcessEnvironment(env);
    process.start(BinDir() + "/kovactl",
                  {"--workdir", dir.path(), "--lang", QString::fromLatin1(language), "show", "1"});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace

// Builds one measurement row from the fixture files in a fresh database; "show 1" in Show()
// expects it to have Id 1. The inner block ends the database and table objects before the tool
// opens the same work directory.
TEST(ShowGolden, RealisticTestInEveryLanguage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const QString fixtures = SourceDir() + QStringLiteral("/tests/fixtures/");
        KovaDatabase database(dir.filePath("kovadb"));
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.open();
        taMessungen.append();
        taMessungen.setField("Kennzeichen", QStringLiteral("RO-MS 412"));
        taMessungen.setField("Datum", QDate(2026, 12, 15));
        taMessungen.setField("Uhrzeit", QTime(14, 5, 33));
        taMessungen.setField("AuftragsNr", QStringLiteral("4711    "));
        taMessungen.setField("Km", 123456.0);
        taMessungen.setField("HU", QStringLiteral("06.2027"));
        taMessungen.setField("AU", QStringLiteral("06.2027"));
        taMessungen.setField("Bearbeitet", QStringLiteral("n"));
        taMessungen.setField("Druckdaten", ReadFileBytes(fixtures + "realistic-printdata.txt"));
        taMessungen.setField("Grafikdaten", ReadFileBytes(fixtures + "realistic-curvedata.txt"));
        taMessungen.post();
    }
    // With KOVA_UPDATE_GOLDEN set, each output is first written over its golden file, so the
    // comparison passes and any change appears in the files themselves.
    const bool update = qEnvironmentVariableIsSet("KOVA_UPDATE_GOLDEN");
    // Each language has its own golden file and is compared separately, so one failure names the
    // language that differs.
    for (const char *language : {"de", "en", "fr"}) {
        const QString golden =
            SourceDir() + QStringLiteral("/tests/golden/realistic-show-%1.json").arg(language);
        const QByteArray shown = Show(dir, language);
        if (update)
            WriteFileBytes(golden, shown);
        EXPECT_EQ(shown, ReadFileBytes(golden))
            << "kovactl show differs from " << golden.toStdString()
            << "; if the change is intended, regenerate with KOVA_UPDATE_GOLDEN=1";
    }
}
