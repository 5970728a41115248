#include "canvas/reportpage.h"

#include "base/error.h"
#include "base/rounding.h"

#include <QDir>
#include <QImage>

namespace {

constexpr double ScreenDpi = 96.0;
constexpr double RuleLength = 18.7; // cm, the width of every horizontal rule

int Round(double value) {
    return int(RoundHalfEven(value));
}

} // namespace

QSize ReportPage::PreviewPageSize(const PrinterInfo &printer) {
    if (printer.DpiX <= 0)
        return {};
    const double screenScale = printer.DpiX / ScreenDpi;
    return {Round(printer.PageWidth / screenScale), Round(printer.PageHeight / screenScale)};
}

void ReportPage::BeginPage(bool preview, int scrollOffset, ReportCanvas &canvas,
                           const PrinterInfo &printer, const QString &programFolder) {
    if (printer.DpiX <= 0 || printer.DpiY <= 0)
        throw KovaError(QStringLiteral("The printer reports no resolution (%1 x %2 dpi).")
                            .arg(printer.DpiX)
                            .arg(printer.DpiY));
    m_canvas = &canvas;
    m_dpiX = printer.DpiX;
    m_dpiY = printer.DpiY;
    m_scrollOffset = scrollOffset;
    const double screenScale = preview ? m_dpiX / ScreenDpi : 1.0;
    m_pixPerCmX = m_dpiX / 2.54 / screenScale;
    m_pixPerCmY = m_dpiY / 2.54 / screenScale;
    LineY = 0;
    if (preview) {
        m_bitmapFolder = programFolder + QStringLiteral("bmpsScreen/");
        m_leftMargin = 0;
        m_fontScale = 0.8;
        m_previewSize = PreviewPageSize(printer);
    } else {
        m_bitmapFolder = programFolder +
                         (m_dpiX > 600 ? QStringLiteral("bmps720/") : QStringLiteral("bmps300/"));
        m_leftMargin = XSpan(0.5);
        m_fontScale = 1.0;
        m_previewSize = {};
    }
    canvas.setBrush(Colours::White);
}

int ReportPage::XPos(double x) const {
    return Round(m_pixPerCmX * x) + m_leftMargin;
}

int ReportPage::YPos(double y) const {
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

void ReportPage::SetFont(int basePoints, bool bold, TColor colour) {
    CanvasFont font;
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
    m_canvas->textOut(XPos(x) - m_canvas->textWidth(text) / 2, YPos(y), text);
}

void ReportPage::LegendSwatch(TColor colour, const QString &text, double y, double x) {
    m_canvas->setBrush(colour);
    m_canvas->fillRect(XPos(x - 0.8), YPos(y), XPos(x - 0.4), YPos(y + 0.4), colour);
    m_canvas->setBrush(Colours::White);
    TextAt(text, y, x);
}

void ReportPage::HeavyRule() {
    m_canvas->setPen(Colours::Black, Scaled(3), PenStyle::Solid);
    m_canvas->moveTo(XPos(0), YPos(0));
    m_canvas->lineTo(XPos(RuleLength), YPos(0));
}

void ReportPage::LightRule() {
    m_canvas->setPen(m_canvas->penColour(), 1, PenStyle::Dash);
    m_canvas->moveTo(XPos(0), YPos(0));
    m_canvas->lineTo(XPos(RuleLength), YPos(0));
}

void ReportPage::VerticalRule(int x, int top, int bottom) {
    m_canvas->moveTo(x, top);
    m_canvas->lineTo(x, bottom);
}

void ReportPage::DrawBitmapCentred(const QString &file, double y, double x) {
    const QString path = m_bitmapFolder + file;
    QImage image;
    if (!image.load(path))
        throw KovaError(QStringLiteral("The report picture %1 is missing or cannot be read.")
                            .arg(QDir::toNativeSeparators(path)));
    image.setText(QStringLiteral("file"), file);
    m_canvas->drawImage(XPos(x) - image.width() / 2, YPos(y) - image.height() / 2, image);
}
