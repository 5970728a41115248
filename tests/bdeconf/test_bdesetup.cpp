// The checks and repairs without a window, on real configuration files and a real folder standing
// for drive C:.
#include "base/error.h"
#include "bdesetup.h"
#include "store/engineconfig.h"
#include "systemdrive.h"
#include "workstation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// An entry that must survive every repair untouched.
const QByteArray OtherParadoxEntry = "LANGDRIVER=ascii\n";

// Turns a row label into a test name by replacing each character that is not a letter or digit
// with an underscore, so "root between blanks" becomes "root_between_blanks"; labels in one table
// must still differ after this replacement, since gtest needs distinct parameter names.
std::string Name(const char *label) {
    std::string name;
    for (const char *c = label; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Name generator passed as the last argument of each INSTANTIATE_TEST_SUITE_P below; any Row it is
// used with needs a C string member called label.
template <typename Row> std::string RowName(const testing::TestParamInfo<Row> &info) {
    return Name(info.param.label);
}

// ReadNetDir on the entry as stored.

struct NetDirReadRow {
    const char *label;
    // Failure messages then print the label instead of the raw configuration bytes held in the
    // row.
    friend void PrintTo(const NetDirReadRow &row, std::ostream *os) { *os << row.label; }
    // Raw configuration text written as the whole file.
    QByteArray sections;
    QString caption;
    // Empty when there is no Paradox node or no NET DIR entry; false when the value is the root of
    // drive C in any case and between any blanks; true otherwise, including an empty value and the
    // root of drive D.
    std::optional<bool> acceptable;
};

class NetDirRead : public testing::TestWithParam<NetDirReadRow> {};

TEST_P(NetDirRead, CaptionShowsTheStoredValueAndTheCheckFollowsTheRoot) {
    const NetDirReadRow &row = GetParam();
    Workstation station;
    station.writeConfig(row.sections);
    // Snapshot taken so the last check can prove that ReadNetDir leaves the file byte for byte as
    // it was.
    const QByteArray before = station.configBytes();

    const NetDirState state = ReadNetDir(station.configFile());
    EXPECT_EQ(state.caption, row.caption);
    EXPECT_EQ(state.acceptable, row.acceptable);
    EXPECT_TRUE(state.engineError.isEmpty()) << state.engineError.toStdString();
    EXPECT_EQ(station.configBytes(), before) << "reading wrote the configuration";
}

// The row with lower case names shows that the node and the entry are matched without regard to
// case; OtherParadoxEntry sits before the entry so the reading has to pass over another entry to
// find it.
INSTANTIATE_TEST_SUITE_P(
    Values, NetDirRead,
    testing::Values(NetDirReadRow{"lower case root with a trailing blank",
                                  "[DRIVER PARADOX]\nNET DIR=c:\\ \n", "NET DIR= c:\\ ", false},
                    NetDirReadRow{"root between blanks", "[DRIVER PARADOX]\nNET DIR=  C:\\  \n",
                                  "NET DIR=   C:\\  ", false},
                    NetDirReadRow{"empty value", "[DRIVER PARADOX]\nNET DIR=\n", "NET DIR= ", true},
                    NetDirReadRow{"windows temp", "[DRIVER PARADOX]\nNET DIR=C:\\Windows\\Temp\n",
                                  "NET DIR= C:\\Windows\\Temp", true},
                    NetDirReadRow{"root of another drive", "[DRIVER PARADOX]\nNET DIR=D:\\\n",
                                  "NET DIR= D:\\", true},
                    NetDirReadRow{"entry and node named in other cases",
                                  "[driver Paradox]\n" + OtherParadoxEntry + "net dir=C:\\\n",
                                  "NET DIR= C:\\", false},
                    NetDirReadRow{"no net dir entry", "[DRIVER PARADOX]\n" + OtherParadoxEntry,
                                  "NET DIR= ", std::nullopt},
                    NetDirReadRow{"no paradox node", "[DRIVER OTHER]\nNET DIR=C:\\\n",
                                  "NET DIR= ", std::nullopt}),
    RowName<NetDirReadRow>);

// A configuration file that does not exist is not an engine error: the bare caption comes back
// with no check result, unlike the unreadable files in BrokenEngine.
TEST(NetDirReadMissingFile, GivesTheBareCaption) {
    Workstation station;
    const NetDirState state = ReadNetDir(station.path(QStringLiteral("none/engine.conf")));
    EXPECT_EQ(state.caption, NetDirCaption);
    EXPECT_FALSE(state.acceptable.has_value());
    EXPECT_TRUE(state.engineError.isEmpty());
}

// The repair of the network directory.

struct NetDirRepairRow {
    const char *label;
    friend void PrintTo(const NetDirRepairRow &row, std::ostream *os) { *os << row.label; }
    // Created below the folder that stands for drive C before the repair.
    QStringList systemFolders; // below drive C:
    QString storedValue;
    // Expected NET DIR value after the repair; when no system folder is found it equals the stored
    // value.
    QString writtenValue;
    // Listing of drive C's folder after the repair, relative paths; an entry ending in " (file)"
    // names a plain file, not a folder.
    QStringList treeAfter; // drive C: after the repair
};

class NetDirRepairTest : public testing::TestWithParam<NetDirRepairRow> {};

TEST_P(NetDirRepairTest, WritesTheTemporaryFolderOfTheSystemFolderFound) {
    const NetDirRepairRow &row = GetParam();
    Workstation station;
    station.makeFolders(row.systemFolders);
    // A "(file)" entry in the expected tree marks the case where a file already occupies the
    // temporary folder's place, so it is created before the repair and the repair's mkdir fails.
    if (row.treeAfter.contains(QStringLiteral("windows/temp (file)"))) {
        QFile blocker(station.driveC() + QStringLiteral("/windows/temp"));
        // Opening for writing creates an empty file; it is closed when blocker goes out of scope
        // at the brace.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // The alias and OtherParadoxEntry are written alongside NET DIR so the checks below can prove
    // the repair changes only that one entry.
    station.writeConfig("[ALIAS kovadb]\nPATH=C:\\kovadb\nDEFAULT DRIVER=PARADOX\n\n"
                        "[DRIVER PARADOX]\n" +
                        OtherParadoxEntry + "NET DIR=" + row.storedValue.toUtf8() + "\n");

    const NetDirRepair repair = RepairNetDir(station.configFile());
    EXPECT_TRUE(repair.engineError.isEmpty()) << repair.engineError.toStdString();
    // foundCaption is built from the value as stored before the repair, not from the value
    // written.
    EXPECT_EQ(repair.foundCaption, NetDirRepairCaption + row.storedValue);
    EXPECT_EQ(repair.writtenValue, row.writtenValue);
    EXPECT_EQ(repair.state.caption, NetDirCaption + row.writtenValue);
    EXPECT_EQ(repair.state.acceptable, !IsDriveCRoot(row.writtenValue));
    EXPECT_EQ(station.driveTree(), row.treeAfter);

    // The file is loaded again from disk so these checks see what was actually written, not the
    // in-memory result.
    const EngineConfig config = station.config();
    EXPECT_EQ(config.DriverEntry(LocalTableDriver, NetDirEntry), row.writtenValue);
    EXPECT_EQ(config.DriverEntry(LocalTableDriver, QStringLiteral("LANGDRIVER")),
              QStringLiteral("ascii"));
    EXPECT_EQ(config.Alias(KovaAliasName)->path, QStringLiteral("C:\\kovadb"));
    // The drive C mapping in the configuration survives the rewrite, so later runs still look for
    // system folders in the same place.
    EXPECT_EQ(config.DriveFolder(QStringLiteral("C")), station.driveC());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NetDirRepairTest,
    testing::Values(
        NetDirRepairRow{
            "windows", {"Windows"}, "c:\\ ", "C:\\Windows\\Temp", {"Windows", "Windows/temp"}},
        NetDirRepairRow{"winnt", {"WINNT"}, "C:\\", "C:\\winnt\\Temp", {"WINNT", "WINNT/temp"}},
        NetDirRepairRow{"both system folders",
                        {"windows", "winnt"},
                        "c:\\",
                        "C:\\Windows\\Temp",
                        {"windows", "windows/temp", "winnt"}},
        NetDirRepairRow{"temporary folder present in another case",
                        {"WINDOWS/TEMP"},
                        "C:\\",
                        "C:\\Windows\\Temp",
                        {"WINDOWS", "WINDOWS/TEMP"}},
        NetDirRepairRow{"temporary folder cannot be created",
                        {"windows"},
                        "C:\\",
                        "C:\\Windows\\Temp",
                        {"windows", "windows/temp (file)"}},
        NetDirRepairRow{"a folder named like the system folder's temp only",
                        {"Programs/windows"},
                        "c:\\ ",
                        "c:\\ ",
                        {"Programs", "Programs/windows"}},
        NetDirRepairRow{"no system folder keeps the value", {}, "C:\\", "C:\\", {}},
        NetDirRepairRow{"acceptable value is set all the same",
                        {"Windows"},
                        "D:\\lane",
                        "C:\\Windows\\Temp",
                        {"Windows", "Windows/temp"}}),
    RowName<NetDirRepairRow>);

// The repair acts only on an existing NET DIR entry: even with a Windows folder present it writes
// nothing and creates no Temp folder.
TEST(NetDirRepairWithoutEntry, WritesNothingAndCreatesNoFolder) {
    Workstation station;
    station.makeFolders({QStringLiteral("Windows")});
    station.writeConfig("[DRIVER PARADOX]\n" + OtherParadoxEntry);
    const QByteArray before = station.configBytes();

    const NetDirRepair repair = RepairNetDir(station.configFile());
    EXPECT_TRUE(repair.foundCaption.isEmpty());
    EXPECT_FALSE(repair.writtenValue.has_value());
    EXPECT_EQ(repair.state.caption, NetDirCaption);
    EXPECT_FALSE(repair.state.acceptable.has_value());
    EXPECT_TRUE(repair.engineError.isEmpty());
    EXPECT_EQ(station.configBytes(), before);
    EXPECT_EQ(station.driveTree(), QStringList{QStringLiteral("Windows")});
}

// Windows/Temp already exists, so the refused write of the configuration file is the only failure
// the repair meets.
TEST(NetDirRepairRefused, ReportsTheWriteErrorAndShowsTheValueStillStored) {
    Workstation station;
    station.makeFolders({QStringLiteral("Windows/Temp")});
    station.writeConfig("[DRIVER PARADOX]\nNET DIR=c:\\ \n");
    const QByteArray before = station.configBytes();

    // Declared outside the block so the result outlives the WritesRefused object; the checks after
    // the block run with writes allowed again.
    NetDirRepair repair;
    {
        WritesRefused refused;
        repair = RepairNetDir(station.configFile());
    }
    EXPECT_TRUE(repair.engineError.contains(station.configFile()))
        << repair.engineError.toStdString();
    EXPECT_FALSE(repair.writtenValue.has_value());
    EXPECT_EQ(repair.state.caption, QStringLiteral("NET DIR= c:\\ "));
    EXPECT_EQ(repair.state.acceptable, false);
    EXPECT_EQ(station.configBytes(), before);
}

// An engine that cannot be initialised: the configuration cannot be read.

struct BrokenEngineRow {
    const char *label;
    friend void PrintTo(const BrokenEngineRow &row, std::ostream *os) { *os << row.label; }
    // An empty value never appears as real contents, so it doubles as the marker for the folder
    // case handled in SetUp.
    QByteArray contents; // empty: the configuration file's place is taken by a folder
};

class BrokenEngine : public testing::TestWithParam<BrokenEngineRow> {
protected:
    Workstation station;
    void SetUp() override {
        // A system folder is present so that a repair that went ahead would create Windows/temp;
        // RepairingChangesNothing checks that the tree stays as it is.
        station.makeFolders({QStringLiteral("Windows")});
        if (GetParam().contents.isEmpty()) {
            // mkpath on the file's own path leaves a directory where the engine expects its
            // configuration file.
            ASSERT_TRUE(QDir().mkpath(station.configFile()));
        } else {
            QFile file(station.configFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(GetParam().contents);
        }
    }
    // The engine's own text, as loading the configuration reports it.
    QString loadError() const {
        // Returns the engine's message from EngineConfig::Load, or an empty string when loading
        // succeeds; the tests compare each function's error with it to show the engine's own text
        // is passed on unchanged.
        try {
            EngineConfig::Load(station.configFile());
        } catch (const KovaError &error) {
            return error.text();
        }
        return QString();
    }
};

TEST_P(BrokenEngine, ReadingGivesTheBareCaptionAndTheEngineText) {
    const QString error = loadError();
    // Guards against a row that loads after all; without it, empty errors would compare equal and
    // every later check would pass without meaning.
    ASSERT_FALSE(error.isEmpty()) << "the configuration was readable";
    // ReadNetDir reports the failure in engineError and returns the bare caption, while ReadAlias
    // below throws the same text as a KovaError.
    const NetDirState state = ReadNetDir(station.configFile());
    EXPECT_EQ(state.caption, NetDirCaption);
    EXPECT_FALSE(state.acceptable.has_value());
    EXPECT_EQ(state.engineError, error);
    try {
        ReadAlias(station.configFile());
        ADD_FAILURE() << "the alias was read from a broken configuration";
    } catch (const KovaError &failure) {
        EXPECT_EQ(failure.text(), error);
    }
}

TEST_P(BrokenEngine, RepairingChangesNothing) {
    const QString error = loadError();
    const NetDirRepair repair = RepairNetDir(station.configFile());
    EXPECT_EQ(repair.engineError, error);
    EXPECT_TRUE(repair.foundCaption.isEmpty());
    EXPECT_FALSE(repair.writtenValue.has_value());
    EXPECT_EQ(repair.state.caption, NetDirCaption);
    EXPECT_EQ(station.driveTree(), QStringList{QStringLiteral("Windows")});
    EXPECT_THROW(RecreateAlias(station.configFile()), KovaError);
    // The folder row has no bytes to compare; for the malformed row the file must be unchanged.
    if (!GetParam().contents.isEmpty()) {
        EXPECT_EQ(station.configBytes(), GetParam().contents);
    }
}

// The malformed row's last line, a bare "C:\" with no '=', is what makes loading fail.
INSTANTIATE_TEST_SUITE_P(
    Configurations, BrokenEngine,
    testing::Values(BrokenEngineRow{"malformed line", "[DRIVER PARADOX]\nNET DIR=C:\\\nC:\\\n"},
                    BrokenEngineRow{"folder in place of the file", QByteArray()}),
    RowName<BrokenEngineRow>);

// ReadAlias.

struct AliasReadRow {
    const char *label;
    friend void PrintTo(const AliasReadRow &row, std::ostream *os) { *os << row.label; }
    QByteArray sections;
    QString caption;
    // Every row sets a value: true for a relative .\kovadb path in any case, for the built-in
    // default, and for a server entry naming a database or service; false otherwise.
    std::optional<bool> correct;
};

class AliasRead : public testing::TestWithParam<AliasReadRow> {};

TEST_P(AliasRead, CaptionShowsThePathUpperCasedAndTheCheckFollowsIt) {
    const AliasReadRow &row = GetParam();
    Workstation station;
    station.writeConfig(row.sections);
    const AliasState state = ReadAlias(station.configFile());
    EXPECT_EQ(state.caption, row.caption);
    EXPECT_EQ(state.correct, row.correct);
}

// "D:\" plus 240 x characters, 243 in all, longer than the 200 characters the caption keeps.
const QByteArray LongPath = "D:\\" + QByteArray(240, 'x');

// Traced rows: the long path keeps its first 200 characters, "D:\" and 197 x's, upper-cased; the
// PATH key matches as "Path"; a lower-case driver name is shown upper-cased; a server with a host
// but no database, a path without the leading ".\", and an unknown driver such as DBASE all fail
// the check.
INSTANTIATE_TEST_SUITE_P(
    Aliases, AliasRead,
    testing::Values(
        AliasReadRow{"standard", "[ALIAS kovadb]\nPATH=.\\kovadb\nDEFAULT DRIVER=PARADOX\n",
                     "Kovadb Alias = .\\KOVADB", true},
        AliasReadRow{"standard in mixed case", "[ALIAS kovadb]\nPATH=.\\KovaDB\n",
                     "Kovadb Alias = .\\KOVADB", true},
        AliasReadRow{"alias named in upper case, path line after the driver",
                     "[ALIAS KOVADB]\nDEFAULT DRIVER=PARADOX\nPath=.\\KOVADB\n",
                     "Kovadb Alias = .\\KOVADB", true},
        AliasReadRow{"absolute folder of the same name on drive C",
                     "[ALIAS kovadb]\nPATH=C:\\kovadb\nDEFAULT DRIVER=PARADOX\n",
                     "Kovadb Alias = C:\\KOVADB", false},
        AliasReadRow{"relative without the dot", "[ALIAS kovadb]\nPATH=kovadb\n",
                     "Kovadb Alias = KOVADB", false},
        AliasReadRow{"no path line", "[ALIAS kovadb]\nDEFAULT DRIVER=PARADOX\n",
                     "Kovadb Alias = ", false},
        AliasReadRow{"long path cut to 200 characters", "[ALIAS kovadb]\nPATH=" + LongPath + "\n",
                     "Kovadb Alias = " + QString::fromLatin1(LongPath.left(200)).toUpper(), false},
        // The assistant then opens its tables in the built-in default folder.
        AliasReadRow{"other alias only", "[ALIAS kovadb2]\nPATH=C:\\kovadb\n",
                     "Kovadb Alias = .\\KOVADB (default, not configured)", true},
        AliasReadRow{"shared database on a server",
                     "[ALIAS kovadb]\nDEFAULT DRIVER=POSTGRESQL\nHOST=db.lane.local\nPORT=5433\n"
                     "DATABASE NAME=kova\nUSER NAME=lane1\n",
                     "Kovadb Alias = POSTGRESQL kova on db.lane.local:5433 as lane1", true},
        AliasReadRow{"shared database named by a connection service",
                     "[ALIAS kovadb]\nDEFAULT DRIVER=postgresql\nSERVICE=station\n",
                     "Kovadb Alias = POSTGRESQL (service station)", true},
        AliasReadRow{"server without a database",
                     "[ALIAS kovadb]\nDEFAULT DRIVER=POSTGRESQL\nHOST=db\n",
                     "Kovadb Alias = POSTGRESQL on db", false},
        AliasReadRow{"driver nobody knows",
                     "[ALIAS kovadb]\nPATH=.\\kovadb\nDEFAULT DRIVER=DBASE\n",
                     "Kovadb Alias = DBASE", false}),
    RowName<AliasReadRow>);

// Recreating the alias.

struct RecreateRow {
    const char *label;
    friend void PrintTo(const RecreateRow &row, std::ostream *os) { *os << row.label; }
    QByteArray aliasSection;
};

class RecreateAliasTest : public testing::TestWithParam<RecreateRow> {};

// Another alias and the Paradox node follow the section under test so the checks can show the
// recreation leaves them as they were.
TEST_P(RecreateAliasTest, LeavesTheStandardAliasAndEverythingElse) {
    Workstation station;
    station.writeConfig(GetParam().aliasSection +
                        "\n[ALIAS archive]\nPATH=D:\\old\nDEFAULT DRIVER=PARADOX\n\n"
                        "[DRIVER PARADOX]\nNET DIR=C:\\Windows\\Temp\n");

    const AliasState state = RecreateAlias(station.configFile());
    EXPECT_EQ(state.caption, QStringLiteral("Kovadb Alias = .\\KOVADB"));
    EXPECT_EQ(state.correct, true);

    // Loaded anew from disk, so the checks see what RecreateAlias wrote.
    const EngineConfig config = station.config();
    // Deleted and added anew: parameters of the old alias do not survive.
    EXPECT_EQ(
        config.GetAliasParams(QStringLiteral("kovadb")),
        (QStringList{QStringLiteral("PATH=.\\kovadb"), QStringLiteral("DEFAULT DRIVER=PARADOX")}));
    // Counting the header without regard to case shows the upper-case KOVADB section was replaced
    // rather than joined by a second one, and that the "no alias" row gained exactly one.
    EXPECT_EQ(QString::fromUtf8(station.configBytes())
                  .count(QStringLiteral("[ALIAS kovadb]"), Qt::CaseInsensitive),
              1);
    EXPECT_EQ(config.Alias(QStringLiteral("archive"))->path, QStringLiteral("D:\\old"));
    EXPECT_EQ(config.DriverEntry(LocalTableDriver, NetDirEntry),
              QStringLiteral("C:\\Windows\\Temp"));
    // The drive mapping is still found when asked for in lower case.
    EXPECT_EQ(config.DriveFolder(QStringLiteral("c")), station.driveC());
}

// In the "no alias" row the file begins with the blank line that follows the empty section.
INSTANTIATE_TEST_SUITE_P(
    Aliases, RecreateAliasTest,
    testing::Values(
        RecreateRow{"correct alias with an extra parameter",
                    "[ALIAS kovadb]\nPATH=.\\kovadb\nDEFAULT DRIVER=PARADOX\nLANGDRIVER=ascii\n"},
        RecreateRow{"absolute alias named in upper case",
                    "[ALIAS KOVADB]\nPATH=C:\\kovadb\nDEFAULT DRIVER=PARADOX\n"},
        RecreateRow{"no alias", ""}),
    RowName<RecreateRow>);

// Inside the block the recreation must fail with an error naming the configuration file;
// afterwards the file is unchanged and still reads as the absolute alias.
TEST(RecreateAliasRefused, RaisesTheFileErrorAndLeavesTheFile) {
    Workstation station;
    station.writeConfig("[ALIAS kovadb]\nPATH=C:\\kovadb\n");
    const QByteArray before = station.configBytes();
    QString error;
    {
        WritesRefused refused;
        try {
            RecreateAlias(station.configFile());
        } catch (const KovaError &failure) {
            error = failure.text();
        }
    }
    EXPECT_TRUE(error.contains(station.configFile())) << error.toStdString();
    EXPECT_EQ(station.configBytes(), before);
    // Read after the block, so ReadAlias itself is not affected by the refused writes.
    EXPECT_EQ(ReadAlias(station.configFile()).caption, QStringLiteral("Kovadb Alias = C:\\KOVADB"));
}

TEST(RecreateAliasRefused, AConfigurationFolderBlockedByAFileIsNamed) {
    Workstation station;
    // A plain file named "blocked" makes the configuration's parent folder impossible to create.
    QFile blocker(station.path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString configFile = station.path(QStringLiteral("blocked/kova/engine.conf"));
    // No file: the built-in default applies.
    EXPECT_EQ(ReadAlias(configFile).caption,
              QStringLiteral("Kovadb Alias = .\\KOVADB (default, not configured)"));
    try {
        RecreateAlias(configFile);
        // FAIL ends the test at once when RecreateAlias returns instead of throwing.
        FAIL() << "the alias was saved below a file";
    } catch (const KovaError &failure) {
        // The error has to name the blocking path, so the user can see which file is in the way.
        EXPECT_TRUE(failure.text().contains(QStringLiteral("blocked"))) << failure.what();
    }
}

// Drive C: and its folders.

struct FolderRow {
    const char *label;
    friend void PrintTo(const FolderRow &row, std::ostream *os) { *os << row.label; }
    QStringList folders;
    QString drivePath;
    // Empty when the folder must not be found; "." stands for drive C's folder itself.
    std::optional<QString> found; // relative to drive C:
};

class DriveFolder : public testing::TestWithParam<FolderRow> {};

TEST_P(DriveFolder, IsFoundWithoutRegardToCase) {
    const FolderRow &row = GetParam();
    Workstation station;
    station.makeFolders(row.folders);
    // An empty configuration is written so that station.config() has a file to load before
    // SystemDrive::ForConfig is built from it.
    station.writeConfig("");
    const SystemDrive drive = SystemDrive::ForConfig(station.config());
    const std::optional<QString> found = drive.FindFolder(row.drivePath);
    // The expected path is drive C's folder joined with the row's relative path and cleaned, so
    // the "root" row's "." reduces to drive C's folder itself.
    if (row.found)
        EXPECT_EQ(found, QDir::cleanPath(QDir(station.driveC()).filePath(*row.found)));
    else
        EXPECT_EQ(found, std::nullopt);
}

// "exact match wins" needs a file system that keeps Windows and windows apart, and then the exact
// spelling is chosen; "c:\windows\..\.." climbs above the root and is not found; any drive other
// than C is never found.
INSTANTIATE_TEST_SUITE_P(
    Paths, DriveFolder,
    testing::Values(
        FolderRow{"exact", {"windows"}, "c:\\windows", QStringLiteral("windows")},
        FolderRow{"other case", {"WinNT/Temp"}, "C:\\WINNT\\temp", QStringLiteral("WinNT/Temp")},
        FolderRow{
            "exact match wins", {"Windows", "windows"}, "c:\\windows", QStringLiteral("windows")},
        FolderRow{"missing", {"Windows"}, "c:\\winnt", std::nullopt},
        FolderRow{"root", {}, "C:\\", QStringLiteral(".")},
        FolderRow{"another drive", {"windows"}, "d:\\windows", std::nullopt},
        FolderRow{
            "parent step leaves the drive", {"windows"}, "c:\\windows\\..\\..", std::nullopt}),
    RowName<FolderRow>);

// Without a drive section, drive C is the file system root; a configured folder has its trailing
// blank removed while the blank inside the name is kept.
TEST(SystemDriveDefault, IsTheFileSystemRootWithoutADriveSection) {
#ifdef Q_OS_WIN
    EXPECT_EQ(SystemDrive::ForConfig(EngineConfig()).root(), QStringLiteral("C:/"));
#else
    EXPECT_EQ(SystemDrive::ForConfig(EngineConfig()).root(), QDir::rootPath());
    EngineConfig config;
    config.SetDriveFolder(QStringLiteral("C"), QStringLiteral("/srv/lane c "));
    EXPECT_EQ(SystemDrive::ForConfig(config).root(), QStringLiteral("/srv/lane c"));
#endif
}

} // namespace
