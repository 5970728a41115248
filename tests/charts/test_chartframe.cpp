// Scale choice, axis labels, curve geometry and smoothing of the curve chart, without painting.
#include "charts/chartframe.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A frame whose force axis runs from y 400 (force 0) up to y 100.
ChartFrame FrameWithAxisFrom400To100() {
    ChartFrame frame;
    frame.FrameLeft = 20;
    frame.FrameRight = 620;
    frame.FrameTop = 90;
    frame.FrameBottom = 410;
    frame.MarginLeft = 40;
    frame.MarginTop = 10;
    frame.MarginRight = 15;
    frame.MarginBottom = 10;
    return frame;
}

std::vector<QString> Texts(const std::vector<AxisLabel> &labels) {
    std::vector<QString> texts;
    for (const AxisLabel &label : labels)
        texts.push_back(label.text);
    return texts;
}

std::vector<int> Heights(const std::vector<AxisLabel> &labels) {
    std::vector<int> heights;
    for (const AxisLabel &label : labels)
        heights.push_back(label.y);
    return heights;
}

} // namespace

TEST(FullScale, FirstStepNotBelowTheLargestForceAndATenthMore) {
    struct Case {
        double largest;
        int fullScale;
    };
    const Case cases[] = {
        {0, 600},     {545, 600},    {546, 900},     {1909, 2100},   {1910, 3000},   {2000, 3000},
        {8182, 9000}, {8183, 12000}, {10909, 12000}, {11000, 12000}, {50000, 12000}, {-300, 600},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseFullScale(c.largest), c.fullScale) << "largest " << c.largest;
}

TEST(ForceAxis, LabelsAtTheThirdsAndTheUnitAtTwoAndAHalfThirds) {
    struct Case {
        int largest;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {11000, {"0", "4000", "8000", "12000", "N  "}},
        {1364, {"0", "500", "1000", "1500", "N  "}},
        {545, {"0", "200", "400", "600", "N  "}},
    };
    for (const Case &c : cases) {
        ChartFrame frame = FrameWithAxisFrom400To100();
        SetForceScale(frame, c.largest);
        EXPECT_DOUBLE_EQ(frame.ZeroY, 400);
        EXPECT_DOUBLE_EQ(frame.ForceScale * frame.FullScale, -300);
        const auto labels = ForceAxisLabels(frame);
        EXPECT_EQ(Texts(labels), c.texts) << c.largest;
        // The thirds of the 300-pixel axis; the unit halfway between the second and third.
        EXPECT_EQ(Heights(labels), (std::vector<int>{400, 300, 200, 100, 150})) << c.largest;
        EXPECT_TRUE(labels.front().bottomAnchored);
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i].withLine, i >= 1 && i <= 3) << "label " << i;
    }
}

TEST(PedalAxis, FifthsOfAThousandNewtonsAndFourTimesForATrailer) {
    ChartFrame frame = FrameWithAxisFrom400To100();
    frame.FrameTop = -90; // pedal axis from 400 up to -80: 480 pixels, 0.48 per newton
    SetPedalScale(frame);
    EXPECT_EQ(frame.FullScale, 1000);
    EXPECT_DOUBLE_EQ(frame.PedalScale, -0.48);
    const std::vector<int> heights{400, 304, 208, 112, 16, -80, -32};
    struct Case {
        int vehicleType;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {1, {"0", "200", "400", "600", "800", "1000", "N"}},
        {5, {"0", "200", "400", "600", "800", "1000", "N"}},
        {6, {"0", "800", "1600", "2400", "3200", "4000", "N"}},
    };
    for (const Case &c : cases) {
        const auto labels = PedalAxisLabels(frame, c.vehicleType);
        EXPECT_EQ(Texts(labels), c.texts) << "type " << c.vehicleType;
        EXPECT_EQ(Heights(labels), heights) << "type " << c.vehicleType;
    }
}

TEST(ChartAxes, TheCurveTabsCurveEnds42PixelsBeforeTheAxisEnd) {
    // The curve tab: paint box 657 x 305, frame right at 657 - 18, margins 60 and 15.
    ChartFrame frame;
    frame.FrameRight = 657 - 18;
    frame.FrameBottom = 305 - 3;
    frame.MarginLeft = 60;
    frame.MarginTop = 15;
    frame.MarginRight = 15;
    frame.MarginBottom = 15;
    SetChartAxes(frame);
    EXPECT_DOUBLE_EQ(frame.OriginX, 60);
    EXPECT_EQ(ChartGridStep(frame), (639 - 15 - 60) / 3);
    const QPoint last = CurvePoint(frame.OriginX, frame.SampleStep, 0, 0, CurveLastSample, 0, 1);
    EXPECT_EQ(ChartAxisRight(frame) - last.x(), 42);
}

TEST(ChartAxes, CurvePointsRoundHalvesToEven) {
    // 2.5 and 3.5 pixels: halves go to the even neighbour.
    EXPECT_EQ(CurvePoint(0.5, 1.0, 10, -1.0, 2, 7.5, 1), QPoint(2, 2));
    EXPECT_EQ(CurvePoint(0.5, 1.0, 10, -1.0, 3, 6.5, 1), QPoint(4, 4));
    EXPECT_EQ(CurvePoint(100, 2.0, 400, -0.5, 5, 100, 2), QPoint(110, 300));
}

TEST(Smoothing, AveragesAreTakenFromTheSamplesBeforeTheCall) {
    // On a ramp the centred average of every sample is the sample itself, but only when the
    // averages read the samples as they were: writing back early would drag sample 5 and the
    // following ones towards the new values of samples 1..4.
    std::array<double, 512> samples;
    std::iota(samples.begin(), samples.end(), 0.0);
    SmoothSamples(samples);
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(samples[i], 3.0) << i; // mean of 1..5
    for (int i = 5; i <= 502; ++i)
        EXPECT_DOUBLE_EQ(samples[i], i) << i;
    for (int i = 503; i <= 508; ++i)
        EXPECT_DOUBLE_EQ(samples[i], 505.5) << i; // mean of 503..508
    for (int i : {0, 509, 510, 511})
        EXPECT_DOUBLE_EQ(samples[i], i) << i;
}

TEST(Smoothing, ASpikeSpreadsOverElevenSamplesAndTheEdgesStayUntouched) {
    std::array<double, 512> samples{};
    samples[0] = 200;
    samples[100] = 110;
    samples[509] = 90;
    samples[511] = 70;
    SmoothSamples(samples);
    for (int i = 1; i <= 508; ++i) {
        double expected = 0; // samples 1..4 average 1..5, which hold nothing
        if (i == 5)
            expected = 200.0 / 11; // the window of sample 5 reaches back to sample 0
        else if (i >= 95 && i <= 105)
            expected = 10;
        EXPECT_DOUBLE_EQ(samples[i], expected) << i;
    }
    EXPECT_DOUBLE_EQ(samples[0], 200);
    EXPECT_DOUBLE_EQ(samples[509], 90);
    EXPECT_DOUBLE_EQ(samples[510], 0);
    EXPECT_DOUBLE_EQ(samples[511], 70);
}
