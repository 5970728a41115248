// The company address file "Params.ini": fixed 51-byte fields, lines cut to 49 characters,
// Windows-1252, and the errors of a short or unreadable file.
#include "app/appstate.h"
#include "base/error.h"
#include "settings/Firma.h"
#include "testsupport.h"
#include "unreadablefile.h"

#include <QDir>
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
