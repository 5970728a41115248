// Drawing vocabulary of the report pictures: the palette, round-capped pens, a small stroke
// alphabet for the lettering, and the motifs that several pictures share. Every length is in
// centimetres; the painter is already scaled so that one unit is one centimetre of paper.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace Art {

// One accent colour and greys; reports are printed on white paper.
namespace Palette {
const QColor Accent(0x1F, 0x4E, 0x99);     // deep blue: what a picture is about
const QColor AccentTint(0xD9, 0xE4, 0xF4); // pale fill behind accent shapes
const QColor Ink(0x3A, 0x3A, 0x3A);        // outlines
const QColor Mid(0x8C, 0x8C, 0x8C);        // secondary lines
const QColor Light(0xE3, 0xE3, 0xE3);      // pale grey fills
const QColor Paper(0xFF, 0xFF, 0xFF);
} // namespace Palette

// A solid pen with round caps and joins.
QPen Stroke(const QColor &colour, double width);

// The outline of a word in the stroke alphabet (K, O, V, A, B, S, P), to be drawn with a pen:
// capital letters of height cap with their top-left corner at topLeft, gap between letters.
// Letters outside the alphabet leave a blank of letter width.
QPainterPath WordPath(const QString &word, QPointF topLeft, double cap, double gap);
// Width of WordPath for the same arguments, without the pen.
double WordWidth(const QString &word, double cap, double gap);

// A word of the stroke alphabet centred on centre (moved right by dx), in the current pen.
void DrawCentredWord(QPainter &p, const QString &word, QPointF centre, double cap, double gap,
                     double dx = 0);

// The two brake arcs of a warning symbol: on the circle of radius around centre, one on the left
// and one on the right, each span degrees long and centred on the horizontal, in the current pen.
void DrawSideArcs(QPainter &p, QPointF centre, double radius, double span);

// A vehicle seen from above with its front to the left, inside box (wheels included). The
// highlighted axles get accent wheels and an accent axle; the others stay grey.
void DrawCarTopView(QPainter &p, const QRectF &box, bool frontHighlighted, bool rearHighlighted,
                    double line);

// A ventilated brake disc with hub, wheel bolts and a caliper over its upper right edge.
void DrawBrakeDisc(QPainter &p, QPointF centre, double radius, double line);

// Chart axes: a vertical and a horizontal line meeting at the lower left of box.
void DrawChartAxes(QPainter &p, const QRectF &box, double line);

// A rising brake-force curve that levels off, from the lower left of box to its right edge;
// level is the plateau as a fraction of the box height.
QPainterPath ForceCurve(const QRectF &box, double level);

} // namespace Art
