// The engine configuration file: defaults, round trip through the file, alias folders, drivers.
#include "base/error.h"
#include "store/database.h"
#include "store/engineconfig.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

class EngineConfigTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // The configuration path lies two folders deep in the temporary folder, and nothing creates
    // those folders in advance. The tests that save do not create them, while the tests that write
    // bytes directly create them first.
    QString configFile() const { return dir.filePath(QStringLiteral("cfg/kova/engine.conf")); }
};

TEST_F(EngineConfigTest, MissingFileGivesTheBuiltInAliasBesideTheWorkingDirectory) {
    // With no file, the configuration has no alias of its own, yet ResolveAlias still yields a
    // built-in kovadb entry, matching the name regardless of case. Any other name throws.
    const EngineConfig config = EngineConfig::Load(configFile());
    EXPECT_FALSE(config.IsAlias(KovaAliasName));
    const EngineAlias alias = ResolveAlias(config, QStringLiteral("KOVADB"));
    EXPECT_EQ(alias.path, QStringLiteral(".\\kovadb"));
    EXPECT_EQ(alias.driver, QStringLiteral("PARADOX"));
    // AliasFolder turns the backslashed relative path into a folder under the given working
    // directory, with forward slashes.
    EXPECT_EQ(AliasFolder(alias, QStringLiteral("/work/lane")),
              QStringLiteral("/work/lane/kovadb"));
    EXPECT_THROW(ResolveAlias(config, QStringLiteral("other")), KovaError);
}

TEST_F(EngineConfigTest, SavedEntriesReadBackExactly) {
    EngineConfig config;
    // The path holds backslashes and a blank, and the NET DIR value ends in a blank. The reload
    // must keep both exactly.
    config.AddStandardAlias(QStringLiteral("kovadb"), QStringLiteral("data\\lane 1\\kovadb"),
                            QStringLiteral("PARADOX"));
    config.SetDriverEntry(QStringLiteral("PARADOX"), QStringLiteral("NET DIR"),
                          QStringLiteral("c:\\ "));
    config.SetDriverEntry(QStringLiteral("PARADOX"), QStringLiteral("LANGDRIVER"),
                          QStringLiteral("ascii"));
    config.Save(configFile());

    const EngineConfig read = EngineConfig::Load(configFile());
    // Entry names match without regard to case; the value keeps its trailing blank.
    EXPECT_EQ(read.DriverEntry(QStringLiteral("paradox"), QStringLiteral("net dir")),
              QStringLiteral("c:\\ "));
    // Entry names come back in the order they were set.
    EXPECT_EQ(read.DriverEntries(QStringLiteral("PARADOX")),
              (QStringList{QStringLiteral("NET DIR"), QStringLiteral("LANGDRIVER")}));
    const QStringList params = read.GetAliasParams(QStringLiteral("KovaDB"));
    ASSERT_FALSE(params.isEmpty());
    // mid(5) drops the five characters of the PATH= prefix, leaving the stored path.
    EXPECT_EQ(params.first().mid(5), QStringLiteral("data\\lane 1\\kovadb"));
    EXPECT_EQ(AliasFolder(ResolveAlias(read, KovaAliasName), QStringLiteral("/w")),
              QStringLiteral("/w/data/lane 1/kovadb"));
}

// After a delete, adding the name again creates it anew, and a later add of the same name replaces
// the earlier one. Only the last path is saved, and it is written as PATH=.\kovadb.
TEST_F(EngineConfigTest, RecreatingAnAliasReplacesIt) {
    EngineConfig config;
    config.AddStandardAlias(QStringLiteral("kovadb"), QStringLiteral("C:\\kovadb"),
                            QStringLiteral("PARADOX"));
    config.DeleteAlias(QStringLiteral("KOVADB"));
    EXPECT_FALSE(config.IsAlias(QStringLiteral("kovadb")));
    config.AddStandardAlias(QStringLiteral("kovadb"), QStringLiteral("/srv/kova"),
                            QStringLiteral("PARADOX"));
    config.AddStandardAlias(QStringLiteral("kovadb"), KovaDefaultAliasPath, LocalTableDriver);
    config.Save(configFile());
    const EngineConfig read = EngineConfig::Load(configFile());
    EXPECT_EQ(read.GetAliasParams(QStringLiteral("kovadb")).first(),
              QStringLiteral("PATH=.\\kovadb"));
    EXPECT_EQ(read.Alias(QStringLiteral("kovadb"))->path, KovaDefaultAliasPath);
}

TEST_F(EngineConfigTest, MalformedFileNamesTheLine) {
    QDir().mkpath(QFileInfo(configFile()).absolutePath());
    // The fourth line has neither an equals sign nor a section bracket. The error counts lines
    // from one, including the comment line, and names the file.
    WriteFileBytes(configFile(),
                   "# comment\n[ALIAS kovadb]\nPATH=.\\kovadb\nthis is not an entry\n");
    try {
        EngineConfig::Load(configFile());
        FAIL() << "a malformed file was accepted";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("line 4"))) << error.what();
        EXPECT_TRUE(error.text().contains(configFile())) << error.what();
    }
}

