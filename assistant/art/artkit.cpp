/*
 * Builds the shared drawing pieces of the report pictures: a round-capped pen, a stroke lettering,
 * and motifs (a car from above, a brake disc, chart axes, side arcs, a force curve). Each letter
 * is a path of cap height 1 that is scaled and laid beside the others. WordWidth adds up the same
 * advances that WordPath steps by, so DrawCentredWord can centre a word before it builds the path.
 * The car and disc motifs set their own pens and brushes and leave the last ones on the painter,
 * while DrawCentredWord and DrawSideArcs draw in the caller's pen.
 */
#include "artkit.h"

#include <QTransform>
#include <cmath>

namespace Art {

QPen Stroke(const QColor &colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

// width is the advance in cap-height units, before the gap is added.
struct Letter {
    QPainterPath path; // cap height 1, top-left at the origin, y downwards
    double width;
};

// Coordinates are fractions of the cap height with y downwards: 'V' runs from (0,0) down to
// (0.37,1) and back up to (0.74,0). Any other character, lower case included, gives an empty path
// of width 0.6.
Letter MakeLetter(QChar c) {
    QPainterPath path;
    switch (c.unicode()) {
    case 'K':
        path.moveTo(0, 0);
        path.lineTo(0, 1);
        path.moveTo(0.62, 0);
        path.lineTo(0, 0.6);
        path.moveTo(0.2, 0.41);
        path.lineTo(0.66, 1);
        return {path, 0.66};
    case 'O':
        path.addEllipse(QRectF(0, 0, 0.86, 1));
        return {path, 0.86};
    case 'V':
        path.moveTo(0, 0);
        path.lineTo(0.37, 1);
        path.lineTo(0.74, 0);
        return {path, 0.74};
    case 'A':
        path.moveTo(0, 1);
        path.lineTo(0.37, 0);
        path.lineTo(0.74, 1);
        path.moveTo(0.14, 0.64);
        path.lineTo(0.6, 0.64);
        return {path, 0.74};
    case 'B':
        path.moveTo(0, 0);
        path.lineTo(0, 1);
        path.lineTo(0.38, 1);
        path.cubicTo(0.68, 1, 0.68, 0.48, 0.36, 0.48);
        path.lineTo(0, 0.48);
        path.moveTo(0.36, 0.48);
        path.cubicTo(0.62, 0.48, 0.62, 0, 0.33, 0);
        path.lineTo(0, 0);
        return {path, 0.6};
    case 'S':
        path.moveTo(0.58, 0.16);
        path.cubicTo(0.48, -0.02, 0.04, -0.04, 0.04, 0.25);
        path.cubicTo(0.04, 0.5, 0.62, 0.46, 0.62, 0.74);
        path.cubicTo(0.62, 1.04, 0.1, 1.03, 0.01, 0.82);
        return {path, 0.62};
    case 'P':
        path.moveTo(0, 1);
        path.lineTo(0, 0);
        path.lineTo(0.33, 0);
        path.cubicTo(0.66, 0, 0.66, 0.54, 0.33, 0.54);
        path.lineTo(0, 0.54);
        return {path, 0.58};
    default:
        return {path, 0.6};
    }
}

} // namespace

QPainterPath WordPath(const QString &word, QPointF topLeft, double cap, double gap) {
    QPainterPath out;
    double x = topLeft.x();
    for (QChar c : word) {
        const Letter letter = MakeLetter(c);
        // Translate is set before scale, so the unit letter is first scaled by cap and then moved
        // to the pen position: with cap 0.62, the point (0.74,0) lands at x + 0.4588.
        QTransform place;
        place.translate(x, topLeft.y());
        place.scale(cap, cap);
        out.addPath(place.map(letter.path));
        // Each letter, the last one too, is followed by a gap; WordWidth takes the last gap off
        // again.
        x += letter.width * cap + gap;
    }
    return out;
}

double WordWidth(const QString &word, double cap, double gap) {
    double width = 0;
    for (QChar c : word)
        width += MakeLetter(c).width * cap + gap;
    // Takes off the gap that follows the last letter. For "KO" at cap 1 and gap 0.1: 0.66 + 0.1 +
    // 0.86 + 0.1 − 0.1 = 1.62. An empty word gives 0, not −gap.
    return word.isEmpty() ? 0 : width - gap;
}

void DrawCarTopView(QPainter &p, const QRectF &box, bool frontHighlighted, bool rearHighlighted,
                    double line) {
    // Wheels are 22% of the width long and 20% of the height thick. The body starts 0.6 wheel
    // thicknesses down and ends 0.6 above the bottom, so only the inner 0.4 of each wheel is
    // covered.
    const double w = box.width(), h = box.height();
    const double wheelLen = 0.22 * w, wheelThick = 0.2 * h;
    const QRectF body(box.left() + 0.02 * w, box.top() + wheelThick * 0.6, 0.96 * w,
                      h - 1.2 * wheelThick);
    // Axle centres sit at 25% and 77% of the width; index 0 is the front (left) axle, matching
    // highlighted[0].
    const double axleX[2] = {box.left() + 0.25 * w, box.left() + 0.77 * w};
    const bool highlighted[2] = {frontHighlighted, rearHighlighted};

    // Wheels first, so that the body covers their inner half.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        p.setBrush(highlighted[i] ? Palette::Accent : Palette::Mid);
        const double r = wheelThick * 0.3;
        for (double y : {box.top(), box.bottom() - wheelThick})
            p.drawRoundedRect(QRectF(axleX[i] - wheelLen / 2, y, wheelLen, wheelThick), r, r);
    }

