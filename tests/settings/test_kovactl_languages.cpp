// kovactl with the Polish and the Russian language file: --language-table for one call, and the
// program folder's "languages.tsv" (a copy of kovactl in a folder of its own), each selecting its
// country variant's limits and gravity factor in `kovactl show`; a faulty file named for the
// call fails it, a faulty file of the program folder is told and the call goes on.
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct KovactlRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class KovactlLanguages : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        const QString fixtures = SourceDir() + "/tests/fixtures/";
        KovaDatabase database(work.filePath("kovadb"));
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.open();
        taMessungen.append();
        taMessungen.setField("Kennzeichen", QStringLiteral("RO-MS 412"));
        taMessungen.setField("Datum", QDate(2026, 12, 15));
        taMessungen.setField("Uhrzeit", QTime(14, 5, 33));
        taMessungen.setField("Bearbeitet", QStringLiteral("n"));
        taMessungen.setField("Druckdaten", ReadFileBytes(fixtures + "realistic-printdata.txt"));
        taMessungen.setField("Grafikdaten", ReadFileBytes(fixtures + "realistic-curvedata.txt"));
        taMessungen.post();
    }

    KovactlRun kovactl(const QStringList &args, const QString &program = BinDir() + "/kovactl") {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", work.filePath("config")); // no engine configuration
        process.setProcessEnvironment(env);
        process.start(program, QStringList{"--workdir", work.path()} + args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }
    static QJsonObject Json(const KovactlRun &run) {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).object();
    }
    // kovactl copied into a program folder of its own, beside this language file.
    QString kovactlBeside(const QByteArray &languageFile) {
        const QString folder = program.path();
        const QString copy = folder + "/kovactl";
        if (!QFile::exists(copy)) {
            EXPECT_TRUE(QFile::copy(BinDir() + "/kovactl", copy));
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        WriteFileBytes(folder + "/languages.tsv", languageFile);
        return copy;
    }

    QTemporaryDir work;
    QTemporaryDir program;
};

struct Variant {
    const char *file;
    const char *variant;
    double gravity;
    const char *className; // of the realistic car in the third language
    double decelMin;
    double pedalForceMax;
};
const Variant Variants[] = {
    {"docs/languages-pl.tsv", "PL", 10.0, "Sam. osob.", 50, 500},
    {"docs/languages-ru.tsv", "RUS", 9.81, "M1", 0.59, 490},
};

void ExpectVariant(const QJsonObject &shown, const Variant &v) {
    EXPECT_EQ(shown["CountryVariant"].toString(), QLatin1String(v.variant)) << v.file;
    EXPECT_EQ(shown["GravityFactor"].toDouble(), v.gravity) << v.file;
    const QJsonObject limits = shown["LimitSet"].toObject();
    EXPECT_EQ(limits["ClassName"].toString(), QString::fromUtf8(v.className)) << v.file;
    EXPECT_DOUBLE_EQ(limits["DecelMin"].toDouble(), v.decelMin) << v.file;
    EXPECT_DOUBLE_EQ(limits["PedalForceMax"].toDouble(), v.pedalForceMax) << v.file;
}

} // namespace

TEST_F(KovactlLanguages, ALanguageTableForOneCallSelectsItsVariant) {
    for (const Variant &v : Variants)
        ExpectVariant(Json(kovactl({"--language-table", SourceDir() + "/" + v.file, "--lang", "fr",
                                    "show", "1"})),
                      v);
    // The next call without it runs the built-in table.
    const QJsonObject eu = Json(kovactl({"show", "1"}));
    EXPECT_EQ(eu["CountryVariant"].toString(), "EU");
    EXPECT_EQ(eu["GravityFactor"].toDouble(), 9.81);
}

TEST_F(KovactlLanguages, TheProgramFoldersLanguageFileIsUsedByEveryCall) {
    for (const Variant &v : Variants) {
        const QString copy = kovactlBeside(ReadFileBytes(SourceDir() + "/" + v.file));
        const KovactlRun run = kovactl({"--lang", "fr", "show", "1"}, copy);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        ExpectVariant(Json(run), v);
    }
}

