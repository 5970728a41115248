// Language files: rows replaced by name in all three columns, every other row kept; a fault names
// the file and its line and replaces nothing; the shipped Polish and Russian files load whole, name
// every row of the table and select their variants; a station's own file at start-up, and one
// named for a single call.
#include "app/readystate.h"
#include "base/error.h"
#include "settings/languagefile.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace {

// Fixture: each test writes its files into its own temporary folder and reads them over a copy of
// the built-in table, so the result can be compared with builtin row by row.
class LanguageFile : public testing::Test {
protected:
    // Writes the bytes under the given name and returns the full path; with the default name the
    // file is the one a program folder is searched for, and the one fault messages are expected to
    // name.
    QString write(const QByteArray &bytes, const QString &name = "languages.tsv") {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    // Every row of a with the same texts in b, except those named.
    static void ExpectSameExcept(const LanguageTable &a, const LanguageTable &b,
                                 const std::set<LangRow> &except) {
        // Walks every row index from 0 to LangRowCount - 1 and columns 1 to 3, which the tests
        // below read as German, English and the third language.
        for (int r = 0; r < LangRowCount; ++r) {
            if (except.count(LangRow(r)))
                continue;
            for (int column = 1; column <= 3; ++column)
                EXPECT_EQ(a.text(LangRow(r), column).toStdString(),
                          b.text(LangRow(r), column).toStdString())
                    << LangRowName(LangRow(r)) << " column " << column;
        }
    }

    QTemporaryDir dir;
    // The table each read starts from: a file replaces the rows it names in this copy and keeps
    // the rest.
    const LanguageTable builtin = LanguageTable::Builtin();
};

} // namespace

TEST_F(LanguageFile, EveryRowHasItsOwnName) {
    // A duplicate name makes insert's second false; LangRowByName must also lead each name back to
    // its own row.
    std::set<QString> names;
    for (int r = 0; r < LangRowCount; ++r) {
        const QString name = QString::fromLatin1(LangRowName(LangRow(r)));
        EXPECT_TRUE(names.insert(name).second) << name.toStdString();
        EXPECT_EQ(LangRowByName(name), std::optional<LangRow>(LangRow(r))) << name.toStdString();
    }
    EXPECT_STREQ(LangRowName(txtMenuFile), "txtMenuFile");
    EXPECT_STREQ(LangRowName(txtMenuClose), "txtMenuClose");
    EXPECT_STREQ(LangRowName(txtHintParking), "txtHintParking");
    EXPECT_STREQ(LangRowName(txtLangThird), "txtLangThird");
    // Lookup is case-sensitive: this differs from "txtLangThird" only in case and finds no row.
    EXPECT_FALSE(LangRowByName("txtlangthird")); // names are exact
}

TEST_F(LanguageFile, NamedRowsAreReplacedInAllColumnsAndTheOthersKept) {
    // The header's language cells are words here rather than codes, and the file still loads.
    const QString path = write("row\tGerman\tEnglish\tPolish\n"
                               "txtLangThird\tpolnisch\tPolish\tpolski\n"
                               "txtSave\tSpeichern\tStore\t Zapisz \n");
    const LanguageTable table = ReadLanguageFile(path, builtin);
    EXPECT_EQ(table.text(txtLangThird, 1), "polnisch");
    EXPECT_EQ(table.text(txtLangThird, 2), "Polish");
    EXPECT_EQ(table.text(txtLangThird, 3), "polski");
    // Cells are taken as they stand, not trimmed.
    EXPECT_EQ(table.text(txtSave, 3), " Zapisz "); // spaces are part of a text
    ExpectSameExcept(table, builtin, {txtLangThird, txtSave});
    // With txtLangThird's third cell now "polski", the derived variant is PL.
    EXPECT_EQ(DeriveCountryVariant(table), CountryVariant::PL);
}

TEST_F(LanguageFile, WindowsLineEndsAByteOrderMarkAndEmptyLinesAreAccepted) {
    // A UTF-8 byte order mark, CRLF line ends and an empty second line, with the third cell given
    // as UTF-8 bytes.
    const QString path = write("\xEF\xBB\xBFrow\tde\ten\tru\r\n\r\n"
                               "txtLangThird\trussisch\tRussian\t\xD1\x80\xD1\x83\xD1\x81\r\n");
    const LanguageTable table = ReadLanguageFile(path, builtin);
    EXPECT_EQ(table.text(txtLangThird, 1), "russisch");
    EXPECT_EQ(table.text(txtLangThird, 3), QString::fromUtf8("рус"));
    EXPECT_EQ(DeriveCountryVariant(table), CountryVariant::RUS);
}

