/*
 * Computes chart scales, axis labels and curve points from a ChartFrame. The caller fills in the
 * frame's box and margins, then calls SetChartAxes and SetForceScale or SetPedalScale, which write
 * the origin, step and scale fields. The label and point functions read those fields, so the
 * scales must be set first. SetForceScale and SetPedalScale both write FullScale, so it holds the
 * value of whichever ran last.
 */
#include "charts/chartframe.h"

#include "base/rounding.h"

#include <numeric>

int RoundToInt(double value) {
    return static_cast<int>(RoundHalfEven(value));
}

int ChooseFullScale(double largest) {
    // A 10 % margin is added: a largest force of 1000 wants 1100 and gets 1200, while 11500 wants
    // 12650, which no step reaches, so the chart gets 12000.
    const int64_t wanted = RoundHalfEven(largest * 1.1);
    for (int step : FullScaleSteps)
        if (step >= wanted)
            return step;
    return FullScaleSteps.back();
}

void SetChartAxes(ChartFrame &frame) {
    frame.OriginX = frame.FrameLeft + frame.MarginLeft;
    frame.SampleStep = (frame.FrameRight - frame.MarginLeft - frame.OriginX) / 505.0;
}

int ChartGridStep(const ChartFrame &frame) {
    return (frame.FrameRight - frame.FrameLeft - frame.MarginRight - frame.MarginLeft) / 3;
}

int ChartAxisY(const ChartFrame &frame) {
    return frame.FrameBottom - frame.MarginBottom;
}

int ChartTopY(const ChartFrame &frame) {
    return frame.FrameTop + frame.MarginTop;
}

int ChartAxisRight(const ChartFrame &frame) {
    return frame.FrameRight - frame.MarginRight;
}

void SetForceScale(ChartFrame &frame, int largest) {
    frame.FullScale = ChooseFullScale(largest);
    frame.ZeroY = ChartAxisY(frame);
    // ForceScale comes out negative because the top lies above the axis: top 100, axis 700 and
    // full scale 1200 give -0.5 pixels per N.
    frame.ForceScale = (ChartTopY(frame) - frame.ZeroY) / frame.FullScale;
}

std::vector<AxisLabel> ForceAxisLabels(const ChartFrame &frame) {
    const int step = frame.FullScale / 3;
    auto heightOf = [&](double value) {
        return RoundToInt(value * frame.ForceScale + frame.ZeroY);
    };
    // "0" stands on the axis without a line, and each third gets one.
    std::vector<AxisLabel> labels{{QStringLiteral("0"), RoundToInt(frame.ZeroY), true, false}};
    for (int j = 1; j <= 3; ++j)
        labels.push_back({QString::number(step * j), heightOf(step * j), false, true});
    // The unit sits halfway between the second and third labels.
    labels.push_back({QStringLiteral("N  "), heightOf(2.5 * step), false, false});
    return labels;
}

void SetPedalScale(ChartFrame &frame) {
    frame.FullScale = 1000;
    frame.PedalZeroY = ChartAxisY(frame);
    frame.PedalScale = (ChartTopY(frame) - frame.PedalZeroY) / 1000.0;
}

std::vector<AxisLabel> PedalAxisLabels(const ChartFrame &frame, int vehicleType) {
    const int step = 1000 / 5;
    const int multiple =
        vehicleType == 6 ? 4 : 1; // a trailer's pedal line reads four times as much
    auto heightOf = [&](double value) {
        return RoundToInt(value * frame.PedalScale + frame.PedalZeroY);
    };
    std::vector<AxisLabel> labels{{QStringLiteral("0"), RoundToInt(frame.PedalZeroY), true, false}};
    for (int i = 1; i <= 5; ++i)
        labels.push_back({QString::number(step * multiple * i), heightOf(step * i), false, true});
    labels.push_back({QStringLiteral("N"), heightOf(4.5 * step), false, false});
    return labels;
}

QPoint CurvePoint(double originX, double sampleStep, double zeroY, double scale, int i,
                  double value, double factor) {
    return {RoundToInt(i * sampleStep + originX), RoundToInt(factor * value * scale + zeroY)};
}

void SmoothSamples(std::array<double, 512> &samples) {
    // Each mean is taken from this copy, so windows do not feed on samples already smoothed in
    // this pass.
    const std::array<double, 512> before = samples;
    auto mean = [&](int first, int last) {
        return std::accumulate(before.begin() + first, before.begin() + last + 1, 0.0) /
               (last - first + 1);
    };
    const double head = mean(1, 5);
    for (int i = 1; i <= 4; ++i)
        samples[i] = head;
    // The window for sample i spans i - 5 to i + 5: sample 5 uses 0..10, and sample 502 uses
    // 497..507.
    for (int i = 5; i <= 502; ++i)
        samples[i] = mean(i - 5, i + 5);
    const double tail = mean(503, 508);
    for (int i = 503; i <= 508; ++i)
        samples[i] = tail;
}
