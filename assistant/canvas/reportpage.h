// A report page being drawn: the page geometry in centimetres for the printer or the preview,
// the running position LineY, and the text, rule and picture helpers that every report block and
// chart draws with.
#pragma once

#include "canvas/canvas.h"
#include "canvas/reportpicture.h"
#include "canvas/textfit.h"

#include <QRect>
#include <QSize>
#include <QString>

class QPaintDevice;

// What the current printer reports: printable page size in device pixels and its resolution. The
// printable page is the printer's page rectangle, inside the margins it cannot print on; the
// painter's origin is its top-left corner.
struct PrinterInfo {
    int PageWidth = 0;
    int PageHeight = 0;
    int DpiX = 0;
    int DpiY = 0;
};

// The printable page of a printer, a PDF writer or an image as its painter sees it.
PrinterInfo PrintablePage(const QPaintDevice &device);

// Where every horizontal rule ends (cm); no text of a block reaches beyond it.
constexpr double RuleEnd = 18.7;

// The room of a text on its line (cm): it starts at x, and its room ends at end, where the next
// text of the line, a column rule, the end of the rules or the next column begins. Blocks keep
// their slots as tables beside their code.
struct TextSlot {
    double x;
    double end;
};
// The room a condensed text leaves before the end of its slot (cm): about one blank.
constexpr double CondensedTextGap = 0.1;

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
    // The smallest font size of this surface a text is drawn at: what prints as MinTextPoints on
    // paper once the page is scaled (ScalePage), and as much at the preview's scale.
    int MinPoints() const;

    // Drawing helpers on the canvas.
    void SetFont(int basePoints, bool bold, TColor colour = Colours::Black);
    void SetFontColour(TColor colour); // keeps face, size and style
    void TextAt(const QString &text, double y, double x);
    void TextRightAt(const QString &text, double y, double x);
    void TextCentredAt(const QString &text, double y, double x);
    // TextAt at the slot's x; a text wider than its slot is drawn condensed (FittingFont) to end
    // CondensedTextGap before the slot's end, a text that fits exactly as TextAt draws it.
    void TextAt(const QString &text, double y, const TextSlot &slot);
    // TextCentredAt on the middle of the slot, condensed as TextAt condenses.
    void TextCentredAt(const QString &text, double y, const TextSlot &slot);
    // How TextAt(slot) draws the text in the current font: whole, condensed or cut.
    TextFit FitOf(const QString &text, const TextSlot &slot);
    void LegendSwatch(TColor colour, const QString &text, double y, double x);
    // LegendSwatch with its text condensed into the slot as TextAt condenses.
    void LegendSwatch(TColor colour, const QString &text, double y, const TextSlot &slot);
    void HeavyRule();
    void LightRule();
    // A vertical rule in device pixels, with the current pen.
    void VerticalRule(int x, int top, int bottom);
    // Draws the picture file of the page's folder centred on (x, y), at its physical size: a
    // picture made for 300 dpi covers the same centimetres at 72 or 600 dpi.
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

    // The page of the surface in its pixels: the printer's printable page on paper, the preview
    // target in preview.
    QSize PageSize() const { return m_pageSize; }
    // The factor at which a report whose drawing covers extent (pixels of the page drawn without
    // scrolling) fits onto the page: 1 when it fits, else the largest factor that brings its
    // right and bottom edges onto the page when the page is scaled about its top-left corner.
    double FitFactor(const QRect &extent) const;
    // Draws what follows scaled by factor about the top-left corner of the (scrolled) page.
    void ScalePage(double factor);
    double PageScale() const { return m_pageScale; }

    // The running position: the top of the block being drawn, in device pixels. Blocks advance
    // it by their height.
    int LineY = 0;

private:
    // The colour square of a legend text at x: 0.8 to 0.4 cm left of it, 0.4 cm high.
    void Swatch(TColor colour, double y, double x);
    // The pixels a text may take in its slot.
    int SlotRoom(const QString &text, const TextSlot &slot);
    // The text as TextAt(slot) draws it.
    FittedText FittedInSlot(const QString &text, const TextSlot &slot);

    ReportCanvas *m_canvas = nullptr;
    int m_dpiX = 0;
    int m_dpiY = 0;
    double m_pixPerCmX = 0;
    double m_pixPerCmY = 0;
    int m_leftMargin = 0;
    int m_scrollOffset = 0;
    double m_fontScale = 1.0;
    QString m_bitmapFolder;
    double m_pictureDpi = 0;  // the resolution the pictures of m_bitmapFolder are made for
    double m_surfaceDpiX = 0; // the resolution drawn at: the printer's, or 96 in preview
    double m_surfaceDpiY = 0;
    QSize m_previewSize;
    QSize m_pageSize;
    double m_pageScale = 1.0;
    ReportPictures m_pictures;
};
