// Pictures of the brakes: axle and parking-brake marks of the section headings, the vehicle
// outlines and the titles of the curve and bar reports.
#include "artkit.h"
#include "pictures.h"

#include <algorithm>
#include <cmath>

namespace Art {

namespace {

// Small heading marks get a finer line than the large report titles.
double LineFor(const QRectF &box) {
    return box.height() < 0.8 ? 0.045 : 0.06;
}

} // namespace

void DrawFrontAxle(QPainter &p, const QRectF &box) {
    DrawCarTopView(p, box, true, false, LineFor(box));
}

void DrawRearAxle(QPainter &p, const QRectF &box) {
    DrawCarTopView(p, box, false, true, LineFor(box));
}

void DrawBothAxles(QPainter &p, const QRectF &box) {
    DrawCarTopView(p, box, true, true, LineFor(box));
}

void DrawParkingBrake(QPainter &p, const QRectF &box) {
    // "P" in a circle between two brake arcs.
    const double line = LineFor(box);
    const QPointF c = box.center();
    const double outer = std::min(box.width() / 2, box.height() / 2) - line / 2;
    const double r = outer * 0.68;
    p.setPen(Stroke(Palette::Accent, line));
    p.setBrush(Palette::Paper);
    p.drawEllipse(c, r, r);
    p.setPen(Stroke(Palette::Accent, line * 1.2));
    DrawCentredWord(p, QStringLiteral("P"), c, r * 1.1, 0, line * 0.3);
    p.setPen(Stroke(Palette::Ink, line));
    DrawSideArcs(p, c, outer, 90);
}

void DrawBrakeCurvesTitle(QPainter &p, const QRectF &box) {
    const double d = box.height();
    DrawBrakeDisc(p, QPointF(box.left() + d / 2, box.center().y()), d / 2 - 0.03, 0.06);
    DrawCurves(p, QRectF(box.right() - d, box.top(), d, d));
}

void DrawBrakeBarsTitle(QPainter &p, const QRectF &box) {
    const double d = std::min(box.height(), box.width() / 2 - 0.05);
    DrawBrakeDisc(p, QPointF(box.left() + d / 2, box.center().y()), d / 2 - 0.03, 0.06);
    DrawBars(p, QRectF(box.right() - d, box.center().y() - d / 2, d, d));
}

} // namespace Art
