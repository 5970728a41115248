// The drawing state that every report canvas keeps as a printer canvas does: the font and the Qt
// font that measures it at the surface's resolution, the pen, the brush and the pen position.
#pragma once

#include "canvas/canvas.h"

#include <QFont>
#include <QPoint>

// The Qt font of a report font on a surface of dpiY pixels per inch. The size goes into pixels
// as the printer driver sizes it (points x dpi / 72, rounded), so that the recording canvas and
// the painter measure the same text identically. A condensed font keeps its face and height; Qt
// narrows the glyphs (on images, in PDF and on printers alike) and measures them narrowed.
QFont ToQFont(const CanvasFont &font, int dpiY);

// Keeps the state and measures texts; the drawing itself is left to the concrete canvas.
class StatefulCanvas : public ReportCanvas {
public:
    explicit StatefulCanvas(int dpiY);

    void setFont(const CanvasFont &font) override;
    CanvasFont font() const override { return m_font; }
    void setPen(TColor colour, int width, PenStyle style) override;
    TColor penColour() const override { return m_penColour; }
    int penWidth() const override { return m_penWidth; }
    PenStyle penStyle() const override { return m_penStyle; }
    void setBrush(TColor colour) override { m_brush = colour; }

    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;

    void moveTo(int x, int y) override { m_position = QPoint(x, y); }

    void setPageScale(double factor, QPoint origin) override;
    int fontDpi() const override { return m_dpiY; }
    double pageScale() const { return m_pageScale; }
    QPoint pageOrigin() const { return m_pageOrigin; }

protected:
    int m_dpiY;
    CanvasFont m_font;
    QFont m_qfont;
    TColor m_penColour = Colours::Black;
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    TColor m_brush = Colours::White;
    QPoint m_position;
    double m_pageScale = 1.0;
    QPoint m_pageOrigin;
};
