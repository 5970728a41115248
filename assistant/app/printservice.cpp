// Print jobs of reports and the immediate print.
#include "app/printservice.h"

#include "app/appstate.h"
#include "app/reportservice.h"
#include "base/error.h"
#include "canvas/paintercanvas.h"
#include "evaluation/evaluate.h"
#include "reports/reportfile.h"

#include <QPaintDevice>
#include <QPainter>

void PrintReport(const AppState &state, const EvaluatedTest &evaluated, ReportKind kind,
                 CurveSelection curves, const QString &registration, ReportPrinter &printer) {
    QPaintDevice &device = printer.StartJob(PrintJobTitle(registration));
    QPainter painter;
    if (!painter.begin(&device))
        throw KovaError(QStringLiteral("The printer could not start the print job."));
    // The printer's page rectangle: the report fits inside the margins it cannot print on.
    const PrinterInfo page = PrintablePage(device);
    ReportRenderer renderer(state, state, evaluated);
    renderer.Curves = curves;
    renderer.SmoothCurves = state.TestSelected;
    try {
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, kind, canvas, page);
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end())
        throw KovaError(QStringLiteral("The printer could not finish the print job."));
}

ImmediatePrint::ImmediatePrint(AppState &state, KovaDatabase &database, ReportPrinter &printer,
                               EvaluatedTest &evaluated, LoadedHandler loaded)
    : m_state(state), m_database(database), m_printer(printer), m_evaluated(evaluated),
      m_loaded(std::move(loaded)) {}

void ImmediatePrint::PrintNewTest(int32_t Id) {
    if (m_state.settings.PrintMode != 1)
        return;
    const std::optional<LoadedTestInfo> info = LoadTestById(m_state, m_database, Id);
    if (!info)
        throw KovaError(QStringLiteral("The stored test %1 is no longer in the database.").arg(Id));
    m_state.AutoPrinted = true;
    m_evaluated = Evaluate(m_state, m_state);
    if (m_loaded)
        m_loaded(Id, info->row.Kennzeichen);
    PrintReport(m_state, m_evaluated, ReportKind::Numeric, CurveSelection::BothAxles,
                info->row.Kennzeichen, m_printer);
}
