// The 8-bit code pages: every byte decodes and encodes back, characters outside become '?'.
#include "base/codepage.h"

#include <gtest/gtest.h>

namespace {

// Pairs a decoder with its encoder as plain function pointers, so one table of cases can drive
// either code page through the same two calls.
struct Page {
    QString (*from)(const QByteArray &);
    QByteArray (*to)(const QString &);
};

// The cases below hold references to these two constants, which live for the whole run, so no case
// can outlive the page it names.
const Page kCp1252{FromCp1252, ToCp1252};
const Page kCp1250{FromCp1250, ToCp1250};

} // namespace

// Each case is checked both ways, bytes to text and text back to the same bytes, so a mapping that
// works in one direction only fails here. The byte literals are split where a letter that is also
// a hex digit follows an escape, because a hex escape takes every hex digit after it. The NUL case
// is built with an explicit length of 5, since a plain literal would stop at the zero byte.
TEST(Codepage, DecodesAndEncodesKnownBytes) {
    struct Case {
        const Page &page;
        QByteArray bytes;
        QByteArray utf8;
    };
    const Case cases[] = {
        {kCp1252, "Kennzeichen 0,5", "Kennzeichen 0,5"},
        {kCp1252, "\x80", "€"},
        {kCp1252, "\x8A\x9A\x9F\x8C\x9C", "ŠšŸŒœ"},
        {kCp1252,
         "Stra\xDF"
         "e \xC4\xD6\xDC\xE4\xF6\xFC",
         "Straße ÄÖÜäöü"},
        {kCp1252, "M\xE9moriser \xB4\xA0\xFF", "Mémoriser ´\u00A0ÿ"},
        {kCp1252, "\x84\x93\x96\x99", "„“–™"},
        {kCp1252, QByteArray("a\0b\r\n", 5), QByteArray("a\0b\r\n", 5)},
        {kCp1250, "Sam.ci\xEA\xBF.", "Sam.cięż."},
        {kCp1250, "Ci\xB9gnik", "Ciągnik"},
        {kCp1250, "\xA3\xB3\x8C\x9C\x8F\x9F\xAF\xBF", "ŁłŚśŹźŻż"},
        {kCp1250, "\xD1\xF1\xC6\xE6\xCA\xEA\xD3\xF3\xA5\xB9", "ŃńĆćĘęÓóĄą"},
        {kCp1250, "\xFF\xA1\x80", "˙ˇ€"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(c.page.from(c.bytes), text) << c.utf8.toStdString();
        EXPECT_EQ(c.page.to(text), c.bytes) << c.utf8.toStdString();
    }
}

// Builds all 256 byte values, then checks that decoding gives 256 characters and that encoding
// gives back the identical bytes.
TEST(Codepage, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // indexOf returns the first position of a character, so it equals i only if no earlier byte
    // decoded to the same character; this proves the decoding is one to one.
    for (const Page &page : {kCp1252, kCp1250}) {
        const QString text = page.from(all);
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(page.to(text), all);
        // Distinct bytes are distinct characters, so nothing is lost on the way in.
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(text.indexOf(text.at(i)), i) << "byte " << i;
    }
}

// A byte the page leaves undefined decodes to the character with the same number, for example 0x81
// to U+0081. The cast to uint8_t is needed because QByteArray::at returns a char, which is signed
// on most platforms and would make 0x81 negative.
TEST(Codepage, UndefinedBytesBecomeTheirC1Controls) {
    struct Case {
        const Page &page;
        QByteArray bytes;
    };
    const Case cases[] = {
        {kCp1252, "\x81\x8D\x8F\x90\x9D"},
        {kCp1250, "\x81\x83\x88\x90\x98"},
    };
    for (const Case &c : cases) {
        const QString text = c.page.from(c.bytes);
        ASSERT_EQ(text.size(), c.bytes.size());
        for (int i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(text.at(i).unicode(), static_cast<uint8_t>(c.bytes.at(i)));
    }
}

// Each code point the page cannot hold becomes exactly one '?'. An emoji is two UTF-16 units but
// gives a single '?', so "a😀b" becomes "a?b", and a lone surrogate becomes '?' too. U+0080 also
// becomes '?', because in this page the byte 0x80 already stands for another character.
TEST(Codepage, CharactersOutsideThePageBecomeQuestionMarks) {
    struct Case {
        const Page &page;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {kCp1252, QString::fromUtf8("Łódź"),
         "?\xF3"
         "d?"},
        {kCp1252, QString::fromUtf8("Москва"), "??????"},
        {kCp1252, QString(QChar(0x80)), "?"},
        {kCp1252, QString::fromUtf8("a😀b"), "a?b"},
        {kCp1252, QString(QChar(0xD800)) + "x", "?x"},
        {kCp1250, QString::fromUtf8("ÀŒ"), "??"},
        {kCp1250, QString::fromUtf8("Ż😀"), "\xAF?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.page.to(c.text), c.bytes) << c.text.toStdString();
}

// The code page a station's variant chooses holds that language's letters; what it cannot hold
// is said before it would become '?'.
TEST(Codepage, EachNumberedPageHoldsItsOwnLetters) {
    struct Case {
        CodePage page;
        const char *utf8;
        bool holds;
        QByteArray bytes;
    };
    const Case cases[] = {
        {CodePage::Windows1250, "Łódź", true,
         "\xA3\xF3"
         "d\x9F"},
        {CodePage::Windows1251, "Москва", true, "\xCC\xEE\xF1\xEA\xE2\xE0"},
        {CodePage::Windows1252, "Müller & Söhne", true,
         "M\xFCller & S\xF6"
         "hne"},
        {CodePage::Windows1252, "Łódź", false,
         "?\xF3"
         "d?"},
        {CodePage::Windows1251, "Łódź", false, "??d?"},
        {CodePage::Windows1250, "Москва", false, "??????"},
        {CodePage::Windows1251, "a😀", false, "a?"},
    };
    // The message names the page by its enum number and the text. The text is decoded back only
    // where the page holds it, because a '?' cannot turn back into the letter it replaced.
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        const std::string name = std::to_string(int(c.page)) + " " + c.utf8;
        EXPECT_EQ(CodePageHolds(text, c.page), c.holds) << name;
        EXPECT_EQ(ToCodePage(text, c.page), c.bytes) << name;
        if (c.holds) {
            EXPECT_EQ(FromCodePage(c.bytes, c.page), text) << name;
        }
    }
}
