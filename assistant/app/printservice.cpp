// Print jobs of reports.
#include "app/printservice.h"

#include "app/appstate.h"
#include "app/reportservice.h"
#include "base/error.h"
#include "canvas/extentcanvas.h"
#include "canvas/paintercanvas.h"
#include "evaluation/evaluate.h"
#include "reports/reportfile.h"
#include "settings/say.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

void PrintOnDevice(const AppState &state, const EvaluatedTest &evaluated, ReportKind kind,
                   CurveSelection curves, const QString &title, ReportPrinter &printer) {
    QPaintDevice &device = printer.StartJob(title);
    // The printer's page rectangle: the report fits inside the margins it cannot print on.
    const PrinterInfo page = PrintablePage(device);
    ReportRenderer renderer(state, state, evaluated);
    renderer.Curves = curves;
    renderer.SmoothCurves = state.TestSelected;
    {
        // The whole report is drawn once on a canvas that only measures before the job begins:
        // a report that fails (a missing picture) throws here, and no half report reaches paper.
        ExtentCanvas rehearsal(page.DpiY);
        renderer.RenderReport(false, 0, kind, rehearsal, page);
    }
    QPainter painter;
    if (!painter.begin(&device))
        throw KovaError(Say(txtPrintJobNotStarted));
    try {
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, kind, canvas, page);
    } catch (...) {
        // Failing after the rehearsal: the job is aborted where the printer driver can drop it;
        // ending the painter then closes what is left of it.
        printer.AbortJob();
        painter.end();
        throw;
    }
    if (!painter.end())
        throw KovaError(Say(txtPrintJobNotFinished));
}

} // namespace

void PrintReport(const AppState &state, const EvaluatedTest &evaluated, ReportKind kind,
                 CurveSelection curves, const QString &registration, ReportPrinter &printer) {
    PrintReportTitled(state, evaluated, kind, curves, PrintJobTitle(registration), printer);
}

void PrintReportTitled(const AppState &state, const EvaluatedTest &evaluated, ReportKind kind,
                       CurveSelection curves, const QString &title, ReportPrinter &printer) {
    try {
        PrintOnDevice(state, evaluated, kind, curves, title, printer);
    } catch (...) {
        printer.JobFailed();
        throw;
    }
}
