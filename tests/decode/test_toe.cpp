// Toe blocks: the verdict against the printed target, the Polish widening, and the translated
// lines.
#include "decode/sectiondecoders.h"
#include "decodefixtures.h"

#include <gtest/gtest.h>

namespace {

struct ToeCase {
    const char *name;
    bool polish;
    QStringList block; // the lines after "$20"
    uint8_t verdict;
    double value;
    const char *minText;
    const char *maxText;
};

class ToeVerdicts : public testing::TestWithParam<ToeCase> {};

TEST_P(ToeVerdicts, FrontBlock) {
    const ToeCase &c = GetParam();
    auto state = MakeState(c.polish);
    DecodeToe(*state, *state, Print(QStringList{"$20"} + c.block + QStringList{"", "$34"}));

    const DecodedTest &d = state->decoded;
    EXPECT_TRUE(d.ToeFound);
    EXPECT_TRUE(d.ToeFrontPresent);
    EXPECT_FALSE(d.ToeRearPresent);
    EXPECT_EQ(d.ToeFrontVerdict, c.verdict);
    EXPECT_DOUBLE_EQ(d.ToeValue, c.value);
    EXPECT_EQ(d.ToeFrontMinText, QString::fromLatin1(c.minText));
    EXPECT_EQ(d.ToeFrontMaxText, QString::fromLatin1(c.maxText));
    // The target line is shown only where it gave a verdict.
    EXPECT_EQ(d.ToeFrontTargetLine.isEmpty(), c.verdict == 0) << d.ToeFrontTargetLine.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ToeVerdicts,
    testing::Values(
        ToeCase{"outside", false, {"MINUS 1,5mm", "SOLL -1,0..+1,0"}, 2, -1.5, "-1,0", " 1,0"},
        ToeCase{"inside_plus_after_number",
                false,
                {"     0,5mm PLUS", "SOLL -1,0..+1,0"},
                1,
                0.5,
                "-1,0",
                " 1,0"},
        ToeCase{"equal_limits", false, {"MINUS 1,5mm", "SOLL  0,0..0,0"}, 0, -1.5, " 0,0", " 0,0"},
        ToeCase{"no_target", false, {"PLUS  2,0mm", "SPEED 5 KM/H"}, 0, 2.0, " 0,0", " 0,0"},
        // Polish: minus one to plus one accepts -2.5 .. 2.5.
        ToeCase{
            "pl_widened_inside", true, {"MINUS 2,5mm", "SOLL -1,0..+1,0"}, 1, -2.5, "-2,5", " 2,5"},
        ToeCase{
            "pl_widened_outside", true, {"PLUS  2,6mm", "SOLL -1,0..+1,0"}, 2, 2.6, "-2,5", " 2,5"},
        ToeCase{"pl_equal_limits_not_widened",
                true,
                {"PLUS  2,6mm", "SOLL  1,0..1,0"},
                0,
                2.6,
                " 1,0",
                " 1,0"},
        // The verdict is taken when the target line is read: the value printed after it does not
        // count (the value before it is the 0 of a fresh state).
        ToeCase{"value_after_target",
                false,
                {"SOLL -1,0..+1,0", "MINUS 1,5mm"},
                1,
                -1.5,
                "-1,0",
                " 1,0"}),
    [](const testing::TestParamInfo<ToeCase> &info) { return std::string(info.param.name); });

TEST(Toe, TranslatedLinesOfBothBlocks) {
    auto state = MakeState();
    const LineText print =
        Print({"$20", "MINUS 1,5mm", "SOLL -1,0..+1,0", "SPEED 5 KM/H", "", "$21", "PLUS 0,8MM",
               "SOLL -2,0..+2,0", "SPEED 6 KM/H", "", "$34"});
    DecodeToe(*state, *state, print);
    const DecodedTest &d = state->decoded;
    const QString s = QStringLiteral(" ");
    // A minus line gets the unit's blank twice: once for every line, once after the sign word.
    EXPECT_EQ(d.ToeFrontValueLine, "Minus" + s.repeated(12) + "1,5  mm");
    EXPECT_EQ(d.ToeFrontTargetLine, "Soll" + s.repeated(4) + "-1,0..+1,0");
    EXPECT_EQ(d.ToeFrontSpeedLine, "Speed" + s.repeated(11) + " 5 KM/H");
    // Rear block: one more blank for plus, the lane's "MM" lower-cased, other indents.
    EXPECT_EQ(d.ToeRearValueLine, "Plus" + s.repeated(14) + "0,8 mm");
    EXPECT_EQ(d.ToeRearTargetLine, "Soll" + s.repeated(5) + "-2,0..+2,0");
    EXPECT_EQ(d.ToeRearSpeedLine, "Speed" + s.repeated(8) + " 6 KM/H");
    EXPECT_EQ(d.ToeFrontVerdict, 2);
    EXPECT_EQ(d.ToeRearVerdict, 1);
    // Working values hold the last block's.
    EXPECT_DOUBLE_EQ(d.ToeValue, 0.8);
    EXPECT_DOUBLE_EQ(d.ToeMax, 2.0);
    EXPECT_EQ(d.ToeTitle, "Spurtest");
}

struct ValueLineCase {
    const char *name;
    const char *marker;
    const char *line; // the block's first line
    const char *label;
    int blanks; // between the label and the rest
    const char *rest;
};

class ToeValueLines : public testing::TestWithParam<ValueLineCase> {};

TEST_P(ToeValueLines, TranslatedAsPrinted) {
    const ValueLineCase &c = GetParam();
    auto state = MakeState();
    DecodeToe(*state, *state,
              Print({QString::fromLatin1(c.marker), QString::fromLatin1(c.line), "SOLL -1,0..+1,0",
                     "", "$34"}));
    const DecodedTest &d = state->decoded;
    const QString &line =
        QLatin1String(c.marker) == "$20" ? d.ToeFrontValueLine : d.ToeRearValueLine;
    EXPECT_EQ(line, QString::fromLatin1(c.label) + QString(c.blanks, QLatin1Char(' ')) +
                        QString::fromLatin1(c.rest));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ToeValueLines,
    testing::Values(
        ValueLineCase{"minus_lower_case_unit", "$20", "MINUS 1,5mm", "Minus", 12, "1,5  mm"},
        // Upper-case unit: the first blank goes to the front, the second before the lowered unit.
        ValueLineCase{"minus_upper_case_unit", "$20", "MINUS 1,5MM", "Minus", 13, "1,5 mm"},
        ValueLineCase{"minus_rear", "$21", "MINUS  0,4mm/m  ", "Minus", 14, "0,4  mm/m  "},
        ValueLineCase{"plus_after_the_number", "$20", "     0,5mm PLUS", "Plus", 17, "0,5 mm "},
        ValueLineCase{"plus_rear_upper_case_unit", "$21", "PLUS 0,8MM", "Plus", 14, "0,8 mm"},
        // No value line in the block: the empty line still gets its blank.
        ValueLineCase{"no_value_line", "$20", "SPEED 5 KM/H", "", 1, ""}),
    [](const testing::TestParamInfo<ValueLineCase> &info) { return std::string(info.param.name); });

TEST(Toe, MarkerOnTheLastLineAndClearing) {
    auto state = MakeState();
    state->curves.CurveSamples[8][100] = 42;
    state->brakeLines[1][3].Right = 9;
    state->decoded.brake(Brake::Rear).Diff[2] = 5;
    DecodeToe(*state, *state, Print({"PLUS  2,0mm", "$20"}));
    EXPECT_FALSE(state->decoded.ToeFound);
    EXPECT_FALSE(state->decoded.ToeFrontPresent);
    // The toe decoder clears the numeric tables whatever it finds.
    EXPECT_EQ(state->curves.CurveSamples[8][100], 0);
    EXPECT_EQ(state->brakeLines[1][3].Right, 0);
    EXPECT_EQ(state->decoded.brake(Brake::Rear).Diff[2], 0);
}

} // namespace
