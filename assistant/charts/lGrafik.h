// The brake-force curve chart: time and force axes, the pedal axis at the right, and the curves,
// drawn through the report canvas so that reports, PDF and the screen views share the code.
#pragma once

#include "canvas/canvas.h"
#include "charts/chartframe.h"
#include "decode/curveset.h"

class ReportPage;
struct EvaluatedTest;

// Curve channels of the lane's recording.
namespace CurveChannel {
constexpr int FrontLeft = 0;
constexpr int FrontRight = 8;
constexpr int RearLeft = 1;
constexpr int RearRight = 9;
constexpr int ParkingLeft = 16;
constexpr int ParkingRight = 24;
constexpr int FrontPedal = 40;
constexpr int RearPedal = 41;
} // namespace CurveChannel

// The pedal curves are scaled with this constant, whatever the country's gravity factor.
constexpr double PedalGravity = 9.81;

// What the curve report and the curve views show: both axles, the parking brake, the front axle
// with its pedal force, or the rear axle with its pedal force.
enum class CurveSelection { BothAxles = 1, Parking = 2, Front = 3, Rear = 4 };

// The curves of a chart and how they are drawn: smoothed (a test was picked or a view or print
// started) or as recorded.
struct ChartCurves {
    const CurveSet &curves;
    bool smoothed = false;
};

// Draws one chart on a report page: axes, grid, labels and curves on its canvas. Line widths
// follow the page's FontScale. A chart is drawn by setting the frame fields, then DrawChartAxes,
// DrawForceAxis, DrawCurve per wheel, optionally DrawPedalAxis and DrawPedalCurve. The frame
// takes the scales; the curves are only read.
class CurveChart {
public:
    CurveChart(ReportPage &page, ChartFrame &frame, ChartCurves curves);

    void DrawChartAxes();
    void DrawForceAxis(int largest);
    // The pedal labels read four times as much for a trailer (vehicle type 6).
    void DrawPedalAxis(int vehicleType);
    // Draws the channel against the force axis: a smoothed copy of it when the curves are drawn
    // smoothed.
    void DrawCurve(int channel, TColor colour, double factor);
    // Draws the channel against the pedal axis, never smoothed.
    void DrawPedalCurve(int channel, TColor colour, double factor);

private:
    int penWidth() const; // the axes' pen
    void labelEndingAt(int right, const AxisLabel &label);

    ReportPage &m_page;
    ChartFrame &m_frame;
    ChartCurves m_curves;
};

// The factor that stretches a channel so that its highest sample (CurveMax) is drawn at the
// maximum force the lane printed; 0 when the channel has no samples (CurveMax of 0).
double CurveFactor(double printedMaximum, int curveMax);

// The chart of the curve report at the page's current position for a selection. Sets the frame's
// PedalCurveDrawn for the legend.
void DrawReportCurveChart(ReportPage &page, ChartFrame &frame, CurveSelection selection,
                          ChartCurves curves, const EvaluatedTest &evaluated, int vehicleType);
