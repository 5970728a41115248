// Pictures of the test stations, drawn left of each station's block of the numeric report.
#include "artkit.h"
#include "pictures.h"

#include <QtMath>
#include <cmath>

namespace Art {

namespace {

// The stations share one stroke width so that their pictures look alike side by side.
constexpr double kLine = 0.06;

double Side(const QRectF &box) {
    return std::min(box.width(), box.height());
}

// A wheel seen from above: a tyre with tread lines, rotated by angle degrees about its centre.
void DrawWheelFromAbove(QPainter &p, QPointF centre, double length, double width, double angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF tyre(-width / 2, -length / 2, width, length);
    p.setPen(Stroke(Palette::Ink, kLine));
    p.setBrush(Palette::Light);
    p.drawRoundedRect(tyre, width * 0.3, width * 0.3);
    p.setPen(Stroke(Palette::Mid, kLine * 0.6));
    for (int i = 1; i < 4; ++i) {
        const double y = -length / 2 + i * length / 4;
        p.drawLine(QPointF(-width / 2 + 0.04, y), QPointF(width / 2 - 0.04, y));
    }
    p.restore();
}

} // namespace

void DrawBrakeTest(QPainter &p, const QRectF &box) {
    DrawBrakeDisc(p, box.center(), Side(box) / 2 - kLine / 2, kLine);
}

void DrawToe(QPainter &p, const QRectF &box) {
    // Two wheels of one axle from above, toed in: their running lines (accent) lean towards
    // each other against the straight-ahead lines (grey).
    const double s = Side(box);
    const double wheelLen = 0.5 * s, wheelW = 0.2 * s, spread = 0.3 * s;
    const QPointF c(box.center().x(), box.bottom() - 0.04 - wheelLen / 2);
    const double toe = 14; // degrees, exaggerated so that it reads at a glance
    p.setPen(Stroke(Palette::Mid, kLine * 0.6));
    p.drawLine(QPointF(c.x() - spread, c.y()), QPointF(c.x() + spread, c.y()));
    DrawWheelFromAbove(p, QPointF(c.x() - spread, c.y()), wheelLen, wheelW, toe);
    DrawWheelFromAbove(p, QPointF(c.x() + spread, c.y()), wheelLen, wheelW, -toe);
    const double top = box.top() + kLine;
    const double a = qDegreesToRadians(toe);
    for (int sign : {-1, 1}) {
        const QPointF hub(c.x() + sign * spread, c.y());
        // Direction of the wheel's front end: up, leaning towards the middle.
        const QPointF dir(-sign * std::sin(a), -std::cos(a));
        const double start = wheelLen / 2 + 0.05 * s;
        const double reach = (hub.y() - top) / std::cos(a);
        p.setPen(Stroke(Palette::Mid, kLine * 0.6));
        p.drawLine(QPointF(hub.x(), hub.y() - start), QPointF(hub.x(), top));
        p.setPen(Stroke(Palette::Accent, kLine));
        p.drawLine(hub + dir * start, hub + dir * reach);
    }
}

void DrawTyreProfile(QPainter &p, const QRectF &box) {
    // A strip of tread seen from the front, with a depth gauge pressed into the centre groove.
    const double s = Side(box);
    const QRectF tread(box.center().x() - 0.36 * s, box.top() + 0.03, 0.72 * s, s - 0.06);
    p.setPen(Stroke(Palette::Ink, kLine));
    p.setBrush(Palette::Light);
    p.drawRoundedRect(tread, 0.12 * s, 0.12 * s);
    // Zig-zag grooves.
    p.setPen(Stroke(Palette::Mid, kLine * 0.8));
    p.setBrush(Qt::NoBrush);
    for (double f : {0.3, 0.7}) {
        QPainterPath groove;
        const double x = tread.left() + f * tread.width();
        const int steps = 6;
        for (int i = 0; i <= steps; ++i) {
            const QPointF pt(x + (i % 2 ? 0.05 * s : -0.05 * s),
                             tread.top() + 0.08 * s + i * (tread.height() - 0.16 * s) / steps);
            if (i == 0)
                groove.moveTo(pt);
            else
                groove.lineTo(pt);
        }
        p.drawPath(groove);
    }
    // Depth gauge: a bar across the tread with a probe into the centre.
    p.setPen(Stroke(Palette::Accent, kLine * 1.2));
    const double gy = tread.top() + 0.34 * tread.height();
    p.drawLine(QPointF(box.left() + 0.03, gy), QPointF(box.right() - 0.03, gy));
    p.drawLine(QPointF(box.center().x(), gy), QPointF(box.center().x(), gy + 0.22 * s));
}

void DrawAbs(QPainter &p, const QRectF &box) {
    // The familiar warning symbol: "ABS" in a circle between two brake arcs.
    const double s = Side(box);
    const QPointF c = box.center();
    const double r = 0.34 * s;
    p.setPen(Stroke(Palette::Accent, kLine));
    p.setBrush(Palette::Paper);
    p.drawEllipse(c, r, r);
    p.setPen(Stroke(Palette::Ink, kLine * 0.8));
    DrawCentredWord(p, QStringLiteral("ABS"), c, 0.19 * s, 0.03 * s);
    p.setPen(Stroke(Palette::Accent, kLine));
    DrawSideArcs(p, c, 0.46 * s, 80);
}

void DrawSuspension(QPainter &p, const QRectF &box) {
    // A spring strut: damper body and rod with a coil spring around them, mounts at both ends.
    const double s = Side(box);
    const double cx = box.center().x();
    const double top = box.top() + 0.04, bottom = box.bottom() - 0.04;
    p.setPen(Stroke(Palette::Ink, kLine));
    p.setBrush(Palette::Light);
    // Damper body (lower) and rod (upper).
    p.drawRoundedRect(QRectF(cx - 0.09 * s, box.top() + 0.48 * s, 0.18 * s, 0.38 * s), 0.03, 0.03);
    p.drawLine(QPointF(cx, top + 0.08 * s), QPointF(cx, box.top() + 0.48 * s));
    // Mounting eyes.
    p.setBrush(Palette::Paper);
    p.drawEllipse(QPointF(cx, top + 0.06 * s), 0.06 * s, 0.06 * s);
    p.drawEllipse(QPointF(cx, bottom - 0.06 * s), 0.06 * s, 0.06 * s);
    // Spring seats.
    p.drawLine(QPointF(cx - 0.27 * s, top + 0.17 * s), QPointF(cx + 0.27 * s, top + 0.17 * s));
    p.drawLine(QPointF(cx - 0.27 * s, bottom - 0.2 * s), QPointF(cx + 0.27 * s, bottom - 0.2 * s));
    // The coil between the seats.
    QPainterPath coil;
    const double y0 = top + 0.17 * s, y1 = bottom - 0.2 * s;
    const int turns = 4;
    coil.moveTo(cx - 0.22 * s, y0);
    for (int i = 0; i < turns; ++i) {
        const double a = y0 + (y1 - y0) * (i + 0.5) / turns;
        const double b = y0 + (y1 - y0) * (i + 1.0) / turns;
        coil.lineTo(cx + 0.22 * s, a);
        coil.lineTo(cx - 0.22 * s, b);
    }
    p.setPen(Stroke(Palette::Accent, kLine * 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(coil);
}

void DrawCheckList(QPainter &p, const QRectF &box) {
    const double s = Side(box);
    const QRectF sheet(box.center().x() - 0.4 * s, box.top() + 0.03, 0.8 * s, s - 0.06);
    p.setPen(Stroke(Palette::Ink, kLine));
    p.setBrush(Palette::Paper);
    p.drawRoundedRect(sheet, 0.06, 0.06);
    const double rowH = sheet.height() / 3.4;
    for (int i = 0; i < 3; ++i) {
        const double y = sheet.top() + (i + 0.7) * rowH;
        const QRectF tickBox(sheet.left() + 0.1 * s, y - 0.08 * s, 0.16 * s, 0.16 * s);
        p.setPen(Stroke(Palette::Mid, kLine * 0.7));
        p.setBrush(Qt::NoBrush);
        p.drawRect(tickBox);
        p.drawLine(QPointF(tickBox.right() + 0.1 * s, y), QPointF(sheet.right() - 0.1 * s, y));
        QPainterPath tick;
        tick.moveTo(tickBox.left() + 0.02 * s, y);
        tick.lineTo(tickBox.left() + 0.08 * s, y + 0.07 * s);
        tick.lineTo(tickBox.right() + 0.04 * s, y - 0.12 * s);
        p.setPen(Stroke(Palette::Accent, kLine));
        p.drawPath(tick);
    }
}

void DrawBars(QPainter &p, const QRectF &box) {
    const double s = Side(box);
    const QRectF chart(box.center().x() - 0.42 * s, box.top() + 0.06, 0.84 * s, s - 0.12);
    // Left wheel, difference, right wheel: the row of bars the report draws.
    const double heights[] = {0.8, 0.3, 0.68};
    const QColor fills[] = {Palette::Accent, Palette::Mid, Palette::Accent};
    const double barW = chart.width() * 0.22;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const double h = heights[i] * chart.height();
        p.setBrush(fills[i]);
        p.drawRect(QRectF(chart.left() + 0.1 * chart.width() + i * barW * 1.3, chart.bottom() - h,
                          barW, h));
    }
    DrawChartAxes(p, chart, kLine);
}

void DrawCurves(QPainter &p, const QRectF &box) {
    const double s = Side(box);
    const QRectF chart(box.center().x() - 0.42 * s, box.top() + 0.06, 0.84 * s, s - 0.12);
    const QRectF plot = chart.adjusted(kLine, 0.1 * s, -0.02, -kLine);
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(Palette::Mid, kLine));
    p.drawPath(ForceCurve(plot, 0.7));
    p.setPen(Stroke(Palette::Accent, kLine));
    p.drawPath(ForceCurve(plot, 0.95));
    DrawChartAxes(p, chart, kLine);
}

} // namespace Art
