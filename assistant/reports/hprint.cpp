#include "reports/hprint.h"

#include "appstate.h"
#include "base/error.h"
#include "reports/composition.h"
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

ReportRenderer::ReportRenderer(AppState &state) : state(state) {
    ProgramFolder = state.ProgramFolder;
}

QSize ReportRenderer::PreviewPageSize(const PrinterInfo &printer) {
    if (printer.DpiX <= 0)
        return {};
    const double screenScale = printer.DpiX / ScreenDpi;
    return {Round(printer.PageWidth / screenScale), Round(printer.PageHeight / screenScale)};
}

void ReportRenderer::RenderReport(bool preview, int scrollOffset, int kind, ReportCanvas &canvas,
                                  const PrinterInfo &printer) {
    LeftMargin = 0;
    TopOffset = 0;
    ScrollOffset = scrollOffset;
    PageWidth = printer.PageWidth;
    PageHeight = printer.PageHeight;
    DpiX = printer.DpiX;
    DpiY = printer.DpiY;
    if (DpiX <= 0 || DpiY <= 0)
        throw KovaError(
            QStringLiteral("The printer reports no resolution (%1 x %2 dpi).").arg(DpiX).arg(DpiY));
    ScreenScale = preview ? DpiX / ScreenDpi : 1.0;
    ProgramFolder = state.ProgramFolder;
    BitmapFolder =
        ProgramFolder + (DpiX > 600 ? QStringLiteral("bmps720/") : QStringLiteral("bmps300/"));
    PixPerCmX = DpiX / 2.54 / ScreenScale;
    PixPerCmY = DpiY / 2.54 / ScreenScale;
    LeftMargin = XSpan(0.5);
    LineY = 0;
    FontScale = 1.0;
    // The curves go to the same surface as the rest of the report, in preview too: a chart
    // surface left over from an earlier print would send them to another page, or to a surface
    // that no longer exists.
    Canvas = &canvas;
    ChartCanvas = &canvas;
    if (preview) {
        BitmapFolder = ProgramFolder + QStringLiteral("bmpsScreen/");
        LeftMargin = 0;
        FontScale = 0.8;
        PreviewSize = PreviewPageSize(printer);
    }
    canvas.setBrush(Colours::White);

    switch (kind) {
    case NumericReport:
        ComposeNumericReport(*this);
        break;
    case CurveReport:
        ComposeCurveReport(*this);
        break;
    case BarReport:
        ComposeBarReport(*this);
        break;
    default:
        break; // any other kind only sets up the surface
    }
}

int ReportRenderer::XPos(double x) const {
    return Round(PixPerCmX * x) + LeftMargin;
}

int ReportRenderer::YPos(double y) const {
    return Round(PixPerCmY * y) + TopOffset + LineY;
}

int ReportRenderer::XSpan(double w) const {
    return Round(PixPerCmX * w);
}

int ReportRenderer::YSpan(double h) const {
    return Round(PixPerCmY * h);
}

void ReportRenderer::SetFont(int basePoints, bool bold, TColor colour) {
    CanvasFont font;
    font.pointSize = Round(FontScale * basePoints);
    font.bold = bold;
    font.colour = colour;
    Canvas->setFont(font);
}

void ReportRenderer::SetFontColour(TColor colour) {
    CanvasFont font = Canvas->font();
    font.colour = colour;
    Canvas->setFont(font);
}

void ReportRenderer::TextAt(const QString &text, double y, double x) {
    Canvas->textOut(XPos(x), YPos(y), text);
}

void ReportRenderer::TextRightAt(const QString &text, double y, double x) {
    Canvas->textOut(XPos(x) - Canvas->textWidth(text), YPos(y), text);
}

void ReportRenderer::TextCentredAt(const QString &text, double y, double x) {
    Canvas->textOut(XPos(x) - Canvas->textWidth(text) / 2, YPos(y), text);
}

void ReportRenderer::LegendSwatch(TColor colour, const QString &text, double y, double x) {
    Canvas->setBrush(colour);
    Canvas->fillRect(XPos(x - 0.8), YPos(y), XPos(x - 0.4), YPos(y + 0.4), colour);
    Canvas->setBrush(Colours::White);
    TextAt(text, y, x);
}

void ReportRenderer::HeavyRule() {
    Canvas->setPen(Colours::Black, Round(FontScale * 3), PenStyle::Solid);
    Canvas->moveTo(XPos(0), YPos(0));
    Canvas->lineTo(XPos(RuleLength), YPos(0));
}

void ReportRenderer::LightRule() {
    Canvas->setPen(Canvas->penColour(), 1, PenStyle::Dash);
    Canvas->moveTo(XPos(0), YPos(0));
    Canvas->lineTo(XPos(RuleLength), YPos(0));
}

namespace {

void VerticalRule(ReportCanvas &canvas, int x, int top, int bottom) {
    canvas.moveTo(x, top);
    canvas.lineTo(x, bottom);
}

} // namespace

void ReportRenderer::ColumnRulesNumeric() {
    Canvas->setPen(Colours::Black, 1, PenStyle::Dash);
    // The first rule leaves the deceleration block free.
    VerticalRule(*Canvas, XPos(6.2), ResultsTop, DecelTop);
    VerticalRule(*Canvas, XPos(6.2), DecelBottom, ResultsBottom);
    for (double x : {10.9, 15.7})
        VerticalRule(*Canvas, XPos(x), ResultsTop, ResultsBottom);
}

void ReportRenderer::ColumnRulesBars() {
    Canvas->setPen(Colours::Black, 1, PenStyle::Dash);
    for (double x : {6.2, 12.4})
        VerticalRule(*Canvas, XPos(x), ResultsTop, ResultsBottom);
}

void ReportRenderer::DrawBitmapCentred(const QString &file, double y, double x) {
    const QString path = BitmapFolder + file;
    QImage image;
    if (!image.load(path))
        throw KovaError(QStringLiteral("The report picture %1 is missing or cannot be read.")
                            .arg(QDir::toNativeSeparators(path)));
    image.setText(QStringLiteral("file"), file);
    Canvas->drawImage(XPos(x) - image.width() / 2, YPos(y) - image.height() / 2, image);
}
