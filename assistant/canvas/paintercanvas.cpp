#include "canvas/paintercanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// Dash patterns in pixels, as the printer driver draws one-pixel dashed and dotted pens.
QPen MakePen(TColor colour, int width, PenStyle style) {
    QPen pen{QColor(ToRgb(colour))};
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::FlatCap);
    const qreal w = pen.widthF();
    if (style == PenStyle::Dash)
        pen.setDashPattern({18 / w, 6 / w});
    else if (style == PenStyle::Dot)
        pen.setDashPattern({3 / w, 3 / w});
    return pen;
}

} // namespace

PainterCanvas::PainterCanvas(QPainter &painter)
    : StatefulCanvas(painter.device() ? painter.device()->logicalDpiY() : 96), m_painter(painter),
      m_deviceTransform(painter.transform()) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::setPageScale(double factor, QPoint origin) {
    StatefulCanvas::setPageScale(factor, origin);
    const QTransform page = QTransform()
                                .translate(origin.x(), origin.y())
                                .scale(factor, factor)
                                .translate(-origin.x(), -origin.y());
    m_painter.setTransform(page * m_deviceTransform);
    // Pictures drawn smaller are filtered rather than losing every n-th pixel row.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, factor != 1.0);
}

void PainterCanvas::textOut(int x, int y, const QString &text) {
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(m_qfont);
    // Text cells are opaque: the brush fills the cell behind the glyphs.
    m_painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(),
                       QColor(ToRgb(m_brush)));
    m_painter.setFont(m_qfont);
    m_painter.setPen(QColor(ToRgb(m_font.colour)));
    m_painter.drawText(x, y + metrics.ascent(), text);
}

void PainterCanvas::lineTo(int x, int y) {
    m_painter.setPen(MakePen(m_penColour, m_penWidth, m_penStyle));
    m_painter.drawLine(m_position, QPoint(x, y));
    m_position = QPoint(x, y);
}

void PainterCanvas::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    // The frame lies on the outermost pixels; right and bottom are excluded.
    m_painter.setPen(MakePen(m_penColour, m_penWidth, m_penStyle));
    m_painter.setBrush(QColor(ToRgb(m_brush)));
    m_painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    m_painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::fillRect(int left, int top, int right, int bottom, TColor colour) {
    if (right <= left || bottom <= top)
        return;
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), QColor(ToRgb(colour)));
}

void PainterCanvas::drawImage(int x, int y, const QImage &image) {
    m_painter.drawImage(QPoint(x, y), image);
}

void PainterCanvas::drawPicture(const QRect &target, const QImage &picture) {
    const QPaintEngine *engine = m_painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Pdf) {
        // Stored losslessly: the PDF writer would otherwise store it as a JPEG, blurring the
        // pictures' edges and lines.
        m_painter.save();
        m_painter.setRenderHint(QPainter::LosslessImageRendering);
        m_painter.drawImage(target, picture);
        m_painter.restore();
    } else
        StatefulCanvas::drawPicture(target, picture);
}
