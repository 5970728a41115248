// The plot frame and scales of the curve charts, and the plain computations behind every chart:
// scale choice, label values and heights, curve points and the smoothing of a channel.
#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <vector>

// Frame and scales shared by all curve drawing. Whoever draws a chart sets the frame fields
// first; the axis operations fill in the scale fields. Pixel values are surface pixels.
struct ChartFrame {
    int FrameLeft = 0;
    int FrameTop = 0;
    int FrameRight = 0;
    int FrameBottom = 0;
    int MarginLeft = 0; // distances from the box to the axes; may be negative
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;
    int PedalLabelOffset = 0; // added to FrameRight: where the pedal labels end
    int PedalTickOffset = 30; // length of the pedal ticks; the curve prints use 30
    int FullScale = 0;        // top value of the axis drawn last, N
    double OriginX = 0;       // x of the force axis and of time 0
    double SampleStep = 0;    // horizontal pixels per sample
    double ZeroY = 0;         // y of force 0
    double ForceScale = 0;    // pixels per N, negative: up
    double PedalZeroY = 0;
    double PedalScale = 0;
    bool PedalCurveDrawn = false; // the last report chart drew a pedal curve
};

// Top values of the force axis, N, in the order they are tried.
constexpr std::array<int, 12> FullScaleSteps{600,  900,  1200, 1500, 2100, 3000,
                                             4200, 4500, 5100, 6000, 9000, 12000};

// The first step not below Round(largest x 1.1); the last step (12000) when none is.
int ChooseFullScale(double largest);

// Rounded to the nearest integer, halves to the even neighbour, as a pixel or label value.
int RoundToInt(double value);

// A label of an axis: its text, and the surface y it belongs to. Bottom-anchored labels stand
// with their bottom on y; centred ones are centred vertically on y. withLine marks the labels
// that get a grid line or a tick mark at their height.
struct AxisLabel {
    QString text;
    int y = 0;
    bool bottomAnchored = false;
    bool withLine = false;
};

// OriginX and SampleStep from the frame fields: 505 samples span the width from the origin to
// FrameRight less MarginLeft.
void SetChartAxes(ChartFrame &frame);
// Horizontal distance of the one-second grid lines.
int ChartGridStep(const ChartFrame &frame);
// y of the time axis (zy) and of the top of the force axis (ty).
int ChartAxisY(const ChartFrame &frame);
int ChartTopY(const ChartFrame &frame);
// x of the right end of the time axis.
int ChartAxisRight(const ChartFrame &frame);

// FullScale, ZeroY and ForceScale for the largest force of the chart.
void SetForceScale(ChartFrame &frame, int largest);
// "0" at the bottom, three values at the thirds, and the unit "N  " at two and a half thirds.
std::vector<AxisLabel> ForceAxisLabels(const ChartFrame &frame);

// FullScale 1000, PedalZeroY and PedalScale.
void SetPedalScale(ChartFrame &frame);
// "0" at the bottom, five values at the fifths (a trailer, vehicle type 6, reads four times as
// much at the same heights), and the unit "N" at four and a half fifths.
std::vector<AxisLabel> PedalAxisLabels(const ChartFrame &frame, int vehicleType);

// Surface point of sample i with the given value, scaled by factor against (zeroY, scale).
QPoint CurvePoint(double originX, double sampleStep, double zeroY, double scale, int i,
                  double value, double factor);

// Moving average of a channel, taken from the samples as they were before the call: samples
// 1..4 get the mean of 1..5, 5..502 the mean of the eleven samples centred on them, 503..508 the
// mean of 503..508; samples 0 and 509..511 keep their values.
void SmoothSamples(std::array<double, 512> &samples);

// Index of the first and last sample a curve is drawn with.
constexpr int CurveFirstSample = 5;
constexpr int CurveLastSample = 508;
