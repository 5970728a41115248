/*
 * Keeps the canvas state that the setters store, together with a Qt font rebuilt from the report
 * font at the surface's vertical resolution each time the font changes. Text is measured with that
 * Qt font.
 */
#include "canvas/statefulcanvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

QFont ToQFont(const CanvasFont &font, int dpiY) {
    QFont qfont(font.face);
    // 10 pt at 300 dpi is 3000 / 72 = 41.67, which rounds to 42 pixels; the floor of 1 keeps the
    // font from becoming empty.
    qfont.setPixelSize(std::max(1, int(std::lround(font.pointSize * dpiY / 72.0))));
    qfont.setBold(font.bold);
    qfont.setKerning(false); // the printer driver places glyphs by their advance widths
    // 100 is Qt's plain width, so only a changed stretch is set, clamped to the 1..4000 range
    // QFont accepts.
    if (font.stretch != 100)
        qfont.setStretch(std::clamp(font.stretch, 1, 4000));
    return qfont;
}

// m_font is declared before m_qfont, so it is already default-built when it is converted here.
StatefulCanvas::StatefulCanvas(int dpiY) : m_dpiY(dpiY), m_qfont(ToQFont(m_font, dpiY)) {}

void StatefulCanvas::setFont(const CanvasFont &font) {
    m_font = font;
    m_qfont = ToQFont(font, m_dpiY);
}

void StatefulCanvas::setPen(TColor colour, int width, PenStyle style) {
    m_penColour = colour;
    m_penWidth = width;
    m_penStyle = style;
}

void StatefulCanvas::setPageScale(double factor, QPoint origin) {
    m_pageScale = factor;
    m_pageOrigin = origin;
}

int StatefulCanvas::textWidth(const QString &text) {
    return QFontMetrics(m_qfont).horizontalAdvance(text);
}

// The height depends only on the font, so every string measures the same.
int StatefulCanvas::textHeight(const QString &) {
    return QFontMetrics(m_qfont).height();
}
