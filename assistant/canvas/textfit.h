// Texts that would overrun their room on the page are drawn condensed: the same face narrowed,
// and only when that is not enough, smaller.
#pragma once

#include "canvas/canvas.h"

// The narrowest a condensed text is drawn, in per cent of its width; narrower glyphs stop being
// easy to read, so below it the text gets smaller instead.
constexpr int MinTextStretch = 70;
// The smallest size in points a text is printed at: 6 pt, the fine print of forms, still read
// without effort on paper. Smaller than that a text is no longer read; it is cut instead (FitText).
constexpr int MinTextPoints = 6;

// The font in which text fits into room pixels, starting from the canvas's current font:
// - the font itself when the text fits (so every text that fits is drawn exactly as before);
// - else the same font at the widest stretch from 99 down to MinTextStretch per cent at which it
//   fits;
// - else at MinTextStretch in the largest smaller size down to minPoints at which it fits, or
//   minPoints.
// minPoints is the surface's size that stands for MinTextPoints on paper (ReportPage::MinPoints);
// a font already smaller keeps its size. The canvas's font is left as it was.
CanvasFont FittingFont(ReportCanvas &canvas, const QString &text, int room,
                       int minPoints = MinTextPoints);

// How a text is drawn into its room.
enum class TextFit {
    Full,      // whole, in its own font
    Condensed, // whole, narrower (and smaller, down to the smallest readable size)
    Cut,       // too long to be read even at the smallest size: its beginning and "…"
};

// A text as it is drawn into its room: the text, cut when need be, its font, and which of the
// three it is.
struct FittedText {
    QString text;
    CanvasFont font;
    TextFit fit = TextFit::Full;
};

// The text drawn into room pixels as the report's texts are: in FittingFont when it fits there
// (every text that fits is drawn exactly as before). A text that does not fit even at
// MinTextStretch and minPoints cannot be made readable: it is cut at that font, with "…" at its
// end, so that it ends within the room and the page keeps its size. A text longer than any line
// of a page can hold is cut before it is measured.
FittedText FitText(ReportCanvas &canvas, const QString &text, int room,
                   int minPoints = MinTextPoints);
