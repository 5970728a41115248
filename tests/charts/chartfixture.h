// A program state with a hand-made brake test, and a renderer drawing onto a recording canvas at
// 300 dpi, positioned as a printed report block would be.
#pragma once

#include "canvas/recordingcanvas.h"
#include "reports/hprint.h"
#include "teststate.h"

#include <memory>
#include <vector>

// German, a car, EU variant (or the variant named), pictures of the build.
std::unique_ptr<AppState> MakeChartState(CountryVariant variant = CountryVariant::EU);

// The lane's printed maxima of a brake section (as its line records and as SectionMaxima).
void SetSectionMaxima(AppState &state, BrakeSection section, int left, int pedal, int right);
// A curve that rises one unit per sample up to peak and stays there: CurveMax is peak.
void FillPlateauCurve(AppState &state, int channel, int peak);
// Last measured point (row 6) of a brake, with the brake marked present.
void SetLastPoint(AppState &state, Brake brake, int left, int diff, int right);

struct ChartSurface {
    explicit ChartSurface(CountryVariant variant = CountryVariant::EU);
    std::unique_ptr<AppState> state;
    EvaluatedTest evaluated;
    std::unique_ptr<ReportRenderer> renderer;
    RecordingCanvas canvas{300};

    // The renderer, with the state evaluated as it stands now.
    ReportRenderer &draw();
    // The curve report's chart of the renderer's curve selection, in the renderer's CurveFrame
    // (returned), curves smoothed when the state has a selected test.
    ChartFrame &drawReportCurveChart();

    // Lines drawn in a colour with a pen width; rectangles filled with a colour.
    std::vector<RecordedLine> linesIn(TColor colour, int width) const;
    std::vector<RecordedRect> rectsFilled(TColor colour) const;
    const RecordedText *text(const QString &text) const { return canvas.findText(text); }
};

// The colours of the lines that are not black (the curves), in the order first drawn.
std::vector<TColor> CurveColours(const RecordingCanvas &canvas);
