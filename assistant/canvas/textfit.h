// Texts that would overrun their room on the page are drawn condensed: the same face narrowed,
// and only when that is not enough, smaller.
#pragma once

#include "canvas/canvas.h"

// The narrowest a condensed text is drawn, in per cent of its width; narrower glyphs stop being
// easy to read, so below it the text gets smaller instead.
constexpr int MinTextStretch = 70;
// The smallest size in points a text is reduced to; a text that does not fit even then is drawn
// at this size and overruns.
constexpr int MinTextPoints = 5;

// The font in which text fits into room pixels, starting from the canvas's current font:
// - the font itself when the text fits (so every text that fits is drawn exactly as before);
// - else the same font at the widest stretch from 99 down to MinTextStretch per cent at which it
//   fits;
// - else at MinTextStretch in the largest smaller size down to MinTextPoints at which it fits,
//   or the smallest.
// The canvas's font is left as it was.
CanvasFont FittingFont(ReportCanvas &canvas, const QString &text, int room);

// A text as it is drawn into its room: the text, cut when need be, and its font.
struct FittedText {
    QString text;
    CanvasFont font;
};

// The text drawn into room pixels as the report's texts are: in FittingFont when it fits there
// (every text that fits is drawn exactly as before). A text that does not fit even at
// MinTextStretch and MinTextPoints cannot be made readable: it is cut at that font, with "…" at
// its end, so that it ends within the room and the page keeps its size. A text longer than any
// line of a page can hold is cut before it is measured.
FittedText FitText(ReportCanvas &canvas, const QString &text, int room);
