/*
 * Records each widget's geometry, font, and whether the font was set on the widget itself. On each
 * Apply it computes geometry and font from those recorded design values, never from the current
 * ones, so successive factors do not compound. Map gives a design rectangle at the last factor and
 * offset.
 */
#include "designgeometry.h"

#include <QWidget>
#include <cmath>

void DesignGeometry::Keep(const std::vector<QWidget *> &widgets) {
    for (QWidget *widget : widgets)
        m_kept.push_back(
            {widget, widget->geometry(), widget->font(), widget->testAttribute(Qt::WA_SetFont)});
}

QRect DesignGeometry::Map(const QRect &design) const {
    // The edges are scaled, not the size: neighbours that touch in the design still touch.
    const auto at = [this](int value) { return int(std::lround(value * m_factor)); };
    // Example: at factor 1.5, design left 10 and width 5 gives left 15 and right lround(22.5) - 1
    // = 22. A neighbour starting at 15 maps to 23, directly after it.
    return QRect(QPoint(at(design.left()), at(design.top())),
                 QPoint(at(design.left() + design.width()) - 1,
                        at(design.top() + design.height()) - 1))
        .translated(m_offset);
}

void DesignGeometry::Apply(double factor, QPoint offset) {
    m_factor = factor;
    m_offset = offset;
    for (const Kept &kept : m_kept) {
        // The QPointer is null once the widget is destroyed, so that widget is skipped.
        if (!kept.widget)
            continue;
        const QRect geometry = Map(kept.geometry);
        if (kept.widget->geometry() != geometry)
            kept.widget->setGeometry(geometry);
        if (factor != 1.0)
            kept.widget->setFont(ScaledFont(kept.font, factor));
        else if (kept.ownFont)
            kept.widget->setFont(kept.font);
        else
            kept.widget->setFont(QFont()); // its parent's font again
    }
}

QFont ScaledFont(const QFont &font, double factor) {
    QFont scaled = font;
    // A pixel size never drops below 1; for example, 7 px at factor 0.1 gives 1. Point sizes scale
    // as floating point.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    else
        scaled.setPointSizeF(font.pointSizeF() * factor);
    return scaled;
}
