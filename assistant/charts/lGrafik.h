// The brake-force curve chart: time and force axes, the pedal axis at the right, and the curves,
// drawn through the report canvas so that reports, PDF and the screen views share the code.
#pragma once

#include "charts/chartframe.h"
#include "reports/canvas.h"

struct AppState;
class ReportRenderer;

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

// Entries of SectionMaxima per brake section code.
namespace SectionCode {
constexpr int Front = 0;
constexpr int Rear = 1;
constexpr int Parking = 16;
} // namespace SectionCode

// The pedal curves are scaled with this constant, whatever the country's gravity factor.
constexpr double PedalGravity = 9.81;

// Draws one chart on the renderer's surfaces: axes, grid and labels on its Canvas, force curves
// on the surface given to DrawCurve (the renderer's ChartCanvas for the report chart). Line
// widths follow the renderer's FontScale. A chart is drawn by setting the frame fields, then
// DrawChartAxes, DrawForceAxis, DrawCurve per wheel, optionally DrawPedalAxis and
// DrawPedalCurve.
class CurveChart {
public:
    CurveChart(ReportRenderer &renderer, ChartFrame &frame);

    void DrawChartAxes();
    void DrawForceAxis(int largest);
    void DrawPedalAxis();
    // Smooths the channel (when a test is selected), then draws it against the force axis.
    void DrawCurve(ReportCanvas &surface, int channel, TColor colour, double factor);
    // Draws the channel against the pedal axis on the renderer's Canvas, unsmoothed.
    void DrawPedalCurve(int channel, TColor colour, double factor);

private:
    int penWidth() const; // the axes' pen
    void labelEndingAt(int right, const AxisLabel &label);

    ReportRenderer &m_renderer;
    ChartFrame &m_frame;
};

// Replaces samples 1..508 of the channel by their moving average when TestSelected is set.
void SmoothChannel(AppState &state, int channel);

// The factor that stretches a channel so that its highest sample (CurveMax) is drawn at the
// maximum force the lane printed; 0 when the channel has no samples (CurveMax of 0).
double CurveFactor(double printedMaximum, int curveMax);

// The chart of the curve report at the renderer's current position, by its CurveSelection.
// Sets the frame's PedalCurveDrawn for the legend.
void DrawReportCurveChart(ReportRenderer &renderer, ChartFrame &frame);
