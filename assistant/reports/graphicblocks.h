// Blocks of the curve and bar reports (headings and legends around the charts) and the two brake
// graphics of the numeric report: a row of bar groups and a row of small curve charts.
#pragma once

#include "charts/barchart.h"
#include "charts/lGrafik.h"
#include "decode/decodedtest.h"
#include "settings/sprachen.h"

#include <QString>
#include <vector>

class ReportRenderer;
struct ReportContext;

// Curve report: the title by the renderer's curve selection and its pictures, then the legend below
// the chart (the chart's room is reserved first). pedalCurveDrawn: the chart drew a pedal curve.
void CurveReportHeading(ReportRenderer &renderer);
void CurveLegend(ReportRenderer &renderer, bool pedalCurveDrawn);

// Bar report: heading, the axle captions above the chart, and the band legend below it.
void BarReportHeading(ReportRenderer &renderer);
void BarAxleHeading(ReportRenderer &renderer);
void BarLegend(ReportRenderer &renderer);

// One swatch of a legend: colour, text and its place (cm, y relative to the block's top).
struct LegendEntry {
    TColor colour = Colours::Black;
    QString text;
    double y = 0;
    double x = 0;
};

// The swatches of the curve legend for a curve selection.
std::vector<LegendEntry> CurveLegendEntries(const ReportContext &context, CurveSelection selection,
                                            bool pedalCurveDrawn);

// The range text of a band row, " %2d -%3d": "  0 - 20", " 21 - 24", " 25 -100".
QString BandRangeText(int from, int to);

// A column of the bar legend: its swatches (range texts, or the parking ratio texts of the
// Russian variant) and the band words beside them.
struct BarLegendColumn {
    double x = 0;
    std::vector<LegendEntry> swatches;
    std::vector<LegendEntry> words;
};
std::vector<BarLegendColumn> BarLegendColumns(const ReportContext &context, const LimitSet &limits);

// The numeric report's row of bar groups (not for motorcycles) and row of small curve charts.
void BrakeBarsBlock(ReportRenderer &renderer);
void BrakeCurvesBlock(ReportRenderer &renderer);

// Band of a brake's bars in the numeric report and the text row that names it.
struct BarGroupVerdict {
    TColor colour = Colours::Green;
    DiffBand band = DiffBand::OK;
    bool withText = true; // the parking brake of the PL and RUS variants has no text
    LangRow textRow = txtDiffFrontOk;
    TColor textColour = Colours::Green;
};
BarGroupVerdict BarGroupVerdictOf(const ReportContext &context, const EvaluatedTest &evaluated,
                                  Brake brake);

// The three bars of one brake: left force, difference and right force on the baseline 3.2 cm,
// scaled by s (forces) and 100 (difference), framed to the full 2.75 cm; then the band text.
void BarGroup(ReportRenderer &renderer, const BarGroupVerdict &verdict, int d, int maxLeft,
              int maxRight, double s, double x, double textY);

// A small curve chart of one brake at x, scaled for s; returns the frame and scales it drew with.
ChartFrame MiniCurveChart(ReportRenderer &renderer, Brake brake, double s, double x);