TEST_F(KovactlLanguages, AFaultyFileNamedForTheCallFailsIt) {
    const QString bad = work.filePath("bad.tsv");
    WriteFileBytes(bad, "row\tde\ten\tpl\ntxtLangThird\tpolnisch\tPolish\n");
    const KovactlRun run = kovactl({"--language-table", bad, "show", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith("kovactl: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("bad.tsv, line 2:")) << run.err.toStdString();
    // A file that is not there fails alike, for a command that shows no texts as well.
    const KovactlRun missing = kovactl({"--language-table", work.filePath("none.tsv"), "list"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.tsv")) << missing.err.toStdString();
}

TEST_F(KovactlLanguages, AFaultyProgramFolderFileIsToldAndTheCallRunsTheBuiltInTable) {
    const QString copy = kovactlBeside(
        "row\tde\ten\tpl\ntxtLangThird\tpolnisch\tPolish\tpolski\ntxtNoSuchRow\ta\tb\tc\n");
    const KovactlRun run = kovactl({"show", "1"}, copy);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("languages.tsv, line 3:")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_EQ(Json(run)["CountryVariant"].toString(), "EU");
}

// Standard error speaks English, which scripts read; --lang names another language by its code
// or by the column of the language table, and the message comes from the same row as the
// window's. Polish and Russian need a table whose third language they are.
TEST_F(KovactlLanguages, MessagesSpeakEnglishUnlessLangNamesALanguage) {
    const QString pl = SourceDir() + "/docs/languages-pl.tsv";
    const QString ru = SourceDir() + "/docs/languages-ru.tsv";
    struct Case {
        QStringList options;
        const char *line;
    };
    const Case cases[] = {
        {{}, "There is no test with Id 99."},
        {{"--language-table", pl}, "There is no test with Id 99."},
        {{"--lang", "en"}, "There is no test with Id 99."},
        {{"--lang", "de"}, "Es gibt keinen Test mit der Id 99."},
        {{"--lang", "1"}, "Es gibt keinen Test mit der Id 99."},
        {{"--lang", "fr"}, "Il n'y a pas de test avec l'Id 99."},
        {{"--lang", "3"}, "Il n'y a pas de test avec l'Id 99."},
        {{"--lang", "pl", "--language-table", pl}, "Nie ma testu o Id 99."},
        {{"--lang", "3", "--language-table", pl}, "Nie ma testu o Id 99."},
        {{"--lang", "ru", "--language-table", ru}, "Нет теста с Id 99."},
    };
    for (const Case &c : cases) {
        const KovactlRun run = kovactl(c.options + QStringList{"show", "99"});
        const std::string name = c.options.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("kovactl: ") + QString::fromUtf8(c.line) +
                                     QLatin1Char('\n')))
            << name << ": " << run.err.toStdString();
    }
    // A notice the command goes on after speaks the same language.
    WriteFileBytes(work.filePath("KOVA_Assistant.ini"), QByteArray(20, '\0'));
    const KovactlRun notice = kovactl({"--lang", "de", "housekeeping"});
    EXPECT_EQ(notice.exitCode, 0);
    EXPECT_TRUE(notice.err.contains("die Datei enthält 20 von 32 Bytes; es gelten die "
                                    "Einstellungen einer neuen Installation"))
        << notice.err.toStdString();

    for (const char *code : {"pl", "ru"}) {
        const KovactlRun refused = kovactl({"--lang", code, "show", "1"});
        EXPECT_EQ(refused.exitCode, 2) << code;
        EXPECT_TRUE(refused.err.contains(
            QStringLiteral("--lang %1 needs a language table").arg(QLatin1String(code))))
            << refused.err.toStdString();
    }
    EXPECT_EQ(kovactl({"--lang", "it", "show", "1"}).exitCode, 2);
}
