// Child widgets laid out at a uniform scale of the geometry and fonts they were built with: a view
// of a fixed design grows with its window without a layout of its own.
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

class DesignGeometry {
public:
    // Keeps the widgets' present geometry and font as their design.
    void Keep(const std::vector<QWidget *> &widgets);
    // Every kept widget at factor times its design geometry, moved by offset, and its font scaled
    // by factor. At factor 1 and no offset each widget is exactly as it was built.
    void Apply(double factor, QPoint offset);
    // A design rectangle at the factor and offset applied last.
    QRect Map(const QRect &design) const;
    double factor() const { return m_factor; }

private:
    struct Kept {
        QPointer<QWidget> widget;
        QRect geometry;
        QFont font;
        bool ownFont; // the font was set on the widget, not taken from its parent
    };
    std::vector<Kept> m_kept;
    double m_factor = 1.0;
    QPoint m_offset;
};

// A font factor times the size of the given one, in the unit it was given in.
QFont ScaledFont(const QFont &font, double factor);
