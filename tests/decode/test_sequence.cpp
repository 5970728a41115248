// The decoding sequence as a whole: reset, conversion errors part-way, and the repeated run of
// the views.
#include "base/error.h"
#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"
#include "decodefixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(Reset, LabelsFlagsAndWhatSurvives) {
    auto state = MakeState(false, 2);
    DecodedTest &d = state->decoded;
    d.ToeFound = d.AbsOk = d.BrakeChecked = d.SuspensionFound = d.FrontBrakePresent = true;
    d.HeaderPlate = d.ToeRearSpeedLine = d.TyreRearLine = d.TotalWeightText = "old";
    d.Suspension[0].Right[2] = "12";
    d.Suspension[1].Left[0] = "34";
    d.ToeMin = -1;
    d.ToeValue = 0.7;
    d.AbsFrequencies = "VL 12Hz";
    d.CheckList[4] = "kept";
    d.BrakeForceSums = {1, 2, 3, 4};
    d.CheckTitle = "x";

    ResetDecodedTest(*state, *state);
    EXPECT_FALSE(d.ToeFound || d.AbsOk || d.BrakeChecked || d.SuspensionFound ||
                 d.FrontBrakePresent);
    EXPECT_EQ(d.HeaderPlate + d.ToeRearSpeedLine + d.TyreRearLine + d.TotalWeightText, "");
    EXPECT_EQ(d.Suspension[0].Right[2], "");
    EXPECT_EQ(d.Suspension[1].Left[0], "34"); // only the first block is emptied
    EXPECT_EQ(d.ToeMin, -1);
    EXPECT_EQ(d.ToeValue, 0.7);
    EXPECT_EQ(d.AbsFrequencies, "VL 12Hz");
    EXPECT_EQ(d.CheckList[4], "kept");
    EXPECT_EQ(d.BrakeForceSums, (std::array<double, 4>{}));
    EXPECT_EQ(d.CheckTitle, "Check 1");
    // Labels in the current language (English here).
    EXPECT_EQ(d.ToeTitle, "Toe Test");
    EXPECT_EQ(d.DiffLabel, "Diff.%");
    EXPECT_EQ(d.DecelerationLimitLabel, "Deceleration (Limit)");
    EXPECT_EQ(d.SuspensionRightLabel, "Right");
}

struct ErrorCase {
    const char *name;
    QStringList lines; // behind a motorcycle class line and a brake section
    const char *named; // the text the error names
};

class ConversionErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ConversionErrors, StopTheSequenceAndKeepWhatWasDecoded) {
    auto state = MakeState();
    QStringList lines{"KM:  100", "MOTORCYCLE"};
    lines << GetParam().lines << "$00"
          << "PED" << PedalBrakeLine(100, 0, 10, 0) << "";
    try {
        RunDecodingSequence(*state, *state, Print(lines), LineText(), DecodingRun::Load);
        FAIL() << "no error";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QString::fromLatin1(GetParam().named)))
            << error.text().toStdString();
    }
    EXPECT_EQ(state->settings.VehicleType, 4);      // decoded before the error
    EXPECT_FALSE(state->decoded.FrontBrakePresent); // never reached
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ConversionErrors,
    testing::Values(ErrorCase{"weight_with_point", {"  GESAMTGEWICHT", "    12.5 KG"}, "'12.5'"},
                    ErrorCase{"toe_value_without_digits", {"$20", "MINUS  ,mm", ""}, "','"},
                    ErrorCase{"toe_target_text", {"$20", "SOLL 1,0..ab", ""}, "'ab'"},
                    ErrorCase{"toe_target_without_dots", {"$20", "SOLL  1,0", ""}, "''"}),
    [](const testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

TEST(Sequence, RepeatedRunKeepsClassAndBrakeFlags) {
    auto state = MakeState();
    const LineText print =
        Print({"KM:  100", "L K W", "$00", "PED", PedalBrakeLine(100, 0, 10, 90), "", "$31", "7"});
    RunDecodingSequence(*state, *state, print, LineText(), DecodingRun::Load);
    EXPECT_EQ(state->settings.VehicleType, 2);
    EXPECT_TRUE(state->decoded.FrontBrakePresent);

    // The operator changes the vehicle type; the view decodes a text without brake sections.
    state->settings.VehicleType = 6;
    RunDecodingSequence(*state, *state, Print({"KM:  100", "P K W", "$31", "8"}), LineText(),
                        DecodingRun::Repeat);
    EXPECT_EQ(state->settings.VehicleType, 6);
    EXPECT_TRUE(state->decoded.FrontBrakePresent);
    EXPECT_TRUE(state->decoded.BrakeSectionsFound);
    EXPECT_EQ(state->decoded.EmployeeNumber, 8);
    // The toe decoder cleared the numeric tables, and no section filled them again.
    EXPECT_EQ(state->decoded.brake(Brake::Front).Left[0], 0);

    RunDecodingSequence(*state, *state, Print({"$31", "9"}), LineText(), DecodingRun::Load);
    EXPECT_FALSE(state->decoded.FrontBrakePresent);
}

} // namespace