    // Body: rounded nose at the front (left), squarer tail.
    QPainterPath shell;
    // Both roundings are fractions of the box width: the nose curve is 0.16 w deep and each tail
    // corner is 0.08 w.
    const double nose = 0.16 * w, tail = 0.08 * w;
    shell.moveTo(body.left() + nose, body.top());
    shell.lineTo(body.right() - tail, body.top());
    shell.quadTo(body.right(), body.top(), body.right(), body.top() + tail);
    shell.lineTo(body.right(), body.bottom() - tail);
    shell.quadTo(body.right(), body.bottom(), body.right() - tail, body.bottom());
    shell.lineTo(body.left() + nose, body.bottom());
    // Both control points lie on the body's left edge, so the nose is one bulge that ends exactly
    // at the start point.
    shell.cubicTo(body.left(), body.bottom(), body.left(), body.top(), body.left() + nose,
                  body.top());
    p.setPen(Stroke(Palette::Ink, line));
    p.setBrush(Palette::Paper);
    p.drawPath(shell);

    // Glasshouse: a pale cabin whose windscreen bulges towards the front.
    const double bh = body.height(), bw = body.width();
    // The cabin spans 36% to 76% of the body width and the middle 60% of its height; its left side
    // bulges 0.14 body widths towards the nose.
    const QRectF cabin(body.left() + 0.36 * bw, body.top() + 0.2 * bh, 0.4 * bw, 0.6 * bh);
    QPainterPath glass;
    glass.moveTo(cabin.left(), cabin.top());
    glass.lineTo(cabin.right(), cabin.top() + 0.05 * bh);
    glass.lineTo(cabin.right(), cabin.bottom() - 0.05 * bh);
    glass.lineTo(cabin.left(), cabin.bottom());
    glass.quadTo(cabin.left() - 0.14 * bw, cabin.center().y(), cabin.left(), cabin.top());
    p.setPen(Stroke(Palette::Mid, line * 0.8));
    p.setBrush(Palette::Light);
    p.drawPath(glass);
    p.drawLine(QPointF(cabin.left() + 0.1 * bw, cabin.top() + 0.01 * bh),
               QPointF(cabin.left() + 0.1 * bw, cabin.bottom() - 0.01 * bh));

    // A highlighted axle runs across the body from wheel to wheel.
    p.setPen(Stroke(Palette::Accent, line * 1.3));
    // Drawn last so that the accent axle lies over the body and the glass; it runs between the
    // inner edges of the two wheel rows.
    for (int i = 0; i < 2; ++i)
        if (highlighted[i])
            p.drawLine(QPointF(axleX[i], box.top() + wheelThick),
                       QPointF(axleX[i], box.bottom() - wheelThick));
}