TEST_F(LanguageFile, AFaultNamesTheFileAndItsLine) {
    struct Case {
        const char *what;
        QByteArray content;
        int line;
        const char *says;
    } cases[] = {
        {"unknown row", "row\tde\ten\tfr\ntxtSave\ta\tb\tc\ntxtNoSuchRow\ta\tb\tc\n", 3,
         "no row \"txtNoSuchRow\""},
        {"three cells", "row\tde\ten\tfr\ntxtSave\ta\tb\n", 2, "3 cells"},
        {"five cells", "row\tde\ten\tfr\n\ntxtSave\ta\tb\tc\td\n", 3, "5 cells"},
        {"header with three cells", "row\tde\ten\ntxtSave\ta\tb\tc\n", 1, "3 cells"},
        {"no header", "txtSave\ta\tb\tc\n", 1, "header"},
        {"row twice", "row\tde\ten\tfr\ntxtSave\ta\tb\tc\ntxtSave\td\te\tf\n", 3, "twice"},
        {"not UTF-8", "row\tde\ten\tfr\ntxtSave\tSpeichern\tStore\tM\xE9moriser\n", 2, "UTF-8"},
        {"empty", "", 1, "empty"},
    };
    // Every case overwrites the same "languages.tsv", so that name is the one expected in each
    // message.
    for (const Case &c : cases) {
        const QString path = write(c.content);
        try {
            ReadLanguageFile(path, builtin);
            // Reached only when the read did not throw; exceptions other than KovaError are not
            // caught and end the test.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const KovaError &error) {
            const QString text = error.text();
            EXPECT_TRUE(text.contains(QStringLiteral("languages.tsv, line %1:").arg(c.line)))
                << c.what << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(c.says)))
                << c.what << ": " << text.toStdString();
            EXPECT_TRUE(text.contains("built-in language table")) << text.toStdString();
        }
    }
}

// Both shipped files must select their variant, give the third language's name in column 3 and
// leave German and English as built in.
TEST_F(LanguageFile, TheShippedFilesSelectThePolishAndTheRussianVariant) {
    struct Case {
        const char *file;
        CountryVariant variant;
        const char *third;
    } cases[] = {{"docs/languages-pl.tsv", CountryVariant::PL, "polski"},
                 {"docs/languages-ru.tsv", CountryVariant::RUS, "русский"}};
    for (const Case &c : cases) {
        const LanguageTable table = ReadLanguageFile(SourceDir() + "/" + c.file, builtin);
        EXPECT_EQ(DeriveCountryVariant(table), c.variant) << c.file;
        EXPECT_EQ(table.text(txtLangThird, 3), QString::fromUtf8(c.third)) << c.file;
        // German and English stay those of the built-in table, but for the third language's name.
        for (int r = 0; r < LangRowCount; ++r) {
            if (LangRow(r) == txtLangThird)
                continue;
            for (int column : {1, 2}) {
                EXPECT_EQ(table.text(LangRow(r), column), builtin.text(LangRow(r), column))
                    << c.file << " " << LangRowName(LangRow(r));
            }
        }
    }
}

TEST_F(LanguageFile, TheShippedFilesNameEveryRowOfTheTable) {
    // Read over a table whose every text no file carries: a row that a file leaves out keeps it,
    // and would fall back to the built-in French text at a station.
    const QString unnamed = QStringLiteral("\x01 not named by the file");
    const LanguageTable base(std::vector<LanguageTable::Row>(
        LangRowCount, LanguageTable::Row{unnamed, unnamed, unnamed}));
    for (const char *file : {"docs/languages-pl.tsv", "docs/languages-ru.tsv"}) {
        // Held in an optional so a file that fails to load is reported and the loop goes on with
        // the next file.
        std::optional<LanguageTable> table;
        try {
            table = ReadLanguageFile(SourceDir() + "/" + file, base);
        } catch (const KovaError &error) {
            ADD_FAILURE() << file << " does not load: " << error.text().toStdString();
            continue;
        }
        std::string missing;
        int count = 0;
        for (int r = 0; r < LangRowCount; ++r)
            if (table->text(LangRow(r), 3) == unnamed) { // a named row is replaced in all columns
                missing += std::string(" ") + LangRowName(LangRow(r));
                ++count;
            }
        EXPECT_EQ(count, 0) << file << " does not name" << missing;
    }
}

