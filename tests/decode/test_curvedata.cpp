// Curve samples read back from the curve text, the section maxima and the curve maxima.
#include "base/error.h"
#include "decode/curvedata.h"
#include "decodefixtures.h"

#include <gtest/gtest.h>

namespace {

// Distinct, recognisable samples per channel.
int SampleOf(int channel, int k) {
    return (channel * 7 + k) % 256;
}

QStringList Block(int channel) {
    return CurveBlock(channel, [channel](int k) { return SampleOf(channel, k); });
}

bool AllZero(const CurveSet &curves) {
    for (const auto &channel : curves.CurveSamples)
        for (double sample : channel)
            if (sample != 0)
                return false;
    for (const SectionMax &max : curves.SectionMaxima)
        if (max.MaxLeft || max.MaxPedal || max.MaxRight)
            return false;
    return true;
}

// A state whose samples and brake lines hold left-overs of an earlier test.
std::unique_ptr<AppState> UsedState() {
    auto state = MakeState();
    for (auto &channel : state->curves.CurveSamples)
        channel.fill(3);
    state->curves.SectionMaxima[40].MaxLeft = 5;
    state->brakeLines[0][2] = BrakeLineRecord{1200, 0, 30, 1100};
    state->brakeLines[1][5] = BrakeLineRecord{-40, 0, -2, 800};
    return state;
}

TEST(CurveData, BlocksFillTheirChannelsAndMaxima) {
    auto state = UsedState();
    QStringList lines = Block(0) + Block(40) + Block(9);
    // The trailing blank of a data line is not needed.
    for (QString &line : lines)
        if (line.size() == 48)
            line.chop(1);
    DecodeCurveData(*state, Print(lines));

    for (int channel : {0, 40, 9})
        for (int k : {0, 1, 15, 16, 255, 511})
            EXPECT_EQ(state->curves.CurveSamples[channel][k], SampleOf(channel, k))
                << channel << "/" << k;
    EXPECT_EQ(state->curves.CurveSamples[1][100], 0); // not in the text: cleared
    EXPECT_EQ(state->curves.CurveSamples[95][511], 0);

    const auto &maxima = state->curves.SectionMaxima;
    EXPECT_EQ(maxima[0].MaxLeft, 1200);
    EXPECT_EQ(maxima[0].MaxPedal, 30);
    EXPECT_EQ(maxima[0].MaxRight, 1100);
    // Negative values never count: each maximum starts at 0.
    EXPECT_EQ(maxima[1].MaxLeft, 0);
    EXPECT_EQ(maxima[1].MaxPedal, 0);
    EXPECT_EQ(maxima[1].MaxRight, 800);
    EXPECT_EQ(maxima[40].MaxLeft, 0);
}

TEST(CurveData, NoBlockLeavesEverythingZero) {
    for (const QStringList &lines : {QStringList{}, QStringList{"$00"}}) {
        auto state = UsedState();
        // As in a test without brake sections: the maxima have nothing to show.
        for (auto &code : state->brakeLines)
            code.fill(BrakeLineRecord{});
        DecodeCurveData(*state, Print(lines));
        EXPECT_TRUE(AllZero(state->curves)) << lines.size() << " lines";
    }
}

TEST(CurveData, ShortTenthLineEndsTheReading) {
    auto state = UsedState();
    QStringList second = Block(8);
    second[10] = second[10].left(14); // five entries of the 10th data line, no trailing blank
    DecodeCurveData(*state, Print(Block(0) + second + Block(1)));

    const auto &samples = state->curves.CurveSamples;
    EXPECT_EQ(samples[0][511], SampleOf(0, 511)); // the block before: whole
    const int filled = 9 * 16 + 5;                // up to the missing entry
    EXPECT_EQ(samples[8][filled - 1], SampleOf(8, filled - 1));
    EXPECT_EQ(samples[8][filled], 0);
    EXPECT_EQ(samples[1][0] + samples[1][100], 0); // no later block
    for (const SectionMax &max : state->curves.SectionMaxima)
        EXPECT_EQ(max.MaxLeft + max.MaxPedal + max.MaxRight, 0);
}

TEST(CurveData, ChannelAbove95IsSkippedWhole) {
    auto state = UsedState();
    QStringList outside = Block(0x60);
    outside[5] = "ZZ"; // never looked at
    DecodeCurveData(*state, Print(outside + Block(41)));
    EXPECT_EQ(state->curves.CurveSamples[41][300], SampleOf(41, 300));
    EXPECT_EQ(state->curves.SectionMaxima[0].MaxLeft, 1200);
}

struct BadCurve {
    const char *name;
    int line;          // line of the second block to spoil
    const char *text;  // what to put there
    const char *named; // the text the error names
};

class CurveErrors : public testing::TestWithParam<BadCurve> {};

TEST_P(CurveErrors, ConversionErrorNamesTheText) {
    auto state = UsedState();
    QStringList second = Block(8);
    second[GetParam().line] = QString::fromLatin1(GetParam().text);
    try {
        DecodeCurveData(*state, Print(Block(0) + second));
        FAIL() << "no error";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QString::fromLatin1(GetParam().named)))
            << error.text().toStdString();
    }
    // What was read before the error stays.
    EXPECT_EQ(state->curves.CurveSamples[0][511], SampleOf(0, 511));
}

INSTANTIATE_TEST_SUITE_P(Texts, CurveErrors,
                         testing::Values(BadCurve{"header", 0, "$0G", "'$0G'"},
                                         BadCurve{"header_without_dollar", 0, "AB", "'AB'"},
                                         BadCurve{"sample", 3, "00 01 G2 03", "G2"}),
                         [](const testing::TestParamInfo<BadCurve> &info) {
                             return std::string(info.param.name);
                         });

struct CurveMaxCase {
    const char *name;
    std::vector<std::pair<int, double>> samples; // index, value; all others 0
    int32_t max;
};

class CurveMaxima : public testing::TestWithParam<CurveMaxCase> {};

TEST_P(CurveMaxima, MiddleSamplesOnly) {
    CurveSet curves;
    for (const auto &[k, value] : GetParam().samples)
        curves.CurveSamples[24][k] = value;
    EXPECT_EQ(CurveMax(curves, 24), GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CurveMaxima,
    testing::Values(
        CurveMaxCase{"edges_ignored", {{0, 250}, {4, 250}, {506, 250}, {511, 250}, {300, 17}}, 17},
        CurveMaxCase{"first_and_last_counted", {{5, 90}, {505, 91}}, 91},
        CurveMaxCase{"nothing_in_the_middle", {{3, 200}, {510, 200}}, 0},
        CurveMaxCase{"half_to_even_down", {{100, 2.5}}, 2},
        CurveMaxCase{"half_to_even_up", {{100, 3.5}}, 4},
        CurveMaxCase{"negative_never_counts", {{100, -20}}, 0}),
    [](const testing::TestParamInfo<CurveMaxCase> &info) { return std::string(info.param.name); });

TEST(CurveMax, ChannelOutsideTheSet) {
    CurveSet curves;
    EXPECT_EQ(CurveMax(curves, 96), 0);
    EXPECT_EQ(CurveMax(curves, -1), 0);
}

} // namespace
