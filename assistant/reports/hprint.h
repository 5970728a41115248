// The report renderer: draws one of the three report kinds of an evaluated test onto a report
// page. Everything it draws from is read-only; only the page's running position and the layout
// of the numeric report's results area change while it draws.
#pragma once

#include "canvas/reportpage.h"
#include "charts/lGrafik.h"

struct EvaluatedTest;
struct LoadedTest;
struct ReportContext;

enum class ReportKind { Numeric = 1, Curves = 2, Bars = 3 };

// Curve colours of the numeric report's small curve charts: right wheel, left wheel.
constexpr TColor CurveColour1 = 12615680;
constexpr TColor CurveColour2 = 3177982;

class ReportRenderer : public ReportPage {
public:
    ReportRenderer(const ReportContext &context, const LoadedTest &test,
                   const EvaluatedTest &evaluated);

    // Draws one complete report of the given kind onto the canvas (see BeginPage for preview,
    // scrolling and the printer). A report stays one page and loses nothing: when its blocks
    // need more room than the printable page (or the preview target) has, the whole page is
    // drawn scaled down uniformly about its top-left corner until everything, the employee line
    // included, is on it (PageScale). A failing block (for example a missing picture) throws; the
    // blocks after it are not drawn.
    void RenderReport(bool preview, int scrollOffset, ReportKind kind, ReportCanvas &canvas,
                      const PrinterInfo &printer);
    // Sets the surface up for this printer without drawing.
    void BeginPage(bool preview, int scrollOffset, ReportCanvas &canvas,
                   const PrinterInfo &printer);

    // The dashed column rules of the numeric report's results area (the first one leaves the
    // deceleration block free) and of the bar report's legend.
    void ColumnRulesNumeric();
    void ColumnRulesBars();

private:
    // The factor at which the report of this kind fits the page: it is drawn once onto a canvas
    // that only measures.
    double PageFitFactor(bool preview, ReportKind kind, const ReportCanvas &canvas,
                         const PrinterInfo &printer);
    void Compose(ReportKind kind);

public:
    // What the report draws.
    const ReportContext &context;
    const LoadedTest &test;
    const EvaluatedTest &evaluated;

    // The curves of the curve report, and whether curves are drawn smoothed (a test was picked or
    // a view or print started).
    CurveSelection Curves = CurveSelection::BothAxles;
    bool SmoothCurves = false;

    // Layout of the numeric report as its blocks set it: the results area, and the deceleration
    // block that the first column rule leaves free (device pixels).
    int ResultsTop = 0;
    int ResultsBottom = 0;
    int DecelTop = 0;
    int DecelBottom = 0;

    // The frame and scales the curve report drew its chart with, kept until the next report
    // (the screen's curve views draw with the scale the last preview left).
    ChartFrame CurveFrame;
};
