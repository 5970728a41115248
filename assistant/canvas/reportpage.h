// A report page being drawn: the page geometry in centimetres for the printer or the preview,
// the running position LineY, and the text, rule and picture helpers that every report block and
// chart draws with.
#pragma once

#include "canvas/canvas.h"

#include <QSize>
#include <QString>

// What the current printer reports: printable page size in device pixels and its resolution.
struct PrinterInfo {
    int PageWidth = 0;
    int PageHeight = 0;
    int DpiX = 0;
    int DpiY = 0;
};

class ReportPage {
public:
    // Sets the page up on the canvas for this printer: on paper at the printer's resolution with
    // the pictures of bmps300/ (bmps720/ above 600 dpi) and a 0.5 cm left margin; in preview at
    // the screen's 96 dpi, fonts at 80 %, the pictures of bmpsScreen/. printer describes the page
    // also in preview, so the preview shows the page of the selected printer. Throws when the
    // printer reports no resolution.
    void BeginPage(bool preview, int scrollOffset, ReportCanvas &canvas, const PrinterInfo &printer,
                   const QString &programFolder);

    // The size in pixels of the preview target for this printer's page: Round(PageWidth /
    // ScreenScale) x Round(PageHeight / ScreenScale), ScreenScale being DpiX / 96. The caller sizes
    // the preview surface with it before a preview. Empty without a resolution.
    static QSize PreviewPageSize(const PrinterInfo &printer);

    // Geometry: x and y in centimetres, y relative to LineY.
    int CurrentY() const { return LineY; }
    int XPos(double x) const;
    int YPos(double y) const;
    int XSpan(double w) const;
    int YSpan(double h) const;
    // A pen width or font size of the printed page, scaled for the preview.
    int Scaled(double value) const;

    // Drawing helpers on the canvas.
    void SetFont(int basePoints, bool bold, TColor colour = Colours::Black);
    void SetFontColour(TColor colour); // keeps face, size and style
    void TextAt(const QString &text, double y, double x);
    void TextRightAt(const QString &text, double y, double x);
    void TextCentredAt(const QString &text, double y, double x);
    void LegendSwatch(TColor colour, const QString &text, double y, double x);
    void HeavyRule();
    void LightRule();
    // A vertical rule in device pixels, with the current pen.
    void VerticalRule(int x, int top, int bottom);
    void DrawBitmapCentred(const QString &file, double y, double x);

    ReportCanvas &Canvas() const { return *m_canvas; }
    int DpiX() const { return m_dpiX; }
    int DpiY() const { return m_dpiY; }
    double PixPerCmX() const { return m_pixPerCmX; }
    double FontScale() const { return m_fontScale; }
    int LeftMargin() const { return m_leftMargin; }
    int ScrollOffset() const { return m_scrollOffset; }
    const QString &BitmapFolder() const { return m_bitmapFolder; }
    QSize PreviewSize() const { return m_previewSize; } // the preview target of this page

    // The running position: the top of the block being drawn, in device pixels. Blocks advance
    // it by their height.
    int LineY = 0;

private:
    ReportCanvas *m_canvas = nullptr;
    int m_dpiX = 0;
    int m_dpiY = 0;
    double m_pixPerCmX = 0;
    double m_pixPerCmY = 0;
    int m_leftMargin = 0;
    int m_scrollOffset = 0;
    double m_fontScale = 1.0;
    QString m_bitmapFolder;
    QSize m_previewSize;
};
