/*
 * Turns centimetre positions into device pixels for one page at a time. BeginPage must run first:
 * it sets the canvas, pixels per centimetre, margin, font scale and picture folder that every
 * other method reads. Y positions are measured from LineY, which blocks advance, and ScalePage
 * shrinks the whole page about its scrolled top-left corner when FitFactor finds that a report's
 * measured extent overruns it. Texts given a slot are fitted by FitText and drawn with the
 * caller's font restored afterwards; pictures come through m_pictures, sized to cover the same
 * centimetres at any resolution.
 */
#include "canvas/reportpage.h"

#include "base/error.h"
#include "base/rounding.h"
#include "canvas/reportpicture.h"
#include "canvas/textfit.h"
#include "settings/say.h"

#include <QDir>
#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace {

constexpr double ScreenDpi = 96.0;

int Round(double value) {
    return int(RoundHalfEven(value));
}

} // namespace

PrinterInfo PrintablePage(const QPaintDevice &device) {
    // A printer's or PDF writer's painter spans the page rectangle inside the margins.
    return {device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY()};
}

QSize ReportPage::PreviewPageSize(const PrinterInfo &printer) {
    if (printer.DpiX <= 0)
        return {};
    // Both axes are divided by the X-based scale. At 600 dpi the scale is 6.25, so a 4800x6600
    // page previews as 768x1056.
    const double screenScale = printer.DpiX / ScreenDpi;
    return {Round(printer.PageWidth / screenScale), Round(printer.PageHeight / screenScale)};
}

void ReportPage::BeginPage(bool preview, int scrollOffset, ReportCanvas &canvas,
                           const PrinterInfo &printer, const QString &programFolder) {
    // Thrown before any member changes, so a refused printer leaves the page as it was.
    if (printer.DpiX <= 0 || printer.DpiY <= 0)
        throw KovaError(Say(txtPrinterNoResolution, printer.DpiX, printer.DpiY));
    m_canvas = &canvas;
    m_dpiX = printer.DpiX;
    m_dpiY = printer.DpiY;
    m_scrollOffset = scrollOffset;
    // In preview the surface has 96 pixels per inch. At 600 dpi one centimetre is then 600 / 2.54
    // / 6.25 ≈ 37.8 pixels, against 236.2 on paper.
    const double screenScale = preview ? m_dpiX / ScreenDpi : 1.0;
    m_surfaceDpiX = m_dpiX / screenScale;
    m_surfaceDpiY = m_dpiY / screenScale;
    m_pixPerCmX = m_dpiX / 2.54 / screenScale;
    m_pixPerCmY = m_dpiY / 2.54 / screenScale;
    // Each page starts its running position at the top.
    LineY = 0;
    if (preview) {
        m_bitmapFolder = programFolder + QStringLiteral("bmpsScreen/");
        m_pictureDpi = PictureDpiScreen;
        m_leftMargin = 0;
        m_fontScale = 0.8;
        m_previewSize = PreviewPageSize(printer);
        m_pageSize = m_previewSize;
    } else {
        // Only above 600 dpi, as at 720, are the 720 pictures used; 600 dpi itself takes bmps300/.
        m_bitmapFolder = programFolder +
                         (m_dpiX > 600 ? QStringLiteral("bmps720/") : QStringLiteral("bmps300/"));
        m_pictureDpi = m_dpiX > 600 ? PictureDpi720 : PictureDpi300;
        // XSpan reads m_pixPerCmX, which must already be set. At 300 dpi this margin is
        // Round(59.06) = 59 pixels.
        m_leftMargin = XSpan(0.5);
        m_fontScale = 1.0;
        m_previewSize = {};
        m_pageSize = QSize(printer.PageWidth, printer.PageHeight);
    }
    // White, so opaque text cells are white. ScalePage(1.0) also drops any scale left on the
    // canvas by a previous page.
    canvas.setBrush(Colours::White);
    ScalePage(1.0);
}

double ReportPage::FitFactor(const QRect &extent) const {
    if (extent.isEmpty() || m_pageSize.isEmpty())
        return 1.0;
    // The last pixel row and column drawn must land on the page's last ones at the latest.
    const double needWidth = extent.right() + 1.0;
    const double needHeight = extent.bottom() + 1.0;
    double factor = 1.0;
    if (needWidth > m_pageSize.width())
        factor = std::min(factor, (m_pageSize.width() - 1) / needWidth);
    if (needHeight > m_pageSize.height())
        factor = std::min(factor, (m_pageSize.height() - 1) / needHeight);
    return std::max(factor, 0.0);
}

void ReportPage::ScalePage(double factor) {
    m_pageScale = factor;
    // The scrolled page's top-left corner in device pixels, so a scrolled preview scales about the
    // page's top rather than the view's.
    m_canvas->setPageScale(factor, QPoint(0, -m_scrollOffset));
}

int ReportPage::XPos(double x) const {
    return Round(m_pixPerCmX * x) + m_leftMargin;
}

int ReportPage::YPos(double y) const {
    // Positions add LineY (and XPos the left margin); spans add nothing, as they measure widths
    // and heights.
    return Round(m_pixPerCmY * y) + LineY;
}

int ReportPage::XSpan(double w) const {
    return Round(m_pixPerCmX * w);
}

int ReportPage::YSpan(double h) const {
    return Round(m_pixPerCmY * h);
}

int ReportPage::Scaled(double value) const {
    return Round(m_fontScale * value);
}

int ReportPage::MinPoints() const {
    // Rounded up: a page drawn smaller as a whole must not take its smallest texts below it.
    const double points = m_fontScale * MinTextPoints / (m_pageScale > 0 ? m_pageScale : 1.0);
    // The tiny subtraction keeps a whole value that floating arithmetic leaves just above it, such
    // as 7.0000000001, from rounding up to 8.
    return int(std::ceil(points - 1e-9));
}

