// What the program says is kept as a row of the language table with the texts of its places and
// worded when someone reads it: in every language from the same row, in English for kovactl.
#include "base/controltext.h"
#include "base/error.h"
#include "settings/languagefile.h"
#include "settings/say.h"
#include "testsupport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

LanguageTable TableOf(const char *file) {
    return file ? ReadLanguageFile(SourceDir() + "/" + file, LanguageTable::Builtin())
                : LanguageTable::Builtin();
}

} // namespace

TEST(Said, IsWordedInEveryLanguageFromOneRow) {
    // A refusal whose reason is said by a row of its own, and a path that no row words.
    const Said said = Say(txtCannotWrite, QStringLiteral("/tmp/a.pdf"), Say(txtPngNotEncoded));
    struct Case {
        const char *language;
        int column;
        const char *file;
        const char *worded;
    };
    const Case cases[] = {
        {"German", 1, nullptr,
         "/tmp/a.pdf kann nicht geschrieben werden: die Seite konnte nicht als PNG kodiert werden"},
        {"English", 2, nullptr, "Cannot write /tmp/a.pdf: the page could not be encoded as PNG"},
        {"French", 3, nullptr,
         "Impossible d'écrire /tmp/a.pdf : la page n'a pas pu être encodée en PNG"},
        {"Polish", 3, "docs/languages-pl.tsv",
         "Nie można zapisać /tmp/a.pdf: nie udało się zakodować strony jako PNG"},
        {"Russian", 3, "docs/languages-ru.tsv",
         "Не удаётся записать /tmp/a.pdf: страницу не удалось закодировать в PNG"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Worded(said, TableOf(c.file), c.column).toStdString(), c.worded) << c.language;
    // English as the built-in table words it, whatever table a station reads: kovactl's line.
    EXPECT_EQ(said.English(),
              QStringLiteral("Cannot write /tmp/a.pdf: the page could not be encoded as PNG"));
    LanguageTable changed = LanguageTable::Builtin();
    changed.setText(txtCannotWrite, 2, QStringLiteral("Not written: %1 (%2)"));
    EXPECT_EQ(Worded(said, changed, 2),
              QStringLiteral("Not written: /tmp/a.pdf (the page could not be encoded as PNG)"));
    EXPECT_EQ(said.English(),
              QStringLiteral("Cannot write /tmp/a.pdf: the page could not be encoded as PNG"));
}

TEST(Said, FillsEachPlaceOnceWithItsOwnText) {
    const QStringList ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    struct Case {
        const char *name;
        QString templ;
        QStringList texts;
        QString filled;
    };
    const Case cases[] = {
        {"in order", "%1 of %2", {"a", "b"}, "a of b"},
        {"in another order", "%2, %1", {"a", "b"}, "b, a"},
        {"a place twice", "%1 = %1", {"x"}, "x = x"},
        {"a text holding a place is not filled again", "%1 and %2", {"%2", "x"}, "%2 and x"},
        {"a place without a text stays", "%1 %3", {"a"}, "a %3"},
        {"places of two digits", "%10/%1", ten, "10/1"},
        {"a per cent sign that is no place", "100 % of %1, %0", {"x"}, "100 % of x, %0"},
        {"no place at all", "OK", {"x"}, "OK"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FillPlaces(c.templ, c.texts), c.filled) << c.name;
}

TEST(Said, ACaughtErrorKeepsWhatWasSaid) {
    const std::optional<Said> row = CaughtSaid([] { throw KovaError(Say(txtTestGone, 17)); });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->row(), int(txtTestGone));
    EXPECT_EQ(Worded(*row, LanguageTable::Builtin(), 1),
              QStringLiteral("Der Test 17 ist nicht mehr in der Datenbank."));
    const std::optional<Said> plain = CaughtSaid([] { throw std::runtime_error("disk full"); });
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isPlain());
    EXPECT_EQ(Worded(*plain, LanguageTable::Builtin(), 3), QStringLiteral("disk full"));
    EXPECT_FALSE(CaughtSaid([] {}));
    // What English readers see is the same text either way.
    EXPECT_EQ(CaughtError([] { throw KovaError(Say(txtTestGone, 17)); }),
              QStringLiteral("The test 17 is no longer in the database."));
}

TEST(Said, MappingChangesThePlainTextsOnly) {
    // Escaping the lane's bytes in a message leaves the row's own wording alone.
    const Said said = Say(txtNotAnInteger, QStringLiteral("1\t2"));
    const Said escaped = said.Mapped(EscapeControls);
    EXPECT_EQ(escaped.English(), QStringLiteral("'1\\t2' is not a valid integer value"));
    EXPECT_EQ(Worded(escaped, LanguageTable::Builtin(), 1),
              QStringLiteral("'1\\t2' ist kein gültiger ganzzahliger Wert"));
}
