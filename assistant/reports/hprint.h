// The report renderer: page geometry in centimetres, the text and rule helpers that every report
// block and chart uses, and the composition of the three report kinds.
#pragma once

#include "reports/canvas.h"

#include <QSize>
#include <QString>

struct AppState;

// What the current printer reports: printable page size in device pixels and its resolution.
struct PrinterInfo {
    int PageWidth = 0;
    int PageHeight = 0;
    int DpiX = 0;
    int DpiY = 0;
};

enum ReportKind { NumericReport = 1, CurveReport = 2, BarReport = 3 };

// One renderer lives for the whole run; its state keeps the values of the last RenderReport
// until the next one (the screen chart views draw with the scale the last preview left).
class ReportRenderer {
public:
    explicit ReportRenderer(AppState &state);

    // Draws one complete report of the given kind onto the canvas. printer describes the page
    // (also in preview, so the preview shows the page of the selected printer). Any other kind
    // only sets up the surface. A failing block (for example a missing picture) throws; the
    // blocks after it are not drawn.
    void RenderReport(bool preview, int scrollOffset, int kind, ReportCanvas &canvas,
                      const PrinterInfo &printer);

    // The size in pixels of the preview target for this printer's page: Round(PageWidth /
    // ScreenScale) x Round(PageHeight / ScreenScale), ScreenScale being DpiX / 96. The caller sizes
    // the preview surface with it before RenderReport(true, ...). Empty without a resolution.
    static QSize PreviewPageSize(const PrinterInfo &printer);

    // Geometry helpers: x and y in centimetres, y relative to LineY.
    int CurrentY() const { return LineY; }
    int XPos(double x) const;
    int YPos(double y) const;
    int XSpan(double w) const;
    int YSpan(double h) const;

    // Drawing helpers on Canvas.
    void SetFont(int basePoints, bool bold, TColor colour = Colours::Black);
    void SetFontColour(TColor colour); // keeps face, size and style
    void TextAt(const QString &text, double y, double x);
    void TextRightAt(const QString &text, double y, double x);
    void TextCentredAt(const QString &text, double y, double x);
    void LegendSwatch(TColor colour, const QString &text, double y, double x);
    void HeavyRule();
    void LightRule();
    void ColumnRulesNumeric();
    void ColumnRulesBars();
    void DrawBitmapCentred(const QString &file, double y, double x);

    AppState &state;

    // Renderer state.
    ReportCanvas *Canvas = nullptr;
    ReportCanvas *ChartCanvas = nullptr;
    int PageWidth = 0;
    int PageHeight = 0;
    int DpiX = 0;
    int DpiY = 0;
    double ScreenScale = 1.0;
    double PixPerCmX = 0;
    double PixPerCmY = 0;
    int LeftMargin = 0;
    int TopOffset = 0;
    int ScrollOffset = 0;
    int LineY = 0;
    double FontScale = 1.0;
    int CurveSelection = 1; // 1 front+rear, 2 parking, 3 front, 4 rear
    int ResultsTop = 0;
    int ResultsBottom = 0;
    int DecelTop = 0;
    int DecelBottom = 0;
    QString ProgramFolder; // with a trailing separator
    QString BitmapFolder;
    TColor CurveColour1 = 12615680;
    TColor CurveColour2 = 3177982;
    QSize PreviewSize; // the preview target size of the last preview render
};