// A text puts the values of its row where that row's text in every other language does: a
// translation that loses or adds a place (%1, %2, ...) would say a message without its file name
// or number.
TEST_F(LanguageFile, EveryTextHasThePlacesOfItsRow) {
    // Matches % with one digit from 1 to 9 and at most one more digit, so %1 to %99 are places and
    // %0 is not.
    static const QRegularExpression place(QStringLiteral("%[1-9][0-9]?"));
    const auto placesOf = [](const QString &text) {
        QStringList places;
        for (const QRegularExpressionMatch &match : place.globalMatch(text))
            places << match.captured();
        // Sorting and removing duplicates let a translation reorder places or repeat one: "%2, %1
        // %1" gives [%1, %2].
        places.sort();
        places.removeDuplicates();
        return places;
    };
    const LanguageTable builtin = LanguageTable::Builtin();
    for (const char *file : {"docs/languages-pl.tsv", "docs/languages-ru.tsv"}) {
        const LanguageTable table =
            ReadLanguageFile(SourceDir() + "/" + file, LanguageTable::Builtin());
        for (int r = 0; r < LangRowCount; ++r) {
            const auto row = LangRow(r);
            // The built-in English text is the reference; the built-in columns and the file's
            // columns must all have its places.
            const QStringList places = placesOf(builtin.text(row, 2));
            for (int column = 1; column <= 3; ++column) {
                EXPECT_EQ(placesOf(builtin.text(row, column)), places)
                    << LangRowName(row) << " column " << column;
                EXPECT_EQ(placesOf(table.text(row, column)), places)
                    << file << " " << LangRowName(row) << " column " << column;
            }
        }
    }
}

TEST_F(LanguageFile, AStationsOwnFileIsReadAtStartUp) {
    QTemporaryDir work;
    StartUp startUp;
    startUp.WorkDir = work.path();
    // The program folder is given with a trailing '/'; the shipped Polish file is copied there as
    // languages.tsv.
    startUp.ProgramFolder = dir.path() + "/";
    WriteFileBytes(dir.filePath("languages.tsv"),
                   ReadFileBytes(SourceDir() + "/docs/languages-pl.tsv"));
    const auto state = MakeReadyState(startUp);
    EXPECT_EQ(state->countryVariant, CountryVariant::PL);
    // The PL variant brings a gravity factor of 10.0, where EU has 9.81.
    EXPECT_EQ(state->GravityFactor, 10.0);
    EXPECT_FALSE(state->LanguageFileError);
    EXPECT_EQ(state->languageTable.text(txtLangThird, 3), "polski");
}

TEST_F(LanguageFile, AFaultyStationFileIsToldAndTheBuiltInTableRunsWhole) {
    QTemporaryDir work;
    StartUp startUp;
    startUp.WorkDir = work.path();
    startUp.ProgramFolder = dir.path() + "/";
    // A good row before the faulty one is not taken either.
    write("row\tde\ten\tfr\ntxtLangThird\tpolnisch\tPolish\tpolski\ntxtSave\tSpeichern\n");
    const auto state = MakeReadyState(startUp);
    // ASSERT so the error is dereferenced below only when set.
    ASSERT_TRUE(state->LanguageFileError);
    const QString error = state->LanguageFileError->English();
    EXPECT_TRUE(error.contains("line 3")) << error.toStdString();
    EXPECT_EQ(state->countryVariant, CountryVariant::EU);
    EXPECT_EQ(state->GravityFactor, 9.81);
    ExpectSameExcept(state->languageTable, builtin, {});
}

TEST_F(LanguageFile, AFileNamedForOneCallMustBeGood) {
    QTemporaryDir work;
    StartUp startUp;
    startUp.WorkDir = work.path();
    // Unlike the program folder's file, a fault in a file named for the call throws out of
    // MakeReadyState instead of being stored.
    startUp.LanguageFile = write("row\tde\ten\tfr\ntxtNoSuchRow\ta\tb\tc\n", "mine.tsv");
    EXPECT_THROW(MakeReadyState(startUp), KovaError);
    startUp.LanguageFile = SourceDir() + "/docs/languages-ru.tsv";
    // The same StartUp with a good file now yields the Russian variant.
    EXPECT_EQ(MakeReadyState(startUp)->countryVariant, CountryVariant::RUS);
}