void DrawBrakeDisc(QPainter &p, QPointF centre, double radius, double line) {
    // Friction ring with a pale face.
    p.setPen(Stroke(Palette::Ink, line));
    p.setBrush(Palette::Light);
    p.drawEllipse(centre, radius, radius);
    // Ventilation holes on two staggered circles.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Mid);
    // Twelve holes 30° apart, even ones at 84% and odd ones at 72% of the radius, each 6% of the
    // radius in size.
    const double hole = radius * 0.06;
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const double r = (i % 2 ? 0.72 : 0.84) * radius;
        p.drawEllipse(QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a)), hole,
                      hole);
    }
    // Hub with five wheel bolts.
    p.setPen(Stroke(Palette::Ink, line * 0.8));
    p.setBrush(Palette::Paper);
    p.drawEllipse(centre, radius * 0.48, radius * 0.48);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Ink);
    for (int i = 0; i < 5; ++i) {
        // Starts at −90°, which is straight up with y downwards, and steps 72°, so one bolt points
        // upwards.
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(centre.x() + 0.3 * radius * std::cos(a),
                              centre.y() + 0.3 * radius * std::sin(a)),
                      radius * 0.055, radius * 0.055);
    }
    // Caliper: a thick accent arc over the upper right of the ring.
    const double cr = radius * 0.87;
    QPainterPath caliper;
    // Qt arc angles count counter-clockwise from three o'clock as seen on the picture, so 15° to
    // 75° is the upper right.
    caliper.arcMoveTo(QRectF(centre.x() - cr, centre.y() - cr, 2 * cr, 2 * cr), 15);
    caliper.arcTo(QRectF(centre.x() - cr, centre.y() - cr, 2 * cr, 2 * cr), 15, 60);
    QPen caliperPen = Stroke(Palette::Accent, radius * 0.3);
    caliperPen.setCapStyle(Qt::RoundCap);
    p.setPen(caliperPen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(caliper);
}

// The two sides are one path, so the corner gets Stroke's round join rather than two overlapping
// caps.
void DrawChartAxes(QPainter &p, const QRectF &box, double line) {
    p.setPen(Stroke(Palette::Ink, line));
    p.setBrush(Qt::NoBrush);
    QPainterPath axes;
    axes.moveTo(box.topLeft());
    axes.lineTo(box.bottomLeft());
    axes.lineTo(box.bottomRight());
    p.drawPath(axes);
}

void DrawCentredWord(QPainter &p, const QString &word, QPointF centre, double cap, double gap,
                     double dx) {
    const double w = WordWidth(word, cap, gap);
    p.setBrush(Qt::NoBrush);
    // The word's top sits cap/2 above centre and its left w/2 to the left, which centres the
    // letter box; dx moves it only sideways. The brush is cleared so that closed letters such as O
    // stay unfilled.
    p.drawPath(WordPath(word, QPointF(centre.x() - w / 2 + dx, centre.y() - cap / 2), cap, gap));
}

void DrawSideArcs(QPainter &p, QPointF centre, double radius, double span) {
    const QRectF arcBox(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // The start angles 180 − span/2 and −span/2 centre one arc on each side: with span 90 the arcs
    // run 135° to 225° and −45° to 45°.
    for (double start : {180.0 - span / 2, -span / 2}) {
        QPainterPath arc;
        arc.arcMoveTo(arcBox, start);
        arc.arcTo(arcBox, start, span);
        p.drawPath(arc);
    }
}

QPainterPath ForceCurve(const QRectF &box, double level) {
    // level 0 keeps the plateau on the bottom edge and 1 puts it on the top edge.
    const double top = box.bottom() - level * box.height();
    QPainterPath curve;
    curve.moveTo(box.left(), box.bottom());
    // Both control points at 30% of the width give a rise that flattens into the plateau at 60% of
    // the width; a straight line then carries it to the right edge.
    curve.cubicTo(box.left() + 0.3 * box.width(), box.bottom(), box.left() + 0.3 * box.width(), top,
                  box.left() + 0.6 * box.width(), top);
    curve.lineTo(box.right(), top);
    return curve;
}

} // namespace Art
