/*
 * Measures a report without drawing it, by growing one rectangle as the union of every non-empty
 * area a draw call would touch. The inherited state supplies the pen width, the pen position and
 * the font, so text cells measure as they would at the given dpi.
 */
#include "canvas/extentcanvas.h"

#include <algorithm>

ExtentCanvas::ExtentCanvas(int dpi) : StatefulCanvas(dpi) {}

void ExtentCanvas::cover(const QRect &area) {
    if (!area.isEmpty())
        m_extent |= area;
}

void ExtentCanvas::textOut(int x, int y, const QString &text) {
    // An empty text leaves no mark, as on paper.
    if (!text.isEmpty())
        cover(QRect(x, y, textWidth(text), textHeight(text)));
}

void ExtentCanvas::lineTo(int x, int y) {
    // A wide pen reaches half its width beyond the line on either side.
    const int reach = (std::max(1, m_penWidth) + 1) / 2;
    const QRect line = QRect(m_position, QPoint(x, y)).normalized();
    cover(line.adjusted(-reach, -reach, reach, reach));
    m_position = QPoint(x, y);
}

void ExtentCanvas::rectangle(int left, int top, int right, int bottom) {
    // Right and bottom are excluded, so the last covered pixel is one less. When right <= left,
    // the rectangle comes out empty and adds nothing.
    cover(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void ExtentCanvas::fillRect(int left, int top, int right, int bottom, TColor) {
    cover(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void ExtentCanvas::drawImage(int x, int y, const QImage &image) {
    cover(QRect(QPoint(x, y), image.size()));
}

void ExtentCanvas::drawPicture(const QRect &target, const QImage &) {
    cover(target);
}
