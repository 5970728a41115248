// Each picture is drawn on a 100 x 100 design square, scaled to the requested size at twice the
// pixel density.
#include "pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace {

// Every drawing function works in these 100 x 100 design units; Draw maps them onto the image's
// pixels.
constexpr double DesignSize = 100.0;
constexpr double Pi = 3.14159265358979323846;
// Pixels per logical pixel: a requested size of 60 gives a 120 x 120 image that still reports a 60
// x 60 logical size.
constexpr int Density = 2;

QPixmap Draw(int size, const std::function<void(QPainter &)> &paint) {
    QImage image(size * Density, size * Density, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // For size 60 the image is 120 pixels wide, so one design unit is 1.2 pixels.
        painter.scale(image.width() / DesignSize, image.height() / DesignSize);
        paint(painter);
    }
    image.setDevicePixelRatio(Density);
    return QPixmap::fromImage(image);
}

QLinearGradient Vertical(double top, double bottom, const QColor &from, const QColor &to) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QLinearGradient Horizontal(double left, double right, const QColor &from, const QColor &to) {
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// A soft shadow under a shape, so the pictures sit on the window rather than float.
void Shadow(QPainter &painter, const QRectF &ellipse) {
    QRadialGradient gradient(ellipse.center(), ellipse.width() / 2);
    gradient.setColorAt(0, QColor(0, 0, 0, 60));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.translate(ellipse.center());
    // The circle of radius width/2 is squashed vertically by height/width so it fills the
    // ellipse's box: for 84 x 12, the radius 42 becomes 6 high.
    painter.scale(1.0, ellipse.height() / ellipse.width());
    painter.drawEllipse(QPointF(0, 0), ellipse.width() / 2, ellipse.width() / 2);
    painter.restore();
}

} // namespace

