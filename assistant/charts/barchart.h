// The brake-force bar chart: scales and colour rules shared by the bar tab and the bar report,
// and the bars of the bar report drawn on the report surface.
#pragma once

#include "evaluation/verdicts.h"
#include "reports/canvas.h"

#include <QString>
#include <array>

struct AppState;
struct CurveSet;
class ReportRenderer;

// Groups of the bar chart, in drawing order.
enum class BarGroupKind { Front = 0, Rear = 1, Parking = 2 };
constexpr int BarGroupCount = 3;

// Green, yellow or red for a band.
TColor BandColour(DiffBand band);

// Values of one group: row 6 of its brake table.
struct BarValues {
    int left = 0;
    int diff = 0;
    int right = 0;
};
BarValues GroupValues(const AppState &state, BarGroupKind group);

// Colour of the force bars of each group (front, rear, parking) for the current test, by the
// country variant's rules: axle bands for front and rear, parking bands for the parking brake
// (in the Russian variant its braking ratio from the row-6 forces).
std::array<TColor, BarGroupCount> BarColours(const AppState &state, const LimitSet &limits);

// Largest printed force of the axles (sections 0 and 1) and of the parking brake (section 16),
// which choose the full scales of the force bars.
int AxleLargestForce(const CurveSet &curves);
int ParkingLargestForce(const CurveSet &curves);

// Labels at the thirds of a force scale: Round(i x (fullScale div 3)), i = 1..3.
std::array<int, 3> ForceScaleLabels(int fullScale);

// The nine bars of the bar report, their scales, captions and figures at the renderer's LineY.
void DrawReportBarChart(ReportRenderer &renderer);
// One force bar with its frame, optional scale labels, caption, unit and figure.
void DrawReportBar(ReportRenderer &renderer, TColor colour, int largest, int value,
                   const QString &caption, bool withLabels, double bottomY, double leftX);
// One difference bar (0..100 %), blue.
void DrawReportDiffBar(ReportRenderer &renderer, const QString &caption, bool withLabels, int value,
                       double bottomY, double leftX);
