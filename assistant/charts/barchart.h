// The brake-force bar chart: scales and colour rules shared by the bar tab and the bar report,
// and the bars of the bar report drawn on the report surface.
#pragma once

#include "canvas/canvas.h"
#include "evaluation/evaluate.h"

#include <QString>
#include <array>

class ReportPage;
struct ReportContext;

// Groups of the bar chart, in drawing order.
enum class BarGroupKind { Front = 0, Rear = 1, Parking = 2 };
constexpr int BarGroupCount = 3;

// Green, yellow or red for a band.
TColor BandColour(DiffBand band);
// The colour of force bars that carry no verdict: a motorcycle's axles, whose difference is not
// judged. Grey, so that it reads as neither passed nor failed.
constexpr TColor NeutralBarColour = 8421504;

// Values of one group: row 6 of its brake table.
struct BarValues {
    int left = 0;
    int diff = 0;
    int right = 0;
};
BarValues GroupValues(const LoadedTest &test, BarGroupKind group);

// Colour of the force bars of each group (front, rear, parking) for the evaluated test, by the
// country variant's rules: axle bands for front and rear, parking bands for the parking brake
// (in the Russian variant its braking ratio from the row-6 forces); neutral for a brake whose
// difference is not judged.
std::array<TColor, BarGroupCount> BarColours(const EvaluatedTest &evaluated);

// Labels at the thirds of a force scale: Round(i x (fullScale div 3)), i = 1..3.
std::array<int, 3> ForceScaleLabels(int fullScale);

// The nine bars of the bar report, their scales, captions and figures at the page's LineY.
void DrawReportBarChart(ReportPage &page, const ReportContext &context, const LoadedTest &test,
                        const EvaluatedTest &evaluated);
// One force bar with its frame, optional scale labels, caption, unit and figure. cyrillic: the
// texts are set in the Cyrillic character set (the Russian variant).
void DrawReportBar(ReportPage &page, bool cyrillic, TColor colour, int largest, int value,
                   const QString &caption, bool withLabels, double bottomY, double leftX);
// One difference bar (0..100 %), blue.
void DrawReportDiffBar(ReportPage &page, bool cyrillic, const QString &caption, bool withLabels,
                       int value, double bottomY, double leftX);