// Found by fuzzing: a line ending in several carriage returns kept all but one in its value, so
// every save and load took one more away and a saved file never read back as itself.
TEST_F(EngineConfigTest, CarriageReturnsAtALinesEndAreItsLineBreak) {
    QDir().mkpath(QFileInfo(configFile()).absolutePath());
    // Every run of carriage returns before a newline is taken as part of the line break and
    // removed from the value.
    WriteFileBytes(configFile(), "[DRIVER PARADOX]\r\r\r\nNET DIR=C:\\Win\r\r\n"
                                 "[DRIVE C]\nPATH=/srv/lane/c\r\r\r\n");
    const EngineConfig read = EngineConfig::Load(configFile());
    EXPECT_EQ(read.DriveFolder(QStringLiteral("C")), QStringLiteral("/srv/lane/c"));
    EXPECT_EQ(read.DriverEntry(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")),
              QStringLiteral("C:\\Win"));

    const QString again = dir.filePath(QStringLiteral("again.conf"));
    // The file is saved, then loaded and saved again; a stable round trip gives the same bytes
    // both times.
    read.Save(again);
    const QByteArray saved = ReadFileBytes(again);
    EngineConfig::Load(again).Save(again);
    EXPECT_EQ(ReadFileBytes(again), saved);
}

TEST_F(EngineConfigTest, ValuesWithLineBreaksAreRefused) {
    EngineConfig config;
    // Saved as it is, a value containing a newline would start a new section line, so both setters
    // refuse it.
    EXPECT_THROW(config.SetDriverEntry(QStringLiteral("PARADOX"), QStringLiteral("NET DIR"),
                                       QStringLiteral("a\n[ALIAS kovadb]")),
                 KovaError);
    EXPECT_THROW(config.AddStandardAlias(QStringLiteral("kovadb"), QStringLiteral("x\ny"),
                                         QStringLiteral("PARADOX")),
                 KovaError);
}

TEST_F(EngineConfigTest, DefaultFileFollowsXdgConfigHome) {
    // The variable is saved and restored only if it was set; otherwise it stays unset, as
    // qunsetenv left it.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(EngineConfig::DefaultFilePath(), dir.path() + QStringLiteral("/kova/engine.conf"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(EngineConfig::DefaultFilePath(),
              QDir::homePath() + QStringLiteral("/.config/kova/engine.conf"));
    if (!saved.isNull())
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(EngineConfigTest, OpeningTheAliasCreatesFolderAndTablesOrRefusesOtherDrivers) {
    const QString workDir = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(workDir);
    {
        // The database is scoped so it closes before the configuration file is rewritten. With no
        // file, opening the alias creates the kovadb folder and the database file under the
        // working directory.
        const auto database = KovaDatabase::OpenAlias(workDir, configFile(), KovaAliasName);
        EXPECT_EQ(database->folder(), workDir + QStringLiteral("/kovadb"));
        EXPECT_TRUE(QFileInfo(database->filePath()).isFile());
    }
    EngineConfig config;
    config.AddStandardAlias(KovaAliasName, QStringLiteral("kovadb"), QStringLiteral("DBASE"));
    config.Save(configFile());
    try {
        KovaDatabase::OpenAlias(workDir, configFile(), KovaAliasName);
        FAIL() << "an unsupported driver was accepted";
    } catch (const KovaError &error) {
        // The error names the driver it refuses.
        EXPECT_TRUE(error.text().contains(QStringLiteral("DBASE"))) << error.what();
    }
}

// A server alias keeps its connection and never a password; a port that is not one is refused
// with the alias's name.
TEST_F(EngineConfigTest, ServerAliasReadsBackItsConnection) {
    ServerConnection server;
    server.host = QStringLiteral("db.lane.local");
    server.port = 5433;
    server.database = QStringLiteral("kova");
    server.user = QStringLiteral("lane1");
    EngineConfig config;
    config.AddServerAlias(KovaAliasName, server);
    config.Save(configFile());

    const EngineAlias alias = ResolveAlias(EngineConfig::Load(configFile()), KovaAliasName);
    EXPECT_EQ(alias.driver, SharedServerDriver);
    EXPECT_FALSE(alias.IsLocal());
    EXPECT_EQ(alias.server.host, server.host);
    EXPECT_EQ(alias.server.port, 5433);
    EXPECT_EQ(alias.server.database, server.database);
    EXPECT_EQ(alias.server.user, server.user);
    EXPECT_EQ(alias.server.service, QString());
    // The saved file is compared byte for byte: a header comment, a blank line, the section, and
    // the entries in this order, with no password line.
    EXPECT_EQ(ReadFileBytes(configFile()),
              QByteArray("# KOVA database engine configuration\n\n[ALIAS kovadb]\n"
                         "DEFAULT DRIVER=POSTGRESQL\nHOST=db.lane.local\nPORT=5433\n"
                         "DATABASE NAME=kova\nUSER NAME=lane1\n"));

    // Zero, a value above 65535, a value with a letter and an empty value are all refused. Either
    // the load or the resolve may throw; the test only requires the alias name in the message.
    for (const char *port : {"0", "65536", "54x", ""}) {
        WriteFileBytes(configFile(),
                       QByteArray("[ALIAS kovadb]\nDEFAULT DRIVER=POSTGRESQL\nPORT=") + port +
                           "\n");
        try {
            ResolveAlias(EngineConfig::Load(configFile()), KovaAliasName);
            ADD_FAILURE() << "port " << port << " was accepted";
        } catch (const KovaError &error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("kovadb"))) << error.what();
        }
    }
}

} // namespace

