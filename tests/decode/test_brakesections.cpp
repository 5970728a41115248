// Brake sections: which printed lines become which brake table rows, the pedal scale, the
// difference and braking-ratio rules, and sections longer than the working table.
#include "decode/curvedata.h"
#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"
#include "decodefixtures.h"

#include <gtest/gtest.h>

namespace {

using Row = std::array<int32_t, BrakePoints>;

// Three data lines between the pedal heading and the next section's marker, which ends the
// section and is read as its last record.
QStringList ThreeLineFrontSection() {
    return {"$00",
            "  L   M PED    R",
            PedalBrakeLine(100, 1, 20, 110),
            PedalBrakeLine(200, 2, 30, 190),
            PedalBrakeLine(400, 3, 40, 350),
            "$01"};
}

struct DiffCase {
    const char *name;
    bool polish;
    Row diff; // 100/110 -> 9.09 %, 200/190 -> 5 %, 400/350 -> 12.5 %
};

class ThreeLineSection : public testing::TestWithParam<DiffCase> {};

TEST_P(ThreeLineSection, FirstLineAndLastLinesFillTheTable) {
    auto state = MakeState(GetParam().polish);
    DecodeBrakeSection(*state, *state, Print(ThreeLineFrontSection()), 0);

    const BrakeTableRecord &front = state->decoded.brake(Brake::Front);
    EXPECT_TRUE(state->decoded.FrontBrakePresent);
    EXPECT_TRUE(state->decoded.BrakeSectionsFound);
    EXPECT_FALSE(state->decoded.RearBrakePresent);
    // Row 0 from the first line; rows 1-3 have no line of their own; rows 4-6 the three lines.
    EXPECT_EQ(front.Left, (Row{100, 0, 0, 0, 100, 200, 400}));
    EXPECT_EQ(front.Right, (Row{110, 0, 0, 0, 110, 190, 350}));
    EXPECT_EQ(front.Pedal, (Row{200, 0, 0, 0, 200, 300, 400}));
    EXPECT_EQ(front.Diff, GetParam().diff);
    EXPECT_EQ(front.Ratio, Row{}); // a car has no braking ratio

    // The terminator "$01" is parsed into record 4: its digits read as a left force of 1.
    EXPECT_EQ(state->brakeLines[0][4].Left, 1);
    EXPECT_EQ(state->brakeLines[0][3].Middle, 3);
    EXPECT_EQ(state->brakeLines[0][0].Left, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ThreeLineSection,
    testing::Values(
        // Rounded halves go to the even neighbour: 12.5 -> 12.
        DiffCase{"eu", false, Row{9, 0, 0, 0, 9, 5, 12}},
        // Polish: a fraction raises to the next whole number first: 9.09 -> 10, 12.5 -> 13.
        DiffCase{"pl", true, Row{10, 0, 0, 0, 10, 5, 13}}),
    [](const testing::TestParamInfo<DiffCase> &info) { return std::string(info.param.name); });

struct ColumnCase {
    const char *name;
    int code;
    const char *heading;
    BrakeLineRecord record; // of the line "1234567895123456"
};

class BrakeLineColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(BrakeLineColumns, EveryDigitInItsField) {
    const ColumnCase &c = GetParam();
    auto state = MakeState();
    const QString marker = QStringLiteral("$%1").arg(c.code, 2, 16, QLatin1Char('0'));
    DecodeBrakeSection(*state, *state, Print({marker, c.heading, "1234567895123456", ""}), c.code);

    const BrakeLineRecord &r = state->brakeLines[c.code][1];
    EXPECT_EQ(r.Left, c.record.Left);
    EXPECT_EQ(r.Middle, c.record.Middle);
    EXPECT_EQ(r.Pedal, c.record.Pedal);
    EXPECT_EQ(r.Right, c.record.Right);
    const BrakeTableRecord &table = state->decoded.brake(c.code == 0   ? Brake::Front
                                                         : c.code == 1 ? Brake::Rear
                                                                       : Brake::Parking);
    EXPECT_EQ(table.Left[6], c.record.Left);
    EXPECT_EQ(table.Right[6], c.record.Right);
    EXPECT_EQ(table.Pedal[6], c.record.Pedal * 10);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BrakeLineColumns,
    testing::Values(
        // Left 1-4, middle 5-7, pedal 8-11, right 12-16.
        ColumnCase{"front_with_pedal", 0, "  L   M PED    R", {1234, 567, 8951, 23456}},
        ColumnCase{"rear_with_pedal", 1, "PED", {1234, 567, 8951, 23456}},
        // Left 1-5, middle 6-9, column 10 unused, right 11-16.
        ColumnCase{"front_without_pedal", 0, "  L   M      R", {12345, 6789, 0, 123456}},
        ColumnCase{"parking_even_under_a_pedal_heading", 16, "PED", {12345, 6789, 0, 123456}}),
    [](const testing::TestParamInfo<ColumnCase> &info) { return std::string(info.param.name); });

TEST(BrakeSection, ParkingLayoutAndBlankTerminator) {
    auto state = MakeState();
    // The parking brake never has a pedal column, even when its heading says PED.
    const LineText print = Print({"$10", "  LINKS PED  RE ", PlainBrakeLine(1500, 7, 1400),
                                  PlainBrakeLine(1600, 8, 1650), "", "$11"});
    DecodeBrakeSection(*state, *state, print, 16);
    const BrakeTableRecord &parking = state->decoded.brake(Brake::Parking);
    EXPECT_TRUE(state->decoded.ParkingBrakePresent);
    // Two data lines and the blank terminator: rows 5 and 6 take the two lines.
    EXPECT_EQ(parking.Left, (Row{1500, 0, 0, 0, 0, 1500, 1600}));
    EXPECT_EQ(parking.Right, (Row{1400, 0, 0, 0, 0, 1400, 1650}));
    EXPECT_EQ(parking.Pedal, Row{});
    EXPECT_EQ(state->brakeLines[16][2].Middle, 8);
}

TEST(BrakeSection, TrailerPedalScaleAndMissingMarker) {
    auto state = MakeState();
    state->settings.VehicleType = 6;
    DecodeBrakeSection(*state, *state, Print(ThreeLineFrontSection()), 0);
    EXPECT_EQ(state->decoded.brake(Brake::Front).Pedal, (Row{800, 0, 0, 0, 800, 1200, 1600}));

    // No "$01" line begins a rear section: the terminator of the front one stands mid-line.
    DecodeBrakeSection(*state, *state, Print({"TEXT $01", PedalBrakeLine(1, 2, 3, 4)}), 1);
    EXPECT_FALSE(state->decoded.RearBrakePresent);
    EXPECT_EQ(state->decoded.brake(Brake::Rear).Left, Row{});
}

struct MotorcycleCase {
    const char *name;
    bool polish;
    int32_t ratio; // 613 N on 250 kg
};

class MotorcycleSection : public testing::TestWithParam<MotorcycleCase> {};

TEST_P(MotorcycleSection, LeftOnlyWithBrakingRatio) {
    auto state = MakeState(GetParam().polish);
    const LineText print = Print({"KM:  12345", "MOTORCYCLE", "  GESAMTGEWICHT", "    250 KG",
                                  "$00", "  L   M PED    R", PedalBrakeLine(613, 5, 30, 590), ""});
    RunDecodingSequence(*state, *state, print, LineText(), DecodingRun::Load);

    EXPECT_EQ(state->settings.VehicleType, 4);
    EXPECT_TRUE(state->decoded.IsMotorcycle);
    EXPECT_DOUBLE_EQ(state->decoded.TotalWeight, 250.0);
    const BrakeTableRecord &front = state->decoded.brake(Brake::Front);
    EXPECT_EQ(front.Left[0], 613);
    EXPECT_EQ(front.Right[0], 0);
    EXPECT_EQ(front.Pedal[0], 0);
    EXPECT_EQ(front.Diff[0], 100);
    EXPECT_EQ(front.Ratio[0], GetParam().ratio);
    EXPECT_EQ(front.Ratio[6], GetParam().ratio);
    EXPECT_EQ(state->brakeLines[0][1].Middle, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, MotorcycleSection,
                         testing::Values(
                             // 61300 / (250 x 9.81) = 24.995 -> 25.
                             MotorcycleCase{"eu", false, 25},
                             // 61300 / (250 x 10) = 24.52, truncated -> 24.
                             MotorcycleCase{"pl", true, 24}),
                         [](const testing::TestParamInfo<MotorcycleCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(BrakeSection, MotorcycleWithoutWeightHasNoRatio) {
    auto state = MakeState();
    state->settings.VehicleType = 4;
    state->decoded.IsMotorcycle = true;
    DecodeBrakeSection(*state, *state, Print(ThreeLineFrontSection()), 0);
    EXPECT_EQ(state->decoded.brake(Brake::Front).Ratio, Row{});
    EXPECT_EQ(state->decoded.brake(Brake::Front).Right, Row{});
}

class PedalCopy : public testing::TestWithParam<int> {};

TEST_P(PedalCopy, FourPlatesShowTheFrontPedalForTheRearAxle) {
    auto state = MakeState();
    state->settings.PlateCount = GetParam();
    QStringList lines = ThreeLineFrontSection();
    lines << "  L   M PED    R" << PedalBrakeLine(90, 1, 55, 95) << "";
    RunDecodingSequence(*state, *state, Print(lines), LineText(), DecodingRun::Load);

    const Row frontPedal{200, 0, 0, 0, 200, 300, 400};
    const Row rearOwnPedal{550, 0, 0, 0, 0, 0, 550};
    EXPECT_TRUE(state->decoded.RearBrakePresent);
    EXPECT_EQ(state->decoded.brake(Brake::Front).Pedal, frontPedal);
    EXPECT_EQ(state->decoded.brake(Brake::Rear).Pedal, GetParam() == 4 ? frontPedal : rearOwnPedal);
    EXPECT_EQ(state->decoded.brake(Brake::Rear).Left, (Row{90, 0, 0, 0, 0, 0, 90}));
}

INSTANTIATE_TEST_SUITE_P(Plates, PedalCopy, testing::Values(2, 4));

TEST(BrakeSection, LongSectionStaysInsideItsRecords) {
    auto state = MakeState();
    // Sentinels in the neighbouring code: a section writing past its 20 records would hit them.
    for (BrakeLineRecord &record : state->brakeLines[1])
        record = BrakeLineRecord{-7, -7, -7, -7};
    QStringList lines{"$00", "  L   M PED    R"};
    for (int i = 1; i <= 25; ++i)
        lines << PedalBrakeLine(10 * i, 0, i, 10 * i + 5);
    lines << "";
    DecodeBrakeSection(*state, *state, Print(lines), 0);

    for (const BrakeLineRecord &record : state->brakeLines[1])
        ASSERT_EQ(record.Left, -7) << "code 1 overwritten";
    const BrakeTableRecord &front = state->decoded.brake(Brake::Front);
    // Row 0 from the first line, rows 1-6 from the last six lines before the blank terminator.
    EXPECT_EQ(front.Left, (Row{10, 200, 210, 220, 230, 240, 250}));
    EXPECT_EQ(front.Pedal, (Row{10, 200, 210, 220, 230, 240, 250}));
    EXPECT_EQ(state->brakeLines[0][1].Left, 10);
    EXPECT_EQ(state->brakeLines[0][20].Left, 0); // the blank terminator is the last record

    // The section maxima see the section's largest force.
    ComputeSectionMaxima(*state);
    EXPECT_EQ(state->curves.SectionMaxima[0].MaxLeft, 250);
    EXPECT_EQ(state->curves.SectionMaxima[0].MaxRight, 255);
}

TEST(BrakeSection, NoEndOfTextLimit) {
    auto state = MakeState();
    // The marker's last data line is the last line of the text; past it a blank line is read.
    DecodeBrakeSection(*state, *state, Print({"$01", "PED", PedalBrakeLine(300, 0, 10, 310)}), 1);
    EXPECT_TRUE(state->decoded.RearBrakePresent);
    EXPECT_EQ(state->decoded.brake(Brake::Rear).Left, (Row{300, 0, 0, 0, 0, 0, 300}));
}

} // namespace
