// Where the programs find their files: the station folder before the program folder for
// "Params.ini" and "languages.tsv", writes into the station, the station chosen by option,
// current folder, shared configuration or the user's data folder, the program's files in a build
// tree and in an installed tree; kovactl installed, started outside any station.
#include "app/readystate.h"
#include "app/stationfolder.h"
#include "base/error.h"
#include "settings/Firma.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets an environment variable for the scope of one test, restoring the old value after.
class ScopedEnv {
public:
    // Reads the old value before overwriting it; qgetenv gives a null array when the variable is
    // unset, and the destructor relies on that to tell unset apart from set-but-empty.
    ScopedEnv(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    // Puts the environment back as it was: a variable that did not exist before is removed again
    // rather than left set to an empty value.
    ~ScopedEnv() {
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }

private:
    // Only the pointer is kept, not a copy, so the name passed in must outlive the object; the
    // string literals used in this file do.
    const char *m_name;
    QByteArray m_old;
};

// Each test gets its own temporary folder holding empty "station" and "program" subfolders, so
// files written by one test are never seen by another.
class StationFiles : public testing::Test {
protected:
    // A failing ASSERT here stops the test before any path built from an invalid temporary folder
    // is used.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("station"));
        QDir(dir.path()).mkpath(QStringLiteral("program"));
    }
    // The trailing slash lets callers append a file name directly, e.g. station() + "Params.ini"
    // gives "<tmp>/station/Params.ini".
    QString station() const { return dir.filePath(QStringLiteral("station")) + QLatin1Char('/'); }
    QString program() const { return dir.filePath(QStringLiteral("program")) + QLatin1Char('/'); }

