// Pictures of the report header: company logo, order line and customer/vehicle block.
#include "artkit.h"
#include "pictures.h"

#include <cmath>

namespace Art {

// Draws the disc in a square as tall as the box on the left, then the word "KOVA" shrunk if needed
// to fit the rest of the width, then a lane with dashes under the word and as long as it.
void DrawLogo(QPainter &p, const QRectF &box) {
    // Brake-disc mark on the left, the wordmark to its right over a lane strip.
    const double r = box.height() / 2;
    // The radius leaves 0.04 cm inside the half height for the disc's 0.06 cm outline.
    DrawBrakeDisc(p, QPointF(box.left() + r, box.center().y()), r - 0.04, 0.06);

    const double left = box.left() + 2 * r + 0.2;
    const double cap = 0.62, gap = 0.1;
    const double textWidth = WordWidth(QStringLiteral("KOVA"), cap, gap);
    // Shrinks but never enlarges the word. For the 3.3 × 1.3 logo box: r 0.65, left 1.55, room
    // 3.35 − 1.55 − 0.08 = 1.72, KOVA width 3.0 × 0.62 + 0.3 = 2.16, so scale ≈ 0.796.
    const double scale = std::min(1.0, (box.right() - left - 0.08) / textWidth);
    const double top = box.top() + 0.16;
    // The pen width scales with the letters so that the stroke weight stays in proportion.
    p.setPen(Stroke(Palette::Accent, 0.13 * scale));
    p.setBrush(Qt::NoBrush);
    p.drawPath(
        WordPath(QStringLiteral("KOVA"), QPointF(left + 0.06, top), cap * scale, gap * scale));

    // The lane: a grey band with the centre dashes of a test track.
    const double laneY = top + cap * scale + 0.3;
    // textWidth × scale equals WordWidth at the scaled cap and gap, because every term is linear.
    // So the lane ends under the last letter, at about 3.33 with the numbers above, where laneY ≈
    // 0.21 + 0.494 + 0.3 ≈ 1.004.
    const double laneRight = left + 0.06 + textWidth * scale;
    p.setPen(Stroke(Palette::Mid, 0.05));
    // Two grey rails 0.09 cm above and below the lane centre.
    p.drawLine(QPointF(left, laneY - 0.09), QPointF(laneRight, laneY - 0.09));
    p.drawLine(QPointF(left, laneY + 0.09), QPointF(laneRight, laneY + 0.09));
    p.setPen(Stroke(Palette::Accent, 0.05));
    // Dashes are 0.18 cm long at a pitch of 0.36 cm, and none passes laneRight: from 1.63 to 3.33
    // there are five dashes, the last one starting at 3.07.
    for (double x = left + 0.08; x + 0.18 <= laneRight; x += 0.36)
        p.drawLine(QPointF(x, laneY), QPointF(x + 0.18, laneY));
}

void DrawOrder(QPainter &p, const QRectF &box) {
    const double line = 0.05;
    // The board starts 0.07 cm down, so the 0.14 cm clip, which starts at box.top, sticks out
    // above it by half its height.
    const QRectF board = box.adjusted(0.02, 0.07, -0.02, 0);
    p.setPen(Stroke(Palette::Ink, line));
    p.setBrush(Palette::Paper);
    p.drawRoundedRect(board, 0.06, 0.06);
    // The clip at the top edge.
    const double clipW = board.width() * 0.5;
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Accent);
    p.drawRoundedRect(QRectF(board.center().x() - clipW / 2, box.top(), clipW, 0.14), 0.04, 0.04);
    // Written lines.
    p.setPen(Stroke(Palette::Mid, 0.04));
    const double x0 = board.left() + 0.1, x1 = board.right() - 0.1;
    for (int i = 0; i < 3; ++i) {
        const double y = board.top() + 0.2 + i * 0.13;
        p.drawLine(QPointF(x0, y), QPointF(i == 2 ? (x0 + x1) / 2 : x1, y));
    }
}

