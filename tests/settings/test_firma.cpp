// The company address file "Params.ini": fixed 51-byte fields, lines cut to 49 characters,
// in the code page of the station's variant, and the errors of a short or unreadable file, which
// is never written over.
#include "app/appstate.h"
#include "base/error.h"
#include "settings/Firma.h"
#include "testsupport.h"
#include "unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CompanyFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state = std::make_unique<AppState>();
        state->ProgramFolder = dir.path() + QLatin1Char('/');
    }
    QString path() const { return dir.filePath("Params.ini"); }
    std::unique_ptr<AppState> freshState() const {
        auto fresh = std::make_unique<AppState>();
        fresh->ProgramFolder = state->ProgramFolder;
        return fresh;
    }

    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
};

} // namespace

TEST_F(CompanyFile, RoundTripsTheEightLinesInTheirFields) {
    const CompanyLineTexts lines = {
        "Prüfstelle Müller GmbH", "Hauptstraße 12", "80331 München", "", "089 123456", "089 123457",
        "info@example.de",        "www.example.de"};
    SaveCompanyLines(*state, lines);
    const QByteArray bytes = ReadFileBytes(path());
    ASSERT_EQ(bytes.size(), 7968);
    // Line 3 starts at byte 102, in Windows-1252, ended by a zero byte.
    EXPECT_EQ(bytes.mid(102, 14), QByteArray("80331 M\xFCnchen\0", 14));
    EXPECT_EQ(bytes.mid(51 * 7, 15), QByteArray("www.example.de\0", 15));
    EXPECT_EQ(bytes.mid(408), QByteArray(7968 - 408, '\0'));

    auto loaded = freshState();
    LoadCompanyFile(*loaded);
    EXPECT_EQ(loaded->CompanyLines, lines);
}

TEST_F(CompanyFile, CutsLinesTo49CharactersAndMapsCharactersOutsideTheCodePage) {
    const QString sixty = QString::fromUtf8("Ä").repeated(60);
    CompanyLineTexts lines;
    lines[0] = sixty;
    lines[1] = QString::fromUtf8("Łódź 1");
    SaveCompanyLines(*state, lines);
    EXPECT_EQ(state->CompanyLines[0], sixty.left(49));
    const QByteArray bytes = ReadFileBytes(path());
    EXPECT_EQ(bytes.mid(0, 51), QByteArray(49, '\xC4') + QByteArray(2, '\0'));
    EXPECT_EQ(bytes.mid(51, 7), QByteArray("?\xF3"
                                           "d? 1\0",
                                           7));

    auto loaded = freshState();
    LoadCompanyFile(*loaded);
    EXPECT_EQ(loaded->CompanyLines[0], sixty.left(49));
    EXPECT_EQ(loaded->CompanyLines[1], QString::fromUtf8("?ód? 1"));
}