    // A company file whose first line is name, written as "Speichern" writes it.
    static void WriteCompany(const QString &folder, const QString &name) {
        // The context has a ProgramFolder but no station folder, so the write goes to folder +
        // "Params.ini", as the last check of the second test shows.
        ReportContext context;
        context.ProgramFolder = folder;
        SaveCompanyLines(context, {name});
    }
    // A tab-separated table of a header row and one txtMenuFile row; column 1 is German, so
    // text(txtMenuFile, 1) returns fileMenu.
    static void WriteLanguages(const QString &folder, const QString &fileMenu) {
        WriteFileBytes(folder + QStringLiteral("languages.tsv"),
                       QStringLiteral("row\tGerman\tEnglish\tFrench\ntxtMenuFile\t%1\t&File\t"
                                      "&Fichier\n")
                           .arg(fileMenu)
                           .toUtf8());
    }
    // Each call builds a fresh AppState from the files on disk, so a second call sees what the
    // first state wrote. WorkDir is the station path without the trailing slash that StationFolder
    // carries.
    std::unique_ptr<AppState> start() const {
        StartUp startUp;
        startUp.WorkDir = dir.filePath(QStringLiteral("station"));
        startUp.StationFolder = station();
        startUp.ProgramFolder = program();
        return MakeReadyState(startUp);
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

// The four cases cover every combination of the two files being present in the station folder, the
// program folder, both or neither.
TEST_F(StationFiles, TheStationsFilesAreReadBeforeTheProgramFolders) {
    struct Case {
        bool inStation;
        bool inProgram;
        QString expected; // the company's first line and the German "File" menu
    };
    // With neither file present the company's first line is an empty string and the menu must fall
    // back to "&Datei".
    const Case cases[] = {{true, true, QStringLiteral("Station")},
                          {false, true, QStringLiteral("Programm")},
                          {true, false, QStringLiteral("Station")},
                          {false, false, QString()}};
    for (const Case &c : cases) {
        // Both files are removed from both folders first so that a previous case's files cannot
        // decide this one; removing a missing file is harmless.
        for (const QString &folder : {station(), program()}) {
            QFile::remove(folder + QStringLiteral("Params.ini"));
            QFile::remove(folder + QStringLiteral("languages.tsv"));
        }
        if (c.inStation) {
            WriteCompany(station(), QStringLiteral("Station"));
            WriteLanguages(station(), QStringLiteral("Station"));
        }
        if (c.inProgram) {
            WriteCompany(program(), QStringLiteral("Programm"));
            WriteLanguages(program(), QStringLiteral("Programm"));
        }
        const std::unique_ptr<AppState> state = start();
        const QString where =
            QStringLiteral("station %1, program %2").arg(c.inStation).arg(c.inProgram);
        // CompanyLines must have a first entry even when no Params.ini exists anywhere.
        EXPECT_EQ(state->CompanyLines[0], c.expected) << where.toStdString();
        EXPECT_EQ(state->languageTable.text(LangRow::txtMenuFile, 1),
                  c.expected.isEmpty() ? QStringLiteral("&Datei") : c.expected)
            << where.toStdString();
        // The streamed message is only evaluated when the check fails, that is when the optional
        // holds an error, so dereferencing it here cannot touch an empty optional.
        EXPECT_FALSE(state->LanguageFileError) << state->LanguageFileError->English().toStdString();
    }
}

// Saving through the running state must leave the program folder's copy untouched and put the new
// file into the station, which then shadows the program's copy.
TEST_F(StationFiles, TheCompanyAddressIsWrittenIntoTheStationAndReadFromThereOn) {
    WriteCompany(program(), QStringLiteral("Programm"));
    // A byte snapshot of the shipped file, compared after the save to prove the program folder was
    // not written.
    const QByteArray shipped = ReadFileBytes(program() + QStringLiteral("Params.ini"));
    std::unique_ptr<AppState> state = start();
    ASSERT_EQ(state->CompanyLines[0], QStringLiteral("Programm"));
    SaveCompanyLines(*state, {QStringLiteral("Prüfstelle Nord")});
    EXPECT_EQ(ReadFileBytes(program() + QStringLiteral("Params.ini")), shipped);
    // The station file appears, and its size must equal CompanyFileSize.
    EXPECT_EQ(QFileInfo(station() + QStringLiteral("Params.ini")).size(), CompanyFileSize);
    // A fresh start now reads the station's copy before the program's.
    EXPECT_EQ(start()->CompanyLines[0], QStringLiteral("Prüfstelle Nord"));

    // Without a station folder (a build tree's tests, the window tests): the program folder.
    ReportContext context;
    context.ProgramFolder = program();
    EXPECT_EQ(CompanyWritePath(context), program() + QStringLiteral("Params.ini"));
}

// The order tried: the option, a current folder that already is a station, the current folder of a
// build tree, the shared configuration, and last the user's data folder.
TEST_F(StationFiles, TheStationIsChosenByOptionCurrentFolderSharedConfigurationOrUserData) {
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString configDirs = dir.filePath(QStringLiteral("etc-xdg"));
    const QString shared = dir.filePath(QStringLiteral("srv/kova"));
    const QString userData = dir.filePath(QStringLiteral("data"));
    // Home exists but is no station: it has neither a kovadb folder nor a KOVA_Assistant.ini.
    QDir().mkpath(home);
    // Both variables point into the temporary folder, so no case reads or writes the real user's
    // data or system configuration; they are restored when the test ends.
    ScopedEnv dataHome("XDG_DATA_HOME", userData);
    ScopedEnv configs("XDG_CONFIG_DIRS", configDirs);
    const QString isStation = dir.filePath(QStringLiteral("old-station"));
    // A folder counts as a station when it has a kovadb subfolder.
    QDir().mkpath(isStation + QStringLiteral("/kovadb"));
    const QString hasSettings = dir.filePath(QStringLiteral("settings-only"));
    QDir().mkpath(hasSettings);
    // A folder with only a KOVA_Assistant.ini and no kovadb folder must be recognised as a station
    // too.
    WriteFileBytes(hasSettings + QStringLiteral("/KOVA_Assistant.ini"), QByteArray(32, '\0'));

    struct Case {
        const char *what;
        QString option;
        QString current;
        bool installed;
        bool sharedConfig;
        QString expected;
        StationSource source;
    };
    // A relative option resolves against the current folder ("named" in home gives home/named). A
    // build tree (installed false) takes the current folder even though home is no station and a
    // shared configuration exists.
    const Case cases[] = {
        {"option", QStringLiteral("named"), home, true, true, home + QStringLiteral("/named"),
         StationSource::Option},
        {"current is a station (database folder)",
         {},
         isStation,
         true,
         true,
         isStation,
         StationSource::CurrentFolder},
        {"current is a station (settings file)",
         {},
         hasSettings,
         true,
         true,
         hasSettings,
         StationSource::CurrentFolder},
        {"build tree", {}, home, false, true, home, StationSource::CurrentFolder},
        {"shared", {}, home, true, true, shared, StationSource::SharedConfig},
        {"user's own",
         {},
         home,
         true,
         false,
         userData + QStringLiteral("/kova-assistant/station"),
         StationSource::UserDefault},
    };
    for (const Case &c : cases) {
        // The shared configuration is removed before each case so only cases with sharedConfig set
        // can see station.conf.
        QDir(configDirs).removeRecursively();
        if (c.sharedConfig) {
            QDir().mkpath(configDirs + QStringLiteral("/kova"));
            WriteFileBytes(configDirs + QStringLiteral("/kova/station.conf"),
                           QStringLiteral("# the lane's PC\nSTATION=%1\n").arg(shared).toUtf8());
        }
        const StationChoice choice = ChooseStation(c.option, c.current, c.installed);
        EXPECT_EQ(choice.folder, c.expected) << c.what;
        EXPECT_EQ(choice.source, c.source) << c.what;
        // Every chosen folder exists afterwards, including the shared and user folders that
        // nothing made before the call.
        EXPECT_TRUE(QFileInfo(choice.folder).isDir()) << c.what;
    }
    // Nothing but the chosen folders was made in the home folder.
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("named")});

