// Line access to the stored texts and the number conventions of printout fields.
#include "base/error.h"
#include "decode/linetext.h"

#include <gtest/gtest.h>

namespace {

// One split case: the raw bytes of a stored text and the lines the split must give. The name
// becomes the suffix of the test's name.
struct SplitCase {
    const char *name;
    QByteArray blob;
    QStringList lines;
};

class BlobLines : public testing::TestWithParam<SplitCase> {};

// Count() must agree with Lines(), so it counts split lines and not line breaks. For example,
// "$00\r\n 120 \r\n" gives 2.
TEST_P(BlobLines, SplitAsStored) {
    const SplitCase &c = GetParam();
    const LineText text = LineText::FromBlob(c.blob);
    EXPECT_EQ(text.Lines(), c.lines);
    EXPECT_EQ(text.Count(), c.lines.size());
    // Past either end a line reads empty, which the decoders take for the end of a block.
    EXPECT_EQ(text.Line(-1), QString());
    EXPECT_EQ(text.Line(text.Count()), QString());
    EXPECT_EQ(text.Line(text.Count() + 100), QString());
}

// CR LF, a lone LF and a lone CR each end a line. A final break adds no empty line, but a blank
// line between two breaks is kept. Spaces are never trimmed, and an empty blob has no lines. The
// last case expects the bytes read in Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Texts, BlobLines,
    testing::Values(SplitCase{"empty", QByteArray(), {}},
                    SplitCase{"trailing_break_adds_no_line", "$00\r\n 120 \r\n", {"$00", " 120 "}},
                    SplitCase{"last_line_without_break", "$00\r\nabc", {"$00", "abc"}},
                    SplitCase{"blank_line_kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                    SplitCase{"only_a_break", "\r\n", {""}},
                    SplitCase{"lone_lf_and_cr", "a\nb\rc\r\n", {"a", "b", "c"}},
                    SplitCase{"spaces_kept", "  PLUS 1,5mm    \r\n", {"  PLUS 1,5mm    "}},
                    SplitCase{
                        "windows_1252", "\xC4NDERUNG \x80\r\n", {QStringLiteral("ÄNDERUNG €")}}),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// FindBeginning returns the index of the first line that starts with the marker, matching case by
// case, or -1. "TEXT $20" at index 0 holds the marker but not at its start, so the search goes on
// to index 1.
TEST(LineText, MarkerMustBeginTheLine) {
    const LineText text(QStringList{"TEXT $20", "$200", "$20", "$0A"});
    EXPECT_EQ(text.FindBeginning("$20"), 1); // "$200" begins with "$20"
    EXPECT_EQ(text.FindBeginning("$0A"), 3);
    EXPECT_EQ(text.FindBeginning("$0a"), -1); // upper-case digits are written, case matters
    EXPECT_EQ(text.FindBeginning("TEXT"), 0);
    EXPECT_EQ(text.FindBeginning("$21"), -1);
}

// Columns takes 1-based, inclusive positions, so 1..4 of "ABCDEFGH" is "ABCD". A range running
// past the end is cut to what exists ("GH" for 7..14), and a start past the end gives an empty
// string, not an error.
TEST(Columns, RangesShorterAtTheLineEnd) {
    const QString line = QStringLiteral("ABCDEFGH");
    EXPECT_EQ(Columns(line, 1, 4), "ABCD");
    EXPECT_EQ(Columns(line, 7, 14), "GH");
    EXPECT_EQ(Columns(line, 9, 12), "");
    EXPECT_EQ(ColumnsFrom(line, 6), "FGH");
    EXPECT_EQ(ColumnsFrom(line, 20), "");
}

struct IntegerCase {
    const char *field;
    int32_t value;
};

class IntegerFields : public testing::TestWithParam<IntegerCase> {};

// IntegerField keeps only the digits of a field: sign, comma, spaces and '$' drop out. So " -3 "
// reads 3 and "12,5" reads 125. No digits give 0, a value above the int32 range gives 0 instead of
// wrapping, and leading zeros do no harm.
TEST_P(IntegerFields, DigitsOnly) {
    EXPECT_EQ(IntegerField(QString::fromLatin1(GetParam().field)), GetParam().value)
        << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, IntegerFields,
    testing::Values(IntegerCase{" 120", 120}, IntegerCase{"12,5", 125}, IntegerCase{" -3 ", 3},
                    IntegerCase{"    ", 0}, IntegerCase{"", 0}, IntegerCase{"$01", 1},
                    IntegerCase{"1 2", 12}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"2147483648", 0}, IntegerCase{"99999999999999999999", 0},
                    IntegerCase{"0000000000000042", 42}));

struct DecimalCase {
    const char *field;
    double value;
};

class DecimalFields : public testing::TestWithParam<DecimalCase> {};

// DecimalField takes an optional sign, outer spaces and the comma as the decimal mark. Either side
// of the comma may be empty: ",5" is 0.5 and "5," is 5.
TEST_P(DecimalFields, CommaIsTheDecimalMark) {
    EXPECT_DOUBLE_EQ(DecimalField(QString::fromLatin1(GetParam().field)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Fields, DecimalFields,
                         testing::Values(DecimalCase{"1,5", 1.5}, DecimalCase{" -2,25 ", -2.25},
                                         DecimalCase{"+3", 3}, DecimalCase{",5", 0.5},
                                         DecimalCase{"5,", 5}, DecimalCase{"1250", 1250},
                                         DecimalCase{"-0,0", 0}));

// Texts DecimalField must reject: empty or blank, a point as the mark, more than one comma,
// letters, an inner space, a lone sign or comma, an exponent, and "inf".
class BadDecimals : public testing::TestWithParam<const char *> {};

// The error text must quote the field between single quotes. FAIL() marks a case where nothing was
// thrown at all.
TEST_P(BadDecimals, ErrorNamesTheText) {
    const QString field = QString::fromLatin1(GetParam());
    try {
        DecimalField(field);
        FAIL() << "no error for '" << GetParam() << "'";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QLatin1Char('\'') + field + QLatin1Char('\'')))
            << error.text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, BadDecimals,
                         testing::Values("", "  ", "1.5", "1,2,3", "abc", "1 5", "-", ",", "1e3",
                                         "inf"));

// IntegerValue reads "$" plus hex digits of either case as hexadecimal, and anything else as a
// signed decimal, trimming outer spaces, so " $60 " gives 96. It throws KovaError for empty text,
// a bare "$", a non-hex digit, hex digits without "$", an inner space, and a hex value too long
// for 32 bits.
TEST(IntegerValue, HexWithDollarAndDecimal) {
    const std::pair<const char *, int32_t> good[] = {{"$1A", 26}, {"$ff", 255},  {"$00", 0},
                                                     {"12", 12},  {" $60 ", 96}, {"-5", -5}};
    for (const auto &[text, value] : good)
        EXPECT_EQ(IntegerValue(QString::fromLatin1(text)), value) << text;
    for (const char *bad : {"", "$", "$G1", "1A", "$1 A", "$100000000"})
        EXPECT_THROW(IntegerValue(QString::fromLatin1(bad)), KovaError) << bad;
}

} // namespace