TEST_F(CompanyFile, AllEmptyLinesStillWriteTheWholeFile) {
    WriteFileBytes(path(), QByteArray(9000, 'x')); // a longer old file is replaced whole
    SaveCompanyLines(*state, CompanyLineTexts{});
    EXPECT_EQ(ReadFileBytes(path()), QByteArray(7968, '\0'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Params.ini"});
}

TEST_F(CompanyFile, ReadsAFieldWithoutTerminatorAsAtMost49Characters) {
    // Another writer may leave the bytes behind the zero undefined, or give no zero at all.
    QByteArray bytes(7968, '\0');
    bytes.replace(0, 51, QByteArray(51, 'A'));
    bytes.replace(51, 10, QByteArray("Ab\0garbage", 10));
    WriteFileBytes(path(), bytes);
    LoadCompanyFile(*state);
    EXPECT_EQ(state->CompanyLines[0], QString(49, 'A'));
    EXPECT_EQ(state->CompanyLines[1], "Ab");
}

TEST_F(CompanyFile, AMissingFileLeavesTheLinesEmpty) {
    LoadCompanyFile(*state);
    EXPECT_EQ(state->CompanyLines, CompanyLineTexts{});
}

TEST_F(CompanyFile, AShortOrUnreadableFileRaisesAnErrorNamingIt) {
    ForEachUnreadableFile(
        dir.path(), "Params.ini", CompanyFileSize, [&] { state->CompanyLines[0] = "kept"; },
        [&] { LoadCompanyFile(*state); },
        [&](const char *what) { EXPECT_EQ(state->CompanyLines[0], "kept") << what; });
}

TEST_F(CompanyFile, AFailedWriteRaisesAnErrorButKeepsTheNewLinesInMemory) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Params.ini"));
    CompanyLineTexts lines;
    lines[0] = "Neue Firma";
    EXPECT_THROW(SaveCompanyLines(*state, lines), KovaError);
    EXPECT_EQ(state->CompanyLines[0], "Neue Firma");
}

// The station's variant chooses the code page of the lines, so that a Polish or Russian address
// is kept as typed; the file keeps its fields and its size.
TEST_F(CompanyFile, KeepsTheLinesInTheCodePageOfTheStationsVariant) {
    struct Case {
        const char *name;
        CountryVariant variant;
        const char *line;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Polish", CountryVariant::PL, "Łódź, ul. Żółta 5",
         "\xA3\xF3"
         "d\x9F, ul. \xAF\xF3\xB3ta 5"},
        {"Russian", CountryVariant::RUS, "Москва", "\xCC\xEE\xF1\xEA\xE2\xE0"},
        {"EU", CountryVariant::EU, "München", "M\xFCnchen"},
    };
    for (const Case &c : cases) {
        state->countryVariant = c.variant;
        CompanyLineTexts lines;
        lines[2] = QString::fromUtf8(c.line);
        SaveCompanyLines(*state, lines);
        const QByteArray bytes = ReadFileBytes(path());
        ASSERT_EQ(bytes.size(), 7968) << c.name;
        EXPECT_EQ(bytes.mid(102, c.bytes.size() + 1), c.bytes + '\0') << c.name;

        auto loaded = freshState();
        loaded->countryVariant = c.variant;
        LoadCompanyFile(*loaded);
        EXPECT_EQ(loaded->CompanyLines[2], lines[2]) << c.name;
    }
}

// Lines that were never read from a file that could not be read are never written over it; they
// may go into the station's own file, which is read first from then on.
TEST_F(CompanyFile, AFileThatCouldNotBeReadIsNotWrittenOver) {
    struct Case {
        const char *name;
        bool stationFolder; // the station has a folder of its own, and no file there yet
    };
    for (const Case &c : {Case{"program folder only", false}, Case{"station folder", true}}) {
        QTemporaryDir stationDir;
        state = std::make_unique<AppState>();
        state->ProgramFolder = dir.path() + QLatin1Char('/');
        if (c.stationFolder)
            state->StationFolder = stationDir.path() + QLatin1Char('/');
        const QByteArray unreadable("Pr\xFC"
                                    "fstelle Nord");
        WriteFileBytes(path(), unreadable);
        EXPECT_THROW(LoadCompanyFile(*state), KovaError) << c.name;
        CompanyLineTexts lines;
        lines[1] = "Neue Straße 5";
        if (!c.stationFolder) {
            try {
                SaveCompanyLines(*state, lines);
                ADD_FAILURE() << c.name << ": written over";
            } catch (const KovaError &error) {
                const QString reason =
                    QStringLiteral("holds %1 of 7968 bytes").arg(unreadable.size());
                EXPECT_TRUE(error.text().contains(reason)) << error.text().toStdString();
            }
            EXPECT_TRUE(state->CompanyLines[1].isEmpty()) << c.name;
            ASSERT_TRUE(QFile::remove(path()));
        }
        SaveCompanyLines(*state, lines);
        EXPECT_EQ(state->CompanyLines[1], "Neue Straße 5") << c.name;
        auto loaded = freshState();
        loaded->StationFolder = state->StationFolder;
        LoadCompanyFile(*loaded);
        EXPECT_EQ(loaded->CompanyLines[1], "Neue Straße 5") << c.name;
        if (c.stationFolder) {
            EXPECT_EQ(ReadFileBytes(path()), unreadable) << c.name;
        }
        QFile::remove(path());
    }
}
