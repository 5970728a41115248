#include "canvas/textfit.h"

#include <algorithm>
#include <cstdint>

namespace {

int WidthIn(ReportCanvas &canvas, const CanvasFont &font, const QString &text) {
    canvas.setFont(font);
    return canvas.textWidth(text);
}

// The widest stretch below the font's own, down to MinTextStretch, at which the text fits; 0
// when none does.
int FittingStretch(ReportCanvas &canvas, CanvasFont font, const QString &text, int width,
                   int room) {
    const int widest = font.stretch - 1;
    if (widest < MinTextStretch || room <= 0)
        return 0;
    // Widths shrink in proportion to the stretch: start just above the proportional guess (the
    // rounding of glyph advances may let it fit) and narrow until the text fits.
    const int guess = int(int64_t(font.stretch) * room / width) + 1;
    for (int stretch = std::clamp(guess, MinTextStretch, widest); stretch >= MinTextStretch;
         --stretch) {
        font.stretch = stretch;
        if (WidthIn(canvas, font, text) <= room)
            return stretch;
    }
    return 0;
}

} // namespace

CanvasFont FittingFont(ReportCanvas &canvas, const QString &text, int room, int minPoints) {
    const CanvasFont font = canvas.font();
    const int width = canvas.textWidth(text);
    if (width <= room || text.isEmpty())
        return font;
    CanvasFont fitted = font;
    if (const int stretch = FittingStretch(canvas, font, text, width, room)) {
        fitted.stretch = stretch;
    } else {
        fitted.stretch = std::min(font.stretch, MinTextStretch);
        fitted.pointSize = std::min(font.pointSize, minPoints);
        for (int points = font.pointSize - 1; points > minPoints; --points) {
            CanvasFont smaller = fitted;
            smaller.pointSize = points;
            if (WidthIn(canvas, smaller, text) <= room) {
                fitted = smaller;
                break;
            }
        }
    }
    canvas.setFont(font);
    return fitted;
}

namespace {

// More characters than the widest room of a page holds at the smallest size: a longer text is
// cut to this before it is measured, so that a text of a megabyte costs no more than a line.
constexpr qsizetype MaxMeasuredChars = 1024;

const QString Ellipsis = QStringLiteral("…");

} // namespace

FittedText FitText(ReportCanvas &canvas, const QString &text, int room, int minPoints) {
    const bool tooLong = text.size() > MaxMeasuredChars;
    const QString measured = tooLong ? text.left(MaxMeasuredChars) : text;
    const CanvasFont font = canvas.font();
    FittedText fitted{measured, FittingFont(canvas, measured, room, minPoints)};
    if (fitted.font.stretch != font.stretch || fitted.font.pointSize != font.pointSize)
        fitted.fit = TextFit::Condensed;
    canvas.setFont(fitted.font);
    if (tooLong || canvas.textWidth(measured) > room) {
        fitted.fit = TextFit::Cut;
        // The longest beginning that ends within the room with the ellipsis behind it.
        qsizetype fits = 0;
        qsizetype over = measured.size() + 1;
        while (over - fits > 1) {
            const qsizetype middle = (fits + over) / 2;
            if (canvas.textWidth(measured.left(middle) + Ellipsis) <= room)
                fits = middle;
            else
                over = middle;
        }
        if (fits > 0 && measured[fits - 1].isHighSurrogate())
            --fits;
        fitted.text = measured.left(fits) + Ellipsis;
    }
    canvas.setFont(font);
    return fitted;
}
