// The statistics drawn as one A4 page: the period, the verdicts, the tests per day, week or month
// as stacked bars, the failures by cause, the re-tests and the makes tested most. The window
// shows the page, prints it and saves it as PDF; all three draw it here.
#pragma once

#include "canvas/canvas.h"
#include "statistics/stationstatistics.h"

#include <QString>
#include <vector>

class ReportPage;
struct ReportContext;

// The count axis of the chart: from 0 to Top in steps of Step, Top the first multiple of Step not
// below the largest count; Step 1, 2 or 5 times a power of ten, so that at most ten steps are
// labelled. An empty period gets the axis 0..1.
struct CountScale {
    int Top = 1;
    int Step = 1;
};
CountScale ChooseCountScale(int largest);

// One group's bar: from the bottom the passed, failed and not judged tests, as shares of the
// scale's top (0..1 each, their sum at most 1).
struct StackedBar {
    double Passed = 0;
    double Failed = 0;
    double NotJudged = 0;
};
std::vector<StackedBar> StatisticsBars(const StationStatistics &stats, const CountScale &scale);

// The colours of the three parts: the bars' green and red of the brake charts, and their grey
// of a brake without a verdict.
TColor PassedColour();
TColor FailedColour();
TColor NotJudgedColour();

// A group's name under its bar: "05.03.", "W10", "03/26".
QString GroupLabel(const StatisticsGroup &group, StatisticsGrouping grouping);

// Draws the page from the page's LineY on. The texts come from the language table of context.
void DrawStatisticsPage(ReportPage &page, const ReportContext &context,
                        const StationStatistics &stats);

// The page written to path as a one-page A4 PDF (or PNG), as the reports are written.
void WriteStatisticsFile(const ReportContext &context, const StationStatistics &stats,
                         const QString &path, bool pdf, int dpi,
                         const QStringList &protectedFiles = {});
