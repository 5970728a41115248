// Program states for the report tests: the pictures of the build, a decoded test filled by hand,
// and a report rendered onto a recording canvas.
#pragma once

#include "canvas/recordingcanvas.h"
#include "reports/hprint.h"
#include "teststate.h"

#include <memory>

// German, EU variant, a car, pictures from the build's bmps folders.
std::unique_ptr<AppState> MakeReportState();

// A car tested on a lane with every station: header lines, toe, tyres, ABS, brakes on both axles
// and the parking brake, weights, suspension and check remarks.
void FillFullTest(AppState &state);

// Brake sections only: front, rear and parking brake with the given last-point forces (N); every
// pedal value is low enough for the operating point to be the last point.
void FillBrakes(AppState &state, int frontEach, int rearEach, int parkEach);

// An A4 page as a 600 dpi printer reports it.
extern const PrinterInfo Printer600;

// A report of the state rendered onto a recording canvas: at the printer's resolution, or at
// 96 dpi in preview. The state is evaluated as it stands when render is called.
struct RecordedReport {
    std::unique_ptr<AppState> state = MakeReportState();
    EvaluatedTest evaluated;
    std::unique_ptr<ReportRenderer> renderer;
    std::unique_ptr<RecordingCanvas> canvas;

    void render(bool preview = false, int scroll = 0, const PrinterInfo &printer = Printer600,
                ReportKind kind = ReportKind::Numeric);
    // The first drawn text equal to t; throws when it was not drawn.
    const RecordedText &text(const QString &t) const;
    int xPos(double cm) const { return renderer->XPos(cm); }
};
