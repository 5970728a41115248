// The drawing surface of reports and charts: a small interface with a QPainter implementation
// (printer, PDF, preview, image) and a recording one that tests read back.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

// Colours as the reports name them: 24-bit values with red in the low byte.
using TColor = uint32_t;
namespace Colours {
constexpr TColor Black = 0;
constexpr TColor Red = 255;
constexpr TColor Green = 32768;
constexpr TColor Yellow = 65535;
constexpr TColor Blue = 16711680;
constexpr TColor Fuchsia = 16711935;
constexpr TColor Navy = 8388608;
constexpr TColor White = 0xFFFFFF;
} // namespace Colours

enum class PenStyle { Solid, Dash, Dot };

struct CanvasFont {
    QString face = QStringLiteral("Arial");
    int pointSize = 9; // points of the surface: 9 pt on paper whatever the resolution
    bool bold = false;
    TColor colour = Colours::Black;
    int charset = 0; // 204 selects Cyrillic
    // Width of the glyphs in per cent of their design. Below 100 the text is condensed: the same
    // face and height, narrowed, for a text that would overrun its room on the page.
    int stretch = 100;
};

// All coordinates are device pixels of the surface. Texts are placed by their top-left corner.
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    virtual void setFont(const CanvasFont &font) = 0;
    virtual CanvasFont font() const = 0;
    virtual void setPen(TColor colour, int width, PenStyle style) = 0;
    virtual TColor penColour() const = 0;
    virtual int penWidth() const = 0;
    virtual PenStyle penStyle() const = 0;
    virtual void setBrush(TColor colour) = 0;

    // Draws the text with its top-left corner at (x, y) in the current font and colour.
    virtual void textOut(int x, int y, const QString &text) = 0;
    virtual int textWidth(const QString &text) = 0;
    virtual int textHeight(const QString &text) = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0; // with the current pen; the pen position moves
    // Rectangle from (left, top) to (right, bottom), right and bottom excluded: framed with the
    // current pen and filled with the current brush.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    // Fills the same area with a colour, without a frame; the brush is left as it was.
    virtual void fillRect(int left, int top, int right, int bottom, TColor colour) = 0;
    // Draws the image unscaled, its top-left pixel at (x, y).
    virtual void drawImage(int x, int y, const QImage &image) = 0;
    // Draws the picture over the target rectangle. Here it is resampled (smoothly) to the
    // target's size and drawn unscaled; a surface that scales at display time (PDF) keeps the
    // picture's own pixels, unaltered, so that it stays as sharp as its source at any zoom.
    virtual void drawPicture(const QRect &target, const QImage &picture);

    // Everything drawn from now on lands scaled by factor about the device point origin; at 1 it
    // lands where it is drawn. Coordinates and measures stay those of the unscaled page, so a
    // page that needs more room than the surface has is drawn smaller as a whole.
    virtual void setPageScale(double factor, QPoint origin) = 0;
    // The resolution in pixels per inch at which fonts are sized and texts measured.
    virtual int fontDpi() const = 0;
};

// The RGB colour of a report colour (red in the low byte).
inline QRgb ToRgb(TColor colour) {
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}