void DrawClock(QPainter &p, const QRectF &box) {
    const QPointF c = box.center();
    // The face keeps 0.02 cm inside half the smaller side.
    const double r = std::min(box.width(), box.height()) / 2 - 0.02;
    p.setPen(Stroke(Palette::Ink, 0.05));
    p.setBrush(Palette::Paper);
    p.drawEllipse(c, r, r);
    p.setPen(Stroke(Palette::Mid, 0.035));
    // Four ticks at 0°, 90°, 180° and 270°, from 72% to 86% of the radius.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        p.drawLine(QPointF(c.x() + 0.72 * r * std::cos(a), c.y() + 0.72 * r * std::sin(a)),
                   QPointF(c.x() + 0.86 * r * std::cos(a), c.y() + 0.86 * r * std::sin(a)));
    }
    // Three o'clock: a long hand up, a short one to the right.
    p.setPen(Stroke(Palette::Accent, 0.05));
    p.drawLine(c, QPointF(c.x(), c.y() - 0.62 * r));
    p.drawLine(c, QPointF(c.x() + 0.45 * r, c.y()));
}

void DrawCalendar(QPainter &p, const QRectF &box) {
    // The sheet is inset more at the top (0.06) so that the binding rings can rise above it from
    // box.top.
    const QRectF sheet = box.adjusted(0.02, 0.06, -0.02, -0.02);
    const double band = sheet.height() * 0.3;
    p.setPen(Stroke(Palette::Ink, 0.05));
    p.setBrush(Palette::Paper);
    p.drawRoundedRect(sheet, 0.05, 0.05);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Accent);
    p.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), band));
    // Rings of the binding.
    p.setPen(Stroke(Palette::Ink, 0.045));
    for (double f : {0.3, 0.7}) {
        const double x = sheet.left() + f * sheet.width();
        // Rings at 30% and 70% of the sheet width reach from the box top down to 45% of the accent
        // band.
        p.drawLine(QPointF(x, box.top()), QPointF(x, sheet.top() + band * 0.45));
    }
    // Days: a grid of grey dots, one of them in the accent colour.
    p.setPen(Qt::NoPen);
    const double d = 0.035;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(row == 1 && col == 1 ? Palette::Accent : Palette::Mid);
            const double x = sheet.left() + (col + 1) * sheet.width() / 4;
            // Columns sit at quarters of the sheet width and rows at thirds of the area under the
            // band; the middle dot of the lower row is the accent one.
            const double y = sheet.top() + band + (row + 1) * (sheet.height() - band) / 3;
            p.drawEllipse(QPointF(x, y), d, d);
        }
}

void DrawCustomer(QPainter &p, const QRectF &box) {
    const double cx = box.center().x();
    // Every proportion uses the smaller side s, so the figure keeps its shape in a box that is not
    // square; the head radius is 0.19 s.
    const double s = std::min(box.width(), box.height());
    const double headR = 0.19 * s;
    const QPointF head(cx, box.top() + 0.05 * s + headR);
    // Shoulders: a rounded trapezoid under the head.
    QPainterPath body;
    // The shoulders start 0.06 s under the head; the sides rise straight to 0.22 s below bodyTop,
    // and two cubics meet at the centre top.
    const double bodyTop = head.y() + headR + 0.06 * s, bodyBottom = box.bottom() - 0.03 * s;
    const double halfW = 0.4 * s;
    body.moveTo(cx - halfW, bodyBottom);
    body.lineTo(cx - halfW, bodyTop + 0.22 * s);
    body.cubicTo(cx - halfW, bodyTop, cx - 0.18 * s, bodyTop, cx, bodyTop);
    body.cubicTo(cx + 0.18 * s, bodyTop, cx + halfW, bodyTop, cx + halfW, bodyTop + 0.22 * s);
    body.lineTo(cx + halfW, bodyBottom);
    body.closeSubpath();
    p.setPen(Stroke(Palette::Accent, 0.07));
    p.setBrush(Palette::AccentTint);
    p.drawPath(body);
    p.drawEllipse(head, headR, headR);
}

