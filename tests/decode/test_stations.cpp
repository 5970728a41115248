// Tyre profile, ABS, brake start, suspension, check lists, employee, vehicle class and weight.
#include "decode/sectiondecoders.h"
#include "decodefixtures.h"

#include <gtest/gtest.h>

namespace {

// frontOk and rearRead give the expected front judgement and whether the rear axle lines were
// taken.
struct TyreCase {
    const char *name;
    QStringList afterFrontValues; // what the lane printed right after the front values line
    bool frontOk;
    bool rearRead;
};

class TyreBlock : public testing::TestWithParam<TyreCase> {};

// The front values "L 7,5   R 7,0   " come out as "VL 7,5   VR 7,0   ": the wheel words replace L
// and R and the spacing is kept. The line after the front values decides TyreFrontOk: a rear
// heading right there means ok, and a warning line does not.
TEST_P(TyreBlock, LineAfterTheValuesJudgesTheAxle) {
    const TyreCase &c = GetParam();
    auto state = MakeState();
    QStringList lines{"REIFEN - PROFIL ", "VORDERACHSE     ", "L 7,5   R 7,0   "};
    lines << c.afterFrontValues
          << QStringList{"HINTERACHSE     ", "L 6,0   R 6,5   ", "SOLL  1,6       ", "", "$34"};
    DecodeTyreProfile(*state, *state, Print(lines));

    const DecodedTest &d = state->decoded;
    EXPECT_TRUE(d.TyreFound);
    EXPECT_EQ(d.TyreFrontOk, c.frontOk);
    EXPECT_TRUE(d.TyreRearOk);
    EXPECT_EQ(d.TyreFrontLine, "VL 7,5   VR 7,0   ");
    if (c.rearRead) {
        // The rear line takes the same wheel words as the front line.
        EXPECT_EQ(d.TyreRearLine, "VL 6,0   VR 6,5   ");
        // The target "SOLL  1,6" becomes "Soll min.  1,6  mm" and is used for both axles.
        EXPECT_EQ(d.TyreFrontTargetLine, "Soll min.  1,6  mm");
        EXPECT_EQ(d.TyreRearTargetLine, d.TyreFrontTargetLine);
    } else {
        EXPECT_EQ(d.TyreRearLine, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, TyreBlock,
    testing::Values(TyreCase{"rear_heading_follows", {}, true, true},
                    TyreCase{"warning_line", {"ACHTUNG PROFIL  "}, false, true},
                    // A blank line ends the block as well: nothing of the rear axle is read.
                    TyreCase{"blank_line", {""}, false, false}),
    [](const testing::TestParamInfo<TyreCase> &info) { return std::string(info.param.name); });

// A heading and axle line with no values line neither count the block as found nor set the front
// ok flag after the reset.
TEST(TyreBlock, AbsentBlockKeepsFlagsOff) {
    auto state = MakeState();
    ResetDecodedTest(*state, *state);
    DecodeTyreProfile(*state, *state, Print({"REIFEN", "VORDERACHSE", ""}));
    EXPECT_FALSE(state->decoded.TyreFound);
    EXPECT_FALSE(state->decoded.TyreFrontOk);
}

struct AbsCase {
    int language;
    const char *text;
};

class AbsBlock : public testing::TestWithParam<AbsCase> {};

// Each value is right-aligned in 8 columns after "VL:   " or "VR:   ". The result uses the wheel
// words of languages 1 to 3, lower-case "Hz", and two spaces between entries.
TEST_P(AbsBlock, FrequenciesInTheCurrentLanguage) {
    auto state = MakeState(false, GetParam().language);
    const QString first = QStringLiteral("VL:   %1").arg(12, 8);
    const QString second = QStringLiteral("VR:   %1").arg(13, 8);
    DecodeAbs(*state, *state, Print({"ABS-DIAGNOSE", first + " HZ", second + " HZ", "", "$34"}));
    EXPECT_TRUE(state->decoded.AbsFound);
    EXPECT_TRUE(state->decoded.AbsOk);
    EXPECT_EQ(state->decoded.AbsFrequencies, QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Languages, AbsBlock,
                         testing::Values(AbsCase{1, "VL 12Hz  VR 13Hz"},
                                         AbsCase{2, "F.L. 12Hz  F.R. 13Hz"},
                                         AbsCase{3, "AV.G. 12Hz  AV.D. 13Hz"}));

// With only two lines after the heading, the VR line is the last line of the text, so only VL is
// taken.
TEST(AbsBlock, LastLineOfTheTextIsNeverRead) {
    auto state = MakeState();
    const QString first = QStringLiteral("VL:   %1").arg(12, 8);
    const QString second = QStringLiteral("VR:   %1").arg(13, 8);
    DecodeAbs(*state, *state, Print({"ABS-DIAGNOSE", first, second}));
    EXPECT_EQ(state->decoded.AbsFrequencies, "VL 12Hz");
    // A marker on the last line still counts as a decoded block, with nothing in it.
    DecodeAbs(*state, *state, Print({"X", "ABS-DIAGNOSE"}));
    EXPECT_TRUE(state->decoded.AbsFound);
    EXPECT_EQ(state->decoded.AbsFrequencies, "");
}

// Only the lines between " BREMSSTART" and the next marker set flags. "SPEED" with OK starting in
// column 15 sets SpeedOk.
TEST(BrakeStart, FlagsFromTheBlockOnly) {
    auto state = MakeState();
    ResetDecodedTest(*state, *state);
    DecodeBrakeStart(*state, Print({" BREMSSTART", "BREMSE GEPRUEFT",
                                    "SPEED" + QString(9, QLatin1Char(' ')) + "OK", "BREMSENTEST OK",
                                    "$35", "BREMSE  N", "SPEED <", ""}));
    const DecodedTest &d = state->decoded;
    EXPECT_TRUE(d.BrakeChecked);
    EXPECT_TRUE(d.SpeedOk);
    EXPECT_TRUE(d.BrakeTestOk);
    // Behind the next marker: not part of the block.
    EXPECT_FALSE(d.BrakeNotOk);
    EXPECT_FALSE(d.SpeedLow);
}

// A marker on the last line leaves no block to read, so the flags are not reset.
TEST(BrakeStart, MarkerOnTheLastLineIsSkipped) {
    auto state = MakeState();
    state->decoded.BrakeTestOk = true;
    DecodeBrakeStart(*state, Print({"BREMSENTEST OK", " BREMSSTART"}));
    EXPECT_TRUE(state->decoded.BrakeTestOk); // not cleared: the block was not decoded
}

// Builds an amplitude line: the left value right-aligned in 3 columns, ten spaces, then the right
// value in 3 columns. For example, Amplitudes(7, 8) is "  7", ten spaces, "  8".
QString Amplitudes(int left, int right) {
    return QStringLiteral("%1%2%3").arg(left, 3).arg(QString(10, QLatin1Char(' '))).arg(right, 3);
}

struct SuspensionCase {
    const char *name;
    QStringList heading; // lines 1..3 after "$08"
};

class SuspensionBlocks : public testing::TestWithParam<SuspensionCase> {};

// Blocks follow "$08", "$09" and "$18", each with heading lines before the data. The texts stay
// padded as printed, and the second and third blocks have a single data line, so their other
// entries stay empty.
TEST_P(SuspensionBlocks, AmplitudesOfEachBlock) {
    auto state = MakeState();
    QStringList lines{"$08"};
    lines << GetParam().heading << Amplitudes(45, 47) << Amplitudes(40, 42) << Amplitudes(38, 39)
          << Amplitudes(99, 99) << ""
          << "$09"
          << "FAHRWERK HA"
          << "AMPLITUDE" << Amplitudes(30, 31) << ""
          << "$18"
          << "X"
          << "Y" << Amplitudes(7, 8) << ""
          << "$34";
    DecodeSuspension(*state, *state, Print(lines));

    const auto &s = state->decoded.Suspension;
    EXPECT_TRUE(state->decoded.SuspensionFound);
    // Only three data lines count; the fourth is walked over.
    EXPECT_EQ(s[0].Left, (std::array<QString, 3>{" 45", " 40", " 38"}));
    EXPECT_EQ(s[0].Right, (std::array<QString, 3>{" 47", " 42", " 39"}));
    EXPECT_EQ(s[1].Left, (std::array<QString, 3>{" 30", "", ""}));
    EXPECT_EQ(s[2].Right, (std::array<QString, 3>{"  8", "", ""}));
    EXPECT_EQ(state->decoded.SuspensionAmplitudeLabel, "Amplitude");
}

INSTANTIATE_TEST_SUITE_P(
    Headings, SuspensionBlocks,
    testing::Values(SuspensionCase{"without_column_heading", {"FAHRWERK VA", "AMPLITUDE"}},
                    // A column heading with "LI" moves the front block's data one line down.
                    SuspensionCase{"with_li_heading",
                                   {"FAHRWERK VA", "AMPLITUDE", "LI        RE"}}),
    [](const testing::TestParamInfo<SuspensionCase> &info) {
        return std::string(info.param.name);
    });

// Without "$09" the decoder stops after the first block.
TEST(Suspension, MissingBlockStopsTheLaterOnes) {
    auto state = MakeState();
    state->decoded.Suspension[2].Left[0] = "old";
    DecodeSuspension(*state, *state,
                     Print({"$08", "A", "B", Amplitudes(45, 47), "", "$18", "X", "Y",
                            Amplitudes(7, 8), "", "$34"}));
    EXPECT_TRUE(state->decoded.SuspensionFound);
    EXPECT_EQ(state->decoded.Suspension[0].Left[0], " 45");
    // "$09" is missing, so "$18" is not read; its old texts were emptied all the same.
    EXPECT_EQ(state->decoded.Suspension[2].Left[0], "");
}

// Presets an entry that no list here reaches, so the test shows it emptied.
TEST(CheckLists, LaterListsOverwriteEarlierEntries) {
    auto state = MakeState();
    state->decoded.CheckList[10] = "old";
    const LineText print =
        Print({"$32", "CHECK 1", "----",    "A1",   "A2", "", "skip", "skip", "B1", "B2", "B3",
               "",    "$33",     "CHECK 2", "----", "C1", "", "skip", "skip", "D1", "",   "$34"});
    DecodeCheckList1(*state, print);
    DecodeCheckList2(*state, print);
    const auto &list = state->decoded.CheckList;
    // "$32" gives only its list B; "$33" writes its list A, then its list B, from entry 1 on.
    EXPECT_EQ(list[0], "D1");
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "B3");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[10], "");
    EXPECT_EQ(state->decoded.CheckTitle, "Check 1");
}

TEST(CheckLists, MarkerLinesMeanNoList) {
    auto state = MakeState();
    // The line after "$32" is a marker: "$32" has no list; "$33" reads list A, then list B.
    const LineText first = Print({"$32", "$33", "HEAD", "----", "X", "", "s", "s", "Y", "", "$34"});
    DecodeCheckList1(*state, first);
    EXPECT_EQ(state->decoded.CheckList[0], "");
    DecodeCheckList2(*state, first);
    EXPECT_EQ(state->decoded.CheckList[0], "Y");

    // The third line after "$32" is a marker: "$32" has no list either.
    DecodeCheckList1(*state, Print({"$32", "HEAD", "----", "$33", "HEAD", "----", "X", "", "s", "s",
                                    "Y", "", "$34"}));
    EXPECT_EQ(state->decoded.CheckList[0], "");
}

// 25 lines of 68 characters are given. Entries are cut to 50 characters ("ITEM  1 " is 8
// characters, plus 42 dots), and the 20th entry holds item 20.
TEST(CheckLists, TwentyEntriesOfFiftyCharacters) {
    auto state = MakeState();
    QStringList lines{"$33", "HEAD", "----", "X", "", "s", "s"};
    for (int i = 1; i <= 25; ++i)
        lines << QStringLiteral("ITEM %1 ").arg(i, 2) + QString(60, QLatin1Char('.'));
    lines << ""
          << "$34";
    DecodeCheckList2(*state, Print(lines));
    const auto &list = state->decoded.CheckList;
    EXPECT_EQ(list[0], QStringLiteral("ITEM  1 ") + QString(42, QLatin1Char('.')));
    EXPECT_EQ(list[19], QStringLiteral("ITEM 20 ") + QString(42, QLatin1Char('.')));
}

struct EmployeeCase {
    const char *name;
    QStringList lines;
    int32_t number;
};

class Employee : public testing::TestWithParam<EmployeeCase> {};

// The preset 77 shows that every case writes the number, 0 where there are no digits, the marker
// does not start a line, or the marker is the last line.
TEST_P(Employee, NumberFromTheLineAfterTheMarker) {
    auto state = MakeState();
    state->decoded.EmployeeNumber = 77;
    DecodeEmployee(*state, Print(GetParam().lines));
    EXPECT_EQ(state->decoded.EmployeeNumber, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Employee,
    testing::Values(EmployeeCase{"digits", {"$31", " PRUEFER 0042 "}, 42},
                    EmployeeCase{"no_digits", {"$31", "KEINER"}, 0},
                    EmployeeCase{"above_100_kept", {"$31", "150"}, 150},
                    EmployeeCase{"too_long_still_someone", {"$31", "99999999999"}, 1},
                    EmployeeCase{"marker_last", {"$31"}, 0},
                    EmployeeCase{"no_marker", {"X $31", "12"}, 0}),
    [](const testing::TestParamInfo<EmployeeCase> &info) { return std::string(info.param.name); });

struct ClassCase {
    const char *line;
    int type;
};

class VehicleClass : public testing::TestWithParam<ClassCase> {};

// The third line is searched for class keywords and the last one that matches wins, so "P K W
// ANHAENGER" gives 6, not 1. "PKW" without spaces matches none, and the preset type 4 stays.
TEST_P(VehicleClass, LastMatchingKeywordWins) {
    auto state = MakeState();
    state->settings.VehicleType = 4;
    DecodeVehicleClass(*state, *state, Print({"FAHRZ.TYP", "KM:   1234", GetParam().line}));
    EXPECT_EQ(state->settings.VehicleType, GetParam().type);
    EXPECT_EQ(state->decoded.IsMotorcycle, GetParam().type == 4);
}

INSTANTIATE_TEST_SUITE_P(Lines, VehicleClass,
                         testing::Values(ClassCase{"  P K W  ", 1}, ClassCase{"L K W", 2},
                                         ClassCase{"AUTOBUS", 3}, ClassCase{"TRAKTOR", 5},
                                         ClassCase{"P K W ANHAENGER", 6},
                                         ClassCase{"PKW", 4} /* no match keeps the type */));

// A Russian station set to N2 (type 4) decodes its trucks as trucks: the motorcycle is the
// variant's class, not the number 4, whether the station's setting or the lane's keyword gives it.
TEST(VehicleClassOfVariant, AMotorcycleOnlyWhereTheVariantsClassesHoldOne) {
    // Each case gives the variant, the station's type, the class line, and the expected type and
    // motorcycle flag. An empty class line keeps the station's type.
    struct Case {
        CountryVariant variant;
        int stationType;
        const char *classLine;
        int type;
        bool motorcycle;
    };
    const Case cases[] = {
        {CountryVariant::RUS, 4, "", 4, false},
        {CountryVariant::RUS, 1, "MOTORCYCLE", 4, false},
        {CountryVariant::RUS, 4, "P K W", 1, false},
        {CountryVariant::PL, 4, "", 4, true},
        {CountryVariant::PL, 1, "MOTORCYCLE", 4, true},
        {CountryVariant::PL, 4, "ANHAENGER", 6, false},
        {CountryVariant::EU, 1, "MOTORCYCLE", 4, true},
        {CountryVariant::EU, 4, "L K W", 2, false},
    };
    for (const Case &c : cases) {
        // Labels each failure with the variant and the class line, since all cases share one test.
        SCOPED_TRACE(std::string(CountryVariantName(c.variant)) + " " + c.classLine);
        auto state = MakeTestState(c.variant);
        state->settings.VehicleType = c.stationType;
        DecodeVehicleClass(*state, *state, Print({"FAHRZ.TYP", "KM:   1234", c.classLine}));
        EXPECT_EQ(state->settings.VehicleType, c.type);
        EXPECT_EQ(state->decoded.IsMotorcycle, c.motorcycle);
    }
}

struct WeightCase {
    const char *name;
    QStringList lines;
    bool found;
    double weight;
    const char *text;
};

class Weight : public testing::TestWithParam<WeightCase> {};

// The old total weight, its text and the second axle line are preset, so each case shows them
// overwritten. AxleWeightLine2 is always emptied.
TEST_P(Weight, PrintedTotalWeight) {
    auto state = MakeState();
    state->decoded.TotalWeight = 99;
    state->decoded.TotalWeightText = "old";
    state->decoded.AxleWeightLine2 = "old";
    DecodeWeight(*state, *state, Print(GetParam().lines));
    EXPECT_EQ(state->decoded.WeightFound, GetParam().found);
    EXPECT_DOUBLE_EQ(state->decoded.TotalWeight, GetParam().weight);
    EXPECT_EQ(state->decoded.TotalWeightText, QString::fromLatin1(GetParam().text));
    EXPECT_EQ(state->decoded.AxleWeightLine2, "");
    EXPECT_EQ(state->decoded.TotalWeightTitle, "Gesamtgewicht");
}

// The marker needs two leading spaces. The text is columns 5 to 21 of the next line, cut at the
// line end, for example " 980 KG          " from "ABCD 980 KG          XYZ". A text without a
// number gives weight 0 rather than an error, and a marker on the last line counts as found with
// nothing in it.
INSTANTIATE_TEST_SUITE_P(
    Lines, Weight,
    testing::Values(
        WeightCase{"decimal", {"  GESAMTGEWICHT", "    1250,5 KG"}, true, 1250.5, "1250,5 KG"},
        WeightCase{"columns_5_to_21",
                   {"  GESAMTGEWICHT", "ABCD 980 KG          XYZ"},
                   true,
                   980,
                   " 980 KG          "},
        WeightCase{"no_number", {"  GESAMTGEWICHT", "        KG"}, true, 0, "    KG"},
        WeightCase{"marker_on_last_line", {"  GESAMTGEWICHT"}, true, 0, ""},
        WeightCase{
            "one_leading_space_is_not_the_block", {" GESAMTGEWICHT", "  900 KG"}, false, 0, ""}),
    [](const testing::TestParamInfo<WeightCase> &info) { return std::string(info.param.name); });

} // namespace