QPixmap NetDirPicture(int size) {
    return Draw(size, [](QPainter &p) {
        Shadow(p, QRectF(8, 84, 84, 12));
        // The folder's back with its tab.
        QPainterPath back;
        // The outline starts on the back's left edge, rounds the top-left corner, runs along the
        // tab's top to x 36, slopes down to the back's top at y 24 and closes along the bottom at
        // y 80.
        back.moveTo(8, 24);
        back.quadTo(8, 16, 16, 16);
        back.lineTo(36, 16);
        back.lineTo(44, 24);
        back.lineTo(86, 24);
        back.quadTo(92, 24, 92, 30);
        back.lineTo(92, 80);
        back.lineTo(8, 80);
        back.closeSubpath();
        p.setPen(QPen(QColor(0xB0, 0x74, 0x1C), 2));
        p.setBrush(Vertical(16, 80, QColor(0xE9, 0xA8, 0x3E), QColor(0xD0, 0x8A, 0x24)));
        p.drawPath(back);
        // The folder's front.
        p.setBrush(Vertical(32, 88, QColor(0xFF, 0xD9, 0x73), QColor(0xF2, 0xB1, 0x3A)));
        // The front is drawn after the back, covering its lower part and leaving the tab and top
        // edge showing above y 34.
        p.drawRoundedRect(QRectF(5, 34, 90, 52), 6, 6);
        // A small network: one station above, two below, on one line.
        const QColor line(0x2B, 0x4C, 0x7E);
        p.setPen(QPen(line, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(50, 52), QPointF(50, 62));
        p.drawLine(QPointF(31, 62), QPointF(69, 62));
        p.drawLine(QPointF(31, 62), QPointF(31, 68));
        p.drawLine(QPointF(69, 62), QPointF(69, 68));
        p.setPen(QPen(line, 2));
        p.setBrush(Vertical(40, 80, QColor(0x5E, 0x8F, 0xD6), QColor(0x2F, 0x5F, 0xA8)));
        p.drawRoundedRect(QRectF(41, 40, 18, 13), 3, 3);
        p.drawRoundedRect(QRectF(22, 67, 18, 13), 3, 3);
        p.drawRoundedRect(QRectF(60, 67, 18, 13), 3, 3);
    });
}

QPixmap AliasPicture(int size) {
    return Draw(size, [](QPainter &p) {
        Shadow(p, QRectF(14, 86, 72, 10));
        const double left = 20, right = 80, top = 18, bottom = 82, rim = 9;
        QPainterPath body;
        body.moveTo(left, top);
        body.lineTo(left, bottom);
        // The bottom rim is the lower half of an ellipse: Qt angles run counter-clockwise from
        // three o'clock, so starting at 180 and sweeping 180 passes through the bottom.
        body.arcTo(QRectF(left, bottom - rim, right - left, 2 * rim), 180, 180);
        body.lineTo(right, top);
        body.closeSubpath();
        p.setPen(QPen(QColor(0x1A, 0x3F, 0x7A), 2));
        // Both ends start equal; the stops below add a highlight at 0.35 and darken the right end,
        // shading the side like a cylinder.
        QLinearGradient side =
            Horizontal(left, right, QColor(0x2A, 0x5C, 0xB0), QColor(0x2A, 0x5C, 0xB0));
        side.setColorAt(0.35, QColor(0x6A, 0xA2, 0xEA));
        side.setColorAt(1, QColor(0x1C, 0x44, 0x88));
        p.setBrush(side);
        p.drawPath(body);
        // The bands between the stacked discs.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xC8, 0xDD, 0xFA), 2.5));
        // Bands at y 39 and 60; drawArc takes sixteenths of a degree, so 180 * 16 draws the lower
        // half of each ellipse.
        for (double y : {top + 21.0, top + 42.0})
            p.drawArc(QRectF(left, y - rim, right - left, 2 * rim), 180 * 16, 180 * 16);
        // The lid.
        p.setPen(QPen(QColor(0x1A, 0x3F, 0x7A), 2));
        p.setBrush(
            Vertical(top - rim, top + rim, QColor(0xA8, 0xCC, 0xF7), QColor(0x6C, 0x9F, 0xE4)));
        // The lid is drawn last so it covers the body's flat top edge.
        p.drawEllipse(QRectF(left, top - rim, right - left, 2 * rim));
    });
}

QPixmap CheckMarkPicture(int size) {
    return Draw(size, [](QPainter &p) {
        p.setPen(QPen(Qt::white, 6));
        QRadialGradient disc(QPointF(40, 35), 60);
        disc.setColorAt(0, QColor(0x5C, 0xC8, 0x6A));
        disc.setColorAt(1, QColor(0x1E, 0x86, 0x38));
        p.setBrush(disc);
        p.drawEllipse(QRectF(5, 5, 90, 90));
        p.setPen(QPen(QColor(0x15, 0x6B, 0x2A), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 96, 96));
        p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(28, 52);
        tick.lineTo(44, 68);
        tick.lineTo(73, 35);
        p.drawPath(tick);
    });
}

QPixmap RepairPicture(int size) {
    return Draw(size, [](QPainter &p) {
        // A gear of ten teeth.
        const QPointF centre(50, 50);
        QPainterPath gear;
        const int teeth = 10;
        for (int i = 0; i < teeth * 4; ++i) {
            // Forty points, 9 degrees apart; the half-step shift centres the first tooth on angle
            // 0. Of each four points the first two lie on the tip circle at 46 and the next two on
            // the root circle at 36, so a tooth spans -4.5 to 4.5 degrees at the tip, slopes to
            // 13.5 at the root, and the next flank rises from 22.5 to 31.5.
            const double angle = (i - 0.5) * Pi * 2 / (teeth * 4);
            const double radius = (i % 4 == 0 || i % 4 == 1) ? 46 : 36;
            const QPointF point(centre.x() + radius * std::cos(angle),
                                centre.y() + radius * std::sin(angle));
            if (i == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(centre, 14, 14);
        p.setPen(QPen(QColor(0x3C, 0x46, 0x52), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Vertical(4, 96, QColor(0xA9, 0xB6, 0xC4), QColor(0x5E, 0x6C, 0x7C)));
        // Subtracting the hole leaves the centre transparent instead of painting over it.
        p.drawPath(gear.subtracted(hole));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xE6, 0xEC, 0xF2), 2));
        p.drawEllipse(centre, 22, 22);
    });
}

QPixmap ExitPicture(int size) {
    return Draw(size, [](QPainter &p) {
        p.setPen(QPen(QColor(0x8E, 0x1B, 0x1B), 2));
        p.setBrush(Vertical(4, 96, QColor(0xF0, 0x5A, 0x50), QColor(0xB8, 0x22, 0x1E)));
        p.drawRoundedRect(QRectF(5, 5, 90, 90), 20, 20);
        // The power symbol: an open ring and a bar through its gap.
        p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // From 125 degrees the arc runs 250 degrees clockwise (a negative span) to 235, leaving a
        // 110-degree gap centred on the top for the bar.
        p.drawArc(QRectF(26, 28, 48, 48), 125 * 16, -250 * 16);
        // The bar runs from above the ring, whose top is at y 28, down to y 50, near the ring's
        // centre at y 52.
        p.drawLine(QPointF(50, 20), QPointF(50, 50));
    });
}

QPixmap ButtonPicture(int size) {
    return Draw(size, [](QPainter &p) {
        // A push button with a caption line, and the mouse pointer on it.
        p.setPen(QPen(QColor(0x7A, 0x80, 0x88), 2.5));
        p.setBrush(Vertical(24, 72, QColor(0xFB, 0xFB, 0xFC), QColor(0xCF, 0xD4, 0xDA)));
        p.drawRoundedRect(QRectF(4, 24, 84, 46), 9, 9);
        p.setPen(QPen(QColor(0x4A, 0x50, 0x58), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 47), QPointF(52, 47));
        QPainterPath pointer;
        // The pointer's tip is at (58, 42), over the button's caption line; its white outline
        // separates the dark pointer from the button's grey border.
        pointer.moveTo(58, 42);
        pointer.lineTo(58, 88);
        pointer.lineTo(69, 77);
        pointer.lineTo(77, 95);
        pointer.lineTo(85, 91);
        pointer.lineTo(77, 74);
        pointer.lineTo(92, 73);
        pointer.closeSubpath();
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x1B, 0x1E, 0x22));
        p.drawPath(pointer);
    });
}
