// The report canvas on a QPainter: printer, PDF writer, preview widget or image.
#pragma once

#include "reports/canvas.h"

#include <QFont>
#include <QPoint>

class QPainter;

// The Qt font of a report font on a surface of dpiY pixels per inch. The size goes into pixels
// as the printer driver sizes it (points x dpi / 72, rounded), so that the recording canvas and
// the painter measure the same text identically.
QFont ToQFont(const CanvasFont &font, int dpiY);

// Draws on the painter's device in device pixels. The painter must be active; fonts are sized for
// the device's logical resolution (set an image's dots-per-metre to the printer's dpi so that 9 pt
// prints as 9 pt).
class PainterCanvas : public ReportCanvas {
public:
    explicit PainterCanvas(QPainter &painter);

    void setFont(const CanvasFont &font) override;
    CanvasFont font() const override { return m_font; }
    void setPen(TColor colour, int width, PenStyle style) override;
    TColor penColour() const override { return m_penColour; }
    void setBrush(TColor colour) override { m_brush = colour; }

    void textOut(int x, int y, const QString &text) override;
    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;

    void moveTo(int x, int y) override { m_position = QPoint(x, y); }
    void lineTo(int x, int y) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom, TColor colour) override;
    void drawImage(int x, int y, const QImage &image) override;

private:
    QPainter &m_painter;
    int m_dpiY;
    CanvasFont m_font;
    QFont m_qfont;
    TColor m_penColour = Colours::Black;
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    TColor m_brush = Colours::White;
    QPoint m_position;
};