namespace {

// A change to a configuration someone wrote by hand, and the file it must leave.
struct KeptLinesCase {
    const char *name;
    QByteArray before;
    // Applied to the loaded configuration before it is saved again.
    void (*change)(EngineConfig &);
    QByteArray after;
};

// gtest prints a parameter through this function, so failures show only the case name and not the
// raw bytes.
void PrintTo(const KeptLinesCase &c, std::ostream *os) {
    *os << c.name;
}

// Hand-written style: comment lines of both kinds, blanks around the first equals sign, a
// lower-case section header, and a LANGDRIVER entry inside the alias section.
const QByteArray HandWritten = "# Workstation 3, set up by the service\n"
                               "[ALIAS kovadb]\n"
                               "; moved to drive C: in 2019\n"
                               "PATH = C:\\kovadb\n"
                               "LANGDRIVER=ascii\n"
                               "DEFAULT DRIVER=PARADOX\n"
                               "\n"
                               "# the network directory the lane's PC shares\n"
                               "[driver paradox]\n"
                               "NET DIR=C:\\\n";

// Only the NET DIR line is rewritten, and every byte before it is kept.
const KeptLinesCase KeptLinesCases[] = {
    {"NetDirChanged", HandWritten,
     [](EngineConfig &c) { c.SetDriverEntry("PARADOX", "NET DIR", "C:\\Windows\\Temp"); },
     HandWritten.left(HandWritten.indexOf("NET DIR")) + "NET DIR=C:\\Windows\\Temp\n"},
    {"AliasRecreated", HandWritten,
     [](EngineConfig &c) {
         // Recreating the alias keeps its comment and the DEFAULT DRIVER line where they were. The
         // PATH line keeps its spelling up to the equals sign but gets the new value, and
         // LANGDRIVER is removed because the new alias does not set it.
         c.DeleteAlias("kovadb");
         c.AddStandardAlias("kovadb", KovaDefaultAliasPath, LocalTableDriver);
     },
     "# Workstation 3, set up by the service\n"
     "[ALIAS kovadb]\n"
     "; moved to drive C: in 2019\n"
     "PATH =.\\kovadb\n"
     "DEFAULT DRIVER=PARADOX\n"
     "\n"
     "# the network directory the lane's PC shares\n"
     "[driver paradox]\n"
     "NET DIR=C:\\\n"},
    {"EntryAndSectionAdded", HandWritten,
     [](EngineConfig &c) {
         // The new entry goes at the end of the driver section, which is last in the file. The new
         // section follows after a blank line.
         c.SetDriverEntry("PARADOX", "LANGDRIVER", "ascii");
         c.SetDriveFolder("C", "/srv/lane/c");
     },
     HandWritten + "LANGDRIVER=ascii\n\n[DRIVE C]\nPATH=/srv/lane/c\n"},
    {"CrLfKept", "; lane 2\r\n[DRIVE C]\r\nPATH=/srv/old\r\n",
     [](EngineConfig &c) { c.SetDriveFolder("C", "/srv/lane/c"); },
     "; lane 2\r\n[DRIVE C]\r\nPATH=/srv/lane/c\r\n"},
};

// Combines the fixture's temporary folder with a parameter taken from the case table.
class KeptLines : public EngineConfigTest, public testing::WithParamInterface<KeptLinesCase> {};

} // namespace

TEST_P(KeptLines, SavingKeepsEveryLineNoChangeConcerns) {
    const KeptLinesCase &c = GetParam();
    QDir().mkpath(QFileInfo(configFile()).absolutePath());
    WriteFileBytes(configFile(), c.before);
    EngineConfig config = EngineConfig::Load(configFile());
    c.change(config);
    config.Save(configFile());
    EXPECT_EQ(ReadFileBytes(configFile()).toStdString(), c.after.toStdString());
}

// The test names come from each case's name, so those names have to stay letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(HandWrittenFiles, KeptLines, testing::ValuesIn(KeptLinesCases),
                         [](const testing::TestParamInfo<KeptLinesCase> &info) {
                             return std::string(info.param.name);
                         });