void DrawVehicle(QPainter &p, const QRectF &outer) {
    // A saloon from the side, facing left; its outline stays inside the box.
    const QRectF box = outer.adjusted(0.035, 0.035, -0.035, -0.035);
    const double w = box.width(), h = box.height();
    // The sill is 1.1 wheel radii above the ground, so the top of each wheel rises 0.9 radii into
    // the body.
    const double wheelR = 0.16 * w;
    const double groundY = box.bottom();
    const double sillY = groundY - wheelR * 1.1;
    const double beltY = box.top() + 0.52 * h;
    const double roofY = box.top() + 0.12 * h;
    const double x0 = box.left(), x1 = box.right();
    QPainterPath shell;
    shell.moveTo(x0 + 0.04 * w, sillY);
    shell.lineTo(x0, beltY + 0.12 * h);
    shell.quadTo(x0, beltY, x0 + 0.1 * w, beltY);
    shell.lineTo(x0 + 0.26 * w, beltY - 0.02 * h);
    shell.lineTo(x0 + 0.38 * w, roofY);
    shell.lineTo(x0 + 0.7 * w, roofY);
    shell.lineTo(x0 + 0.84 * w, beltY - 0.02 * h);
    shell.quadTo(x1, beltY, x1, beltY + 0.14 * h);
    shell.lineTo(x1 - 0.02 * w, sillY);
    shell.closeSubpath();
    p.setPen(Stroke(Palette::Accent, 0.07));
    p.setBrush(Palette::AccentTint);
    p.drawPath(shell);
    // Side windows.
    QPainterPath windows;
    windows.moveTo(x0 + 0.3 * w, beltY - 0.05 * h);
    windows.lineTo(x0 + 0.4 * w, roofY + 0.08 * h);
    windows.lineTo(x0 + 0.68 * w, roofY + 0.08 * h);
    windows.lineTo(x0 + 0.79 * w, beltY - 0.05 * h);
    windows.closeSubpath();
    // A second, open subpath draws a vertical divider at 54% of the width between the two windows.
    windows.moveTo(x0 + 0.54 * w, roofY + 0.08 * h);
    windows.lineTo(x0 + 0.54 * w, beltY - 0.05 * h);
    p.setPen(Stroke(Palette::Accent, 0.045));
    p.setBrush(Palette::Paper);
    p.drawPath(windows);
    // Wheels standing on the ground line.
    for (double fx : {0.23, 0.77}) {
        const QPointF c(x0 + fx * w, groundY - wheelR);
        p.setPen(Stroke(Palette::Ink, 0.05));
        p.setBrush(Palette::Ink);
        // The tyre radius is reduced by half of its 0.05 pen, so its outline just reaches the
        // ground line; the light hub is 45% of the radius.
        p.drawEllipse(c, wheelR - 0.025, wheelR - 0.025);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::Light);
        p.drawEllipse(c, wheelR * 0.45, wheelR * 0.45);
    }
}

void DrawInspectionSeal(QPainter &p, const QRectF &box) {
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2;
    // Scalloped rim of the seal.
    QPainterPath rim;
    const int points = 24;
    // 24 points give 48 steps of 7.5°, alternating full and 90% radius; i = 48 is even and at
    // 360°, so the last point repeats the first and closes the rim.
    for (int i = 0; i <= points * 2; ++i) {
        const double a = i * M_PI / points;
        const double rr = (i % 2 ? 0.9 : 1.0) * (r - 0.03);
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            rim.moveTo(pt);
        else
            rim.lineTo(pt);
    }
    p.setPen(Stroke(Palette::Accent, 0.05));
    p.setBrush(Palette::AccentTint);
    p.drawPath(rim);
    p.setPen(Stroke(Palette::Accent, 0.04));
    p.setBrush(Palette::Paper);
    p.drawEllipse(c, r * 0.68, r * 0.68);
    p.setPen(Stroke(Palette::Mid, 0.025));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.6, r * 0.6);
    // The check mark.
    QPainterPath tick;
    tick.moveTo(c.x() - 0.3 * r, c.y() + 0.02 * r);
    tick.lineTo(c.x() - 0.08 * r, c.y() + 0.24 * r);
    tick.lineTo(c.x() + 0.32 * r, c.y() - 0.24 * r);
    // The tick's pen grows with the seal: r 0.55 (the 1.1 cm box) gives 0.12 × 0.55 + 0.03 =
    // 0.096.
    p.setPen(Stroke(Palette::Accent, 0.12 * r + 0.03));
    p.drawPath(tick);
}

} // namespace Art
