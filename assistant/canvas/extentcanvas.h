// A report canvas that draws nothing and keeps the area everything drawn on it covers, so that a
// report can be measured before it is drawn.
#pragma once

#include "canvas/statefulcanvas.h"

#include <QRect>

class ExtentCanvas : public StatefulCanvas {
public:
    // dpi: the resolution of the surface being measured for, so that texts measure as there.
    explicit ExtentCanvas(int dpi);

    void textOut(int x, int y, const QString &text) override;
    void lineTo(int x, int y) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom, TColor colour) override;
    void drawImage(int x, int y, const QImage &image) override;
    // Covers the target; the picture is not resampled.
    void drawPicture(const QRect &target, const QImage &picture) override;

    // The union of every text cell, line (with its pen width), rectangle and picture drawn, in
    // the canvas's pixels; empty when nothing was drawn.
    QRect extent() const { return m_extent; }

private:
    void cover(const QRect &area);

    QRect m_extent;
};
