#include "reports/hprint.h"

#include "settings/reportcontext.h"

ReportRenderer::ReportRenderer(const ReportContext &context, const LoadedTest &test,
                               const EvaluatedTest &evaluated)
    : context(context), test(test), evaluated(evaluated) {}

void ReportRenderer::BeginPage(bool preview, int scrollOffset, ReportCanvas &canvas,
                               const PrinterInfo &printer) {
    ReportPage::BeginPage(preview, scrollOffset, canvas, printer, context.ProgramFolder);
    ResultsTop = ResultsBottom = DecelTop = DecelBottom = 0;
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
