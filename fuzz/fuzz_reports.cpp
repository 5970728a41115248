// Every report kind of an arbitrary decoded test drawn onto the recording canvas: the numeric
// report, the curve report with each curve selection, and the bar report, as printed at 300 dpi
// or as a screen preview.
//
// Input: one byte choosing the report (modulo 6: numeric, the curves of both axles, the parking
// brake, the front axle, the rear axle, bars), then the test (fuzzsupport.h, DecodeInput). One
// report per input keeps the runs quick; the corpus holds every report kind.
#include "base/error.h"
#include "canvas/recordingcanvas.h"
#include "evaluation/evaluate.h"
#include "fuzzsupport.h"
#include "reports/hprint.h"

#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const DecodeInput input = SplitDecodeInput(data + 1, size - 1);
    std::unique_ptr<AppState> state = DecodedState(input);
    const DecodeOptions options(input.options);
    const EvaluatedTest evaluated = Evaluate(*state, *state);

    struct Page {
        ReportKind kind;
        CurveSelection curves;
    };
    const Page pages[] = {
        {ReportKind::Numeric, CurveSelection::BothAxles},
        {ReportKind::Curves, CurveSelection::BothAxles},
        {ReportKind::Curves, CurveSelection::Parking},
        {ReportKind::Curves, CurveSelection::Front},
        {ReportKind::Curves, CurveSelection::Rear},
        {ReportKind::Bars, CurveSelection::BothAxles},
    };
    const PrinterInfo printer{2480, 3508, 300, 300};
    ReportRenderer renderer(*state, *state, evaluated);
    renderer.SmoothCurves = options.testSelected;
    const Page &page = pages[choice % std::size(pages)];
    renderer.Curves = page.curves;
    RecordingCanvas canvas(options.preview ? 96 : printer.DpiX);
    try {
        renderer.RenderReport(options.preview, 0, page.kind, canvas, printer);
    } catch (const KovaError &) {
        // A failing block (a missing picture) reaches the error box.
    }
    return 0;
}