void ReportPage::SetFont(int basePoints, bool bold, TColor colour) {
    CanvasFont font;
    // In preview 9 pt becomes Round(7.2) = 7.
    font.pointSize = Scaled(basePoints);
    font.bold = bold;
    font.colour = colour;
    m_canvas->setFont(font);
}

void ReportPage::SetFontColour(TColor colour) {
    CanvasFont font = m_canvas->font();
    font.colour = colour;
    m_canvas->setFont(font);
}

void ReportPage::TextAt(const QString &text, double y, double x) {
    m_canvas->textOut(XPos(x), YPos(y), text);
}

void ReportPage::TextRightAt(const QString &text, double y, double x) {
    m_canvas->textOut(XPos(x) - m_canvas->textWidth(text), YPos(y), text);
}

void ReportPage::TextCentredAt(const QString &text, double y, double x) {
    // Integer halving: a 101-pixel text starts 50 pixels left of x.
    m_canvas->textOut(XPos(x) - m_canvas->textWidth(text) / 2, YPos(y), text);
}

int ReportPage::SlotRoom(const QString &text, const TextSlot &slot) {
    // Measured between rounded positions, so the left margin cancels. At 300 dpi a slot from 2 to
    // 5 cm holds 591 - 236 = 355 pixels, or 355 - 12 = 343 when the text must be condensed.
    const int room = XPos(slot.end) - XPos(slot.x);
    // A text that fits keeps its font; one that must be condensed also keeps a gap to what ends
    // its slot, so that it does not read as one word with the next text. A text longer than any
    // line holds cannot fit, and is not measured.
    constexpr qsizetype MaxLineChars = 1024;
    // Short-circuits, so an over-long text is never measured.
    const bool fits = text.size() <= MaxLineChars && m_canvas->textWidth(text) <= room;
    return fits ? room : room - XSpan(CondensedTextGap);
}

FittedText ReportPage::FittedInSlot(const QString &text, const TextSlot &slot) {
    return FitText(*m_canvas, text, SlotRoom(text, slot), MinPoints());
}

TextFit ReportPage::FitOf(const QString &text, const TextSlot &slot) {
    return FittedInSlot(text, slot).fit;
}

void ReportPage::TextAt(const QString &text, double y, const TextSlot &slot) {
    // The fitted font may be condensed or smaller. The caller's font is saved here and restored
    // below, so the next text is unaffected.
    const CanvasFont font = m_canvas->font();
    const FittedText fitted = FittedInSlot(text, slot);
    m_canvas->setFont(fitted.font);
    TextAt(fitted.text, y, slot.x);
    m_canvas->setFont(font);
}

void ReportPage::TextCentredAt(const QString &text, double y, const TextSlot &slot) {
    const CanvasFont font = m_canvas->font();
    const FittedText fitted = FittedInSlot(text, slot);
    m_canvas->setFont(fitted.font);
    TextCentredAt(fitted.text, y, (slot.x + slot.end) / 2);
    m_canvas->setFont(font);
}

void ReportPage::Swatch(TColor colour, double y, double x) {
    m_canvas->setBrush(colour);
    // For x = 3 the swatch spans 2.2 to 2.6 cm across and 0.4 cm down from y. The brush is then
    // set back to white, as BeginPage set it.
    m_canvas->fillRect(XPos(x - 0.8), YPos(y), XPos(x - 0.4), YPos(y + 0.4), colour);
    m_canvas->setBrush(Colours::White);
}

void ReportPage::LegendSwatch(TColor colour, const QString &text, double y, double x) {
    Swatch(colour, y, x);
    // The text starts at x itself, 0.4 cm right of the swatch's end.
    TextAt(text, y, x);
}

void ReportPage::LegendSwatch(TColor colour, const QString &text, double y, const TextSlot &slot) {
    Swatch(colour, y, slot.x);
    TextAt(text, y, slot);
}

void ReportPage::HeavyRule() {
    // Three pixels on paper, Round(2.4) = 2 in preview. The rule runs along LineY from 0 cm to
    // RuleEnd.
    m_canvas->setPen(Colours::Black, Scaled(3), PenStyle::Solid);
    m_canvas->moveTo(XPos(0), YPos(0));
    m_canvas->lineTo(XPos(RuleEnd), YPos(0));
}

void ReportPage::LightRule() {
    // Keeps the current pen colour but switches to a one-pixel dashed pen, which stays in force
    // after the rule.
    m_canvas->setPen(m_canvas->penColour(), 1, PenStyle::Dash);
    m_canvas->moveTo(XPos(0), YPos(0));
    m_canvas->lineTo(XPos(RuleEnd), YPos(0));
}

void ReportPage::VerticalRule(int x, int top, int bottom) {
    m_canvas->moveTo(x, top);
    m_canvas->lineTo(x, bottom);
}

void ReportPage::DrawBitmapCentred(const QString &file, double y, double x) {
    // The folder is chosen by the resolution; the size on the page follows the resolution too.
    const QImage &picture = m_pictures.Get(m_bitmapFolder + file, file);
    // The picture's own pixel size and the resolution its folder is made for give its size in
    // surface pixels.
    const QSize size = SizeOnPage(picture.size(), m_pictureDpi, m_surfaceDpiX, m_surfaceDpiY);
    // Centred by integer halving. drawPicture lets each canvas choose whether to resample or keep
    // the picture's pixels.
    m_canvas->drawPicture(
        QRect(QPoint(XPos(x) - size.width() / 2, YPos(y) - size.height() / 2), size), picture);
}
