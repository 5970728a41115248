// The report canvas on a QPainter: printer, PDF writer, preview widget or image.
#pragma once

#include "canvas/statefulcanvas.h"

#include <QTransform>

class QPainter;

// Draws on the painter's device in device pixels. The painter must be active; fonts are sized for
// the device's logical resolution (set an image's dots-per-metre to the printer's dpi so that 9 pt
// prints as 9 pt).
class PainterCanvas : public StatefulCanvas {
public:
    explicit PainterCanvas(QPainter &painter);

    void textOut(int x, int y, const QString &text) override;
    void lineTo(int x, int y) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom, TColor colour) override;
    void drawImage(int x, int y, const QImage &image) override;
    // On a PDF the picture keeps its own pixels, stored losslessly and scaled into the target
    // where it is shown.
    void drawPicture(const QRect &target, const QImage &picture) override;
    void setPageScale(double factor, QPoint origin) override;

private:
    QPainter &m_painter;
    QTransform m_deviceTransform; // the painter's own transform when the canvas was made
};