    // An option naming an existing plain file must be refused with KovaError rather than used as a
    // folder.
    WriteFileBytes(home + QStringLiteral("/a-file"), "x");
    EXPECT_THROW(ChooseStation(QStringLiteral("a-file"), home, true), KovaError);
    QDir().mkpath(configDirs + QStringLiteral("/kova"));
    // The loop's last case left no configuration, so it is made again, here with a relative
    // STATION path, which must be refused.
    WriteFileBytes(configDirs + QStringLiteral("/kova/station.conf"), "STATION=relative/path\n");
    EXPECT_THROW(ChooseStation({}, home, true), KovaError);
}

// A folder holding bmpsScreen beside the program marks a build tree; bin/ with
// share/kova-assistant/bmpsScreen beside it marks an installed tree.
TEST_F(StationFiles, TheProgramsFilesLieBesideItInABuildTreeAndUnderShareWhenInstalled) {
    const QString build = dir.filePath(QStringLiteral("build/bin"));
    QDir().mkpath(build + QStringLiteral("/bmpsScreen"));
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + QStringLiteral("/share/kova-assistant/bmpsScreen"));

    const ProgramFiles inBuild = FindProgramFiles(build);
    EXPECT_EQ(inBuild.folder, build + QLatin1Char('/'));
    EXPECT_FALSE(inBuild.installed);
    const ProgramFiles installed = FindProgramFiles(prefix + QStringLiteral("/bin"));
    EXPECT_EQ(installed.folder, prefix + QStringLiteral("/share/kova-assistant/"));
    EXPECT_TRUE(installed.installed);
    // The test binaries themselves run from a build tree, so their own folder must be found as the
    // program folder.
    EXPECT_EQ(FindProgramFiles(BinDir()).folder, BinDir() + QLatin1Char('/'));
}

// Runs a copy of kovactl from a fake installed prefix with a working folder that is no station and
// no shared configuration, so it must fall back to the user's data folder.
TEST_F(StationFiles, InstalledKovactlStartedOutsideAStationWorksInTheUsersOwn) {
    // An installed tree: the program in bin/, its files in share/kova-assistant/ with a shipped
    // language file whose "File" menu the station's own file replaces.
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + QStringLiteral("/share/kova-assistant"));
    ASSERT_TRUE(QFile::copy(BinDir() + QStringLiteral("/kovactl"),
                            prefix + QStringLiteral("/bin/kovactl")));
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);

    QProcess process;
    // XDG_DATA_HOME and XDG_CONFIG_HOME point under the fake home, and XDG_CONFIG_DIRS at a folder
    // that does not exist, so no station.conf can be found.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("no-etc")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(prefix + QStringLiteral("/bin/kovactl"), {QStringLiteral("list")});
    // waitForFinished returns false after 60 seconds, failing the test instead of hanging.
    ASSERT_TRUE(process.waitForFinished(60000));
    // Standard error is shown only when the exit code is not 0.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString userStation = home + QStringLiteral("/.local/share/kova-assistant/station");
    // The database must be created in the user's station, and nothing under the working folder.
    EXPECT_TRUE(QFileInfo(userStation + QStringLiteral("/kovadb/kovadb.sqlite")).isFile());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/kovadb")));
}

} // namespace
