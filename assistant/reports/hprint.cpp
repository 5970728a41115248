#include "reports/hprint.h"

#include "canvas/extentcanvas.h"
#include "settings/reportcontext.h"

ReportRenderer::ReportRenderer(const ReportContext &context, const LoadedTest &test,
                               const EvaluatedTest &evaluated)
    : context(context), test(test), evaluated(evaluated) {}

void ReportRenderer::BeginPage(bool preview, int scrollOffset, ReportCanvas &canvas,
                               const PrinterInfo &printer) {
    ReportPage::BeginPage(preview, scrollOffset, canvas, printer, context.ProgramFolder);
    ResultsTop = ResultsBottom = DecelTop = DecelBottom = 0;
}

double ReportRenderer::PageFitFactor(bool preview, ReportKind kind, const ReportCanvas &canvas,
                                     const PrinterInfo &printer) {
    // The report is drawn once onto a canvas that only measures, as it will be drawn, unscrolled.
    ExtentCanvas measure(canvas.fontDpi());
    BeginPage(preview, 0, measure, printer);
    try {
        Compose(kind);
    } catch (...) {
        // The report fails at a block (a missing picture): it is drawn unscaled up to that block
        // and fails there again, with the error the caller shows.
        return 1.0;
    }
    return FitFactor(measure.extent());
}

void ReportRenderer::ColumnRulesNumeric() {
    Canvas().setPen(Colours::Black, 1, PenStyle::Dash);
    VerticalRule(XPos(6.2), ResultsTop, DecelTop);
    VerticalRule(XPos(6.2), DecelBottom, ResultsBottom);
    for (double x : {10.9, 15.7})
        VerticalRule(XPos(x), ResultsTop, ResultsBottom);
}

void ReportRenderer::ColumnRulesBars() {
    Canvas().setPen(Colours::Black, 1, PenStyle::Dash);
    for (double x : {6.2, 12.4})
        VerticalRule(XPos(x), ResultsTop, ResultsBottom);
}
