// The painter canvas on a real image: frames and fills as reports expect them, colours with red in
// the low byte, pen widths and styles in pixels, fonts in points of the surface. The recording
// canvas measures texts exactly as the painter draws them, condensed texts too; a page scale
// draws everything smaller; the extent canvas measures what a report covers.
#include "canvas/extentcanvas.h"
#include "canvas/paintercanvas.h"
#include "canvas/recordingcanvas.h"
#include "canvas/reportpage.h"
#include "canvas/textfit.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Dots per metre set the surface's resolution, and point sizes are converted to pixels through it.
// 96 dpi gives 96 / 0.0254 = 3779.5, stored as 3780.
QImage WhitePage(int width, int height, int dpi) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// Only pure white counts, so grey edge pixels from anti-aliasing count as ink.
bool IsWhite(QRgb pixel) {
    return pixel == qRgb(255, 255, 255);
}

// Rows of column x that are not white.
int InkRowsInColumn(const QImage &image, int x) {
    // The number of inked rows in one column is the thickness of a horizontal line crossing that
    // column.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += !IsWhite(image.pixel(x, y));
    return rows;
}

// Bounding box of everything not white.
QRect InkBox(const QImage &image) {
    // The box starts as a null QRect, and joining a null rectangle with a pixel gives that pixel.
    // An all-white image therefore returns a null box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsWhite(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(PainterCanvas, RectangleFramesWithThePenAndFillsWithTheBrushRightAndBottomExcluded) {
    QImage image = WhitePage(40, 40, 96);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        canvas.setPen(Colours::Red, 1, PenStyle::Solid);
        canvas.setBrush(Colours::Blue);
        canvas.rectangle(10, 10, 20, 15);
    }
    struct Case {
        int x, y;
        QRgb expected;
    };
    // rectangle(10, 10, 20, 15) frames columns 10 to 19 and rows 10 to 14, so column 20 and row 15
    // stay white.
    const Case cases[] = {
        {10, 10, qRgb(255, 0, 0)},     {19, 14, qRgb(255, 0, 0)},     // frame corners
        {15, 12, qRgb(0, 0, 255)},                                    // inside: the brush, blue
        {20, 12, qRgb(255, 255, 255)}, {15, 15, qRgb(255, 255, 255)}, // right, bottom excluded
        {9, 9, qRgb(255, 255, 255)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(PainterCanvas, FillRectPaintsWithoutFrameAndKeepsTheBrush) {
    QImage image = WhitePage(30, 30, 96);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        canvas.setPen(Colours::Red, 1, PenStyle::Solid);
        canvas.setBrush(Colours::White);
        canvas.fillRect(5, 5, 10, 10, Colours::Yellow);
        // The pixel checked at (22, 22) lies inside this rectangle's red frame, and it being white
        // shows the brush set before fillRect was still in force.
        canvas.rectangle(20, 20, 25, 25); // still filled white: the brush was kept
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 255, 0));
    // (10, 10) is white because fillRect also leaves out the right and bottom edges: columns and
    // rows 5 to 9 are filled.
    EXPECT_TRUE(IsWhite(image.pixel(10, 10)));
    EXPECT_TRUE(IsWhite(image.pixel(22, 22)));
}

TEST(PainterCanvas, LinesTakeThePenWidthInPixelsAndItsStyle) {
    struct Case {
        int width;
        PenStyle style;
        int thickness;
        bool gaps;
    };
    const Case cases[] = {
        {1, PenStyle::Solid, 1, false}, {3, PenStyle::Solid, 3, false},
        {2, PenStyle::Solid, 2, false}, {1, PenStyle::Dash, 1, true},
        {1, PenStyle::Dot, 1, true},
    };
    for (const Case &c : cases) {
        // The page is 600 dpi, yet widths of 1 to 3 must cover 1 to 3 rows, so pen widths are
        // pixels and not points.
        QImage image = WhitePage(200, 20, 600);
        {
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            canvas.setPen(Colours::Black, c.width, c.style);
            canvas.moveTo(0, 10);
            canvas.lineTo(200, 10);
        }
        EXPECT_EQ(InkRowsInColumn(image, 2), c.thickness) << c.width;
        int inked = 0;
        for (int x = 0; x < 200; ++x)
            inked += !IsWhite(image.pixel(x, 10));
        // A solid line inks at least 190 of the 200 pixels and dashed or dotted ones fewer, while
        // more than 60 inked pixels proves a line was drawn at all.
        EXPECT_EQ(inked < 190, c.gaps) << "style " << int(c.style) << " inked " << inked;
        EXPECT_GT(inked, 60);
    }
}

TEST(PainterCanvas, FontSizesArePointsOfTheSurfaceAndTextHangsFromItsTopLeft) {
    // A capital H of 9 pt: its height is the face's cap height (about 0.7 em), the em being
    // 9 / 72 inch at the surface's resolution.
    for (int dpi : {96, 300, 600}) {
        QImage image = WhitePage(400, 200, dpi);
        const int x = 30, y = 40;
        {
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            CanvasFont font;
            font.pointSize = 9;
            canvas.setFont(font);
            canvas.textOut(x, y, QStringLiteral("H"));
        }
        const QRect ink = InkBox(image);
        // At 96 dpi the em is 12 px and the cap height about 8.4 ± 2 px. At 600 dpi it is 75 px,
        // with 52.5 ± 7 px.
        const double em = 9.0 * dpi / 72.0;
        // Ink starting at or below y shows that the text hangs from its top-left corner and does
        // not sit on a baseline at y.
        EXPECT_GE(ink.top(), y) << dpi;
        EXPECT_GE(ink.left(), x) << dpi;
        EXPECT_NEAR(ink.height(), 0.7 * em, 0.08 * em + 1) << dpi;
        EXPECT_LT(ink.bottom(), y + em * 1.2) << dpi;
    }
}

TEST(PainterCanvas, TextTakesTheFontColourOverTheBrush) {
    QImage image = WhitePage(300, 100, 300);
    int width = 0, height = 0;
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        CanvasFont font;
        font.pointSize = 12;
        font.bold = true;
        font.colour = Colours::Green;
        canvas.setFont(font);
        canvas.setBrush(Colours::Yellow);
        canvas.textOut(10, 10, QStringLiteral("OK"));
        width = canvas.textWidth(QStringLiteral("OK"));
        height = canvas.textHeight(QStringLiteral("OK"));
    }
    bool green = false;
    for (int y = 10; y < 10 + height; ++y)
        for (int x = 10; x < 10 + width; ++x)
            green |= image.pixel(x, y) == qRgb(0, 128, 0);
    EXPECT_TRUE(green);
    // The brush fills the text's cell behind the glyphs, so the cell's corner is yellow while the
    // glyphs take the font colour.
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 0)); // the cell's corner shows the brush
    // The cell ends at textWidth, so the first column after it stays white.
    EXPECT_TRUE(IsWhite(image.pixel(10 + width, 10)));
}

TEST(RecordingCanvas, MeasuresTextsAsThePainterDrawsThem) {
    for (int dpi : {96, 600}) {
        QImage image = WhitePage(10, 10, dpi);
        QPainter painter(&image);
        PainterCanvas painted(painter);
        // A recording canvas knows only the resolution. Equal widths and heights at 96 and 600 dpi
        // mean layouts measured on it match the painted page.
        RecordingCanvas recorded(dpi);
        for (bool bold : {false, true}) {
            CanvasFont font;
            font.pointSize = 7;
            font.bold = bold;
            painted.setFont(font);
            recorded.setFont(font);
            for (const char *text : {"Betriebsbremse", " >=  50%", "WVWZZZAUZFW123456"}) {
                const QString t = QString::fromUtf8(text);
                EXPECT_EQ(recorded.textWidth(t), painted.textWidth(t)) << text << dpi;
                EXPECT_EQ(recorded.textHeight(t), painted.textHeight(t)) << text << dpi;
            }
        }
    }
}

TEST(RecordingCanvas, RecordsEveryCallInOrderWithItsPenBrushAndFont) {
    RecordingCanvas canvas(600);
    CanvasFont font;
    font.pointSize = 10;
    font.colour = Colours::Red;
    canvas.setFont(font);
    canvas.textOut(5, 6, QStringLiteral("Hinweis"));
    canvas.setPen(Colours::Blue, 3, PenStyle::Dash);
    canvas.moveTo(1, 2);
    canvas.lineTo(30, 2);
    canvas.setBrush(Colours::Yellow);
    canvas.rectangle(0, 0, 10, 10);
    QImage picture(7, 5, QImage::Format_RGB32);
    // The picture is named through its "file" text key, and findImage looks it up by that name.
    picture.setText(QStringLiteral("file"), QStringLiteral("ABS.bmp"));
    canvas.drawImage(3, 4, picture);

    const RecordedText *text = canvas.findText(QStringLiteral("Hinweis"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QPoint(text->x, text->y), QPoint(5, 6));
    EXPECT_EQ(text->font.colour, Colours::Red);
    EXPECT_EQ(text->width, canvas.textWidth(QStringLiteral("Hinweis")));
    ASSERT_EQ(canvas.lines().size(), 1u);
    const RecordedLine &line = canvas.lines()[0];
    EXPECT_EQ(QRect(QPoint(line.x1, line.y1), QPoint(line.x2, line.y2)),
              QRect(QPoint(1, 2), QPoint(30, 2)));
    EXPECT_EQ(line.width, 3);
    EXPECT_EQ(line.style, PenStyle::Dash);
    EXPECT_EQ(line.colour, Colours::Blue);
    ASSERT_EQ(canvas.rects().size(), 1u);
    EXPECT_EQ(canvas.rects()[0].fill, Colours::Yellow);
    // The frame takes the pen colour set before the line, since no pen was set again.
    EXPECT_EQ(canvas.rects()[0].frame, Colours::Blue);
    const RecordedImage *image = canvas.findImage(QStringLiteral("ABS.bmp"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(QRect(image->x, image->y, image->width, image->height), QRect(3, 4, 7, 5));
    // seq follows the order of calls across texts, lines and images.
    EXPECT_LT(text->seq, line.seq);
    EXPECT_LT(line.seq, image->seq);
}

TEST(TextFit, ATextIsNarrowedToItsRoomThenMadeSmallerAndFitsUnchangedOtherwise) {
    RecordingCanvas canvas(300);
    CanvasFont font;
    font.pointSize = 9;
    font.bold = true;
    canvas.setFont(font);
    const QString text = QStringLiteral("Diff. Fr. à main mauvais");
    const int full = canvas.textWidth(text);
    struct Case {
        const char *name;
        int room;
        bool narrowed; // stretch below 100
        bool smaller;  // size below 9 pt
    };
    // The 71 % case must still be reached by narrowing alone, while half the width also needs a
    // smaller point size.
    const Case cases[] = {
        {"room to spare", full + 20, false, false},
        {"exactly its width", full, false, false},
        {"a little short", full * 9 / 10, true, false},
        {"at the floor", full * 71 / 100, true, false},
        {"half its width", full / 2, true, true},
    };
    for (const Case &c : cases) {
        const CanvasFont fitted = FittingFont(canvas, text, c.room);
        EXPECT_EQ(fitted.stretch < 100, c.narrowed) << c.name;
        EXPECT_EQ(fitted.pointSize < 9, c.smaller) << c.name;
        EXPECT_GE(fitted.stretch, MinTextStretch) << c.name;
        EXPECT_EQ(fitted.face, font.face) << c.name;
        EXPECT_EQ(fitted.bold, font.bold) << c.name;
        // FittingFont only returns a font, and the canvas keeps the font it had.
        EXPECT_EQ(canvas.font().stretch, 100) << c.name << ": the canvas font was left changed";
        canvas.setFont(fitted);
        EXPECT_LE(canvas.textWidth(text), c.room) << c.name;
        // The widest that fits: one per cent wider (or one point larger) would overrun.
        CanvasFont wider = fitted;
        // The check that no wider font fits runs only for narrowed cases, because a text that fits
        // unchanged has nothing wider to try.
        if (c.smaller)
            ++wider.pointSize;
        else if (c.narrowed)
            ++wider.stretch;
        if (c.narrowed) {
            canvas.setFont(wider);
            EXPECT_GT(canvas.textWidth(text), c.room) << c.name;
        }
        canvas.setFont(font);
    }
    // A room no text fits into: the smallest size at the floor, drawn as it is.
    const CanvasFont none = FittingFont(canvas, text, 3);
    EXPECT_EQ(none.stretch, MinTextStretch);
    EXPECT_EQ(none.pointSize, MinTextPoints);
}

TEST(PainterCanvas, CondensedTextIsPaintedAsNarrowAsItIsMeasured) {
    for (int stretch : {100, 85, 70}) {
        QImage image = WhitePage(1200, 120, 300);
        RecordingCanvas recorded(300);
        {
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            CanvasFont font;
            font.stretch = stretch;
            canvas.setFont(font);
            recorded.setFont(font);
            canvas.textOut(10, 10, QStringLiteral("Limite Tolérance"));
        }
        const int measured = recorded.textWidth(QStringLiteral("Limite Tolérance"));
        const QRect ink = InkBox(image);
        // The painted ink must match the measured width within 4 % plus 2 px, at each of the three
        // stretches.
        EXPECT_NEAR(ink.width(), measured, measured / 25 + 2) << stretch;
        EXPECT_GE(ink.left(), 10) << stretch;
    }
}

TEST(PainterCanvas, APageScaleDrawsEverythingSmallerAboutItsOrigin) {
    QImage image = WhitePage(200, 200, 96);
    RecordingCanvas recorded(96);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        // Points are scaled about the given origin, p' = origin + 0.5 × (p − origin), so the
        // origin stays where it is.
        canvas.setPageScale(0.5, QPoint(0, 20));
        recorded.setPageScale(0.5, QPoint(0, 20));
        canvas.setPen(Colours::Black, 1, PenStyle::Solid);
        canvas.setBrush(Colours::Blue);
        canvas.rectangle(100, 120, 180, 180);
    }
    // (100, 120) lands at (50, 20 + 50), (180, 180) at (90, 100).
    EXPECT_EQ(InkBox(image), QRect(QPoint(50, 70), QPoint(89, 99)));
    RecordedText text;
    text.x = 100;
    text.y = 120;
    text.width = 80;
    text.height = 60;
    // onPage applies the same scale to a recorded text: 80 × 60 at (100, 120) becomes 40 × 30 at
    // (50, 70).
    EXPECT_EQ(recorded.onPage(text), QRectF(50, 70, 40, 30));
}

TEST(ExtentCanvas, CoversEveryTextLinePictureAndRectangleDrawn) {
    ExtentCanvas canvas(300);
    EXPECT_TRUE(canvas.extent().isEmpty());
    // An empty string widens nothing, so an extent that is still empty does not start at (50, 60).
    canvas.textOut(50, 60, QString()); // leaves no mark
    EXPECT_TRUE(canvas.extent().isEmpty());
    canvas.textOut(100, 200, QStringLiteral("Prüfer"));
    EXPECT_EQ(canvas.extent(), QRect(100, 200, canvas.textWidth(QStringLiteral("Prüfer")),
                                     canvas.textHeight(QStringLiteral("Prüfer"))));
    canvas.setPen(Colours::Black, 3, PenStyle::Solid);
    canvas.moveTo(10, 900);
    canvas.lineTo(500, 900); // a 3-pixel rule reaches beyond its line
    EXPECT_GE(canvas.extent().bottom(), 901);
    // The 3-pixel pen widens the covered area: the test expects its left edge at 8 and its bottom
    // at or below 901.
    EXPECT_EQ(canvas.extent().left(), 10 - 2);
    canvas.drawImage(400, 950, QImage(30, 40, QImage::Format_RGB32));
    // A 40-pixel-high picture at y 950 covers rows 950 to 989.
    EXPECT_EQ(canvas.extent().bottom(), 989);
    canvas.fillRect(600, 10, 610, 20, Colours::Red);
    // fillRect covers columns 600 to 609, leaving out the right edge as rectangle does.
    EXPECT_EQ(canvas.extent().right(), 609);
}

// FitText says how it drew a text: whole, condensed (down to the smallest size it is given), or,
// when even that is too wide, cut with an ellipsis at that size; a larger smallest size cuts
// sooner.
TEST(TextFit, ATextUnreadableAtTheSmallestSizeIsCutThereAndSaysSo) {
    RecordingCanvas canvas(300);
    CanvasFont font;
    font.pointSize = 10;
    font.bold = true;
    canvas.setFont(font);
    const QString text = QStringLiteral("Karosserie- und Fahrzeugbau Müller-Lüdenscheid");
    const int full = canvas.textWidth(text);
    struct Case {
        const char *name;
        int room;
        int minPoints;
        TextFit fit;
        bool smaller; // below 10 pt
    };
    // Half the width condenses with a 6 pt floor but is cut with an 8 pt floor. A third of the
    // width is cut even at 6 pt.
    const Case cases[] = {
        {"room to spare", full + 10, 6, TextFit::Full, false},
        {"nine tenths", full * 9 / 10, 6, TextFit::Condensed, false},
        {"half", full / 2, 6, TextFit::Condensed, true},
        {"half, 8 pt the smallest", full / 2, 8, TextFit::Cut, true},
        {"a third", full / 3, 6, TextFit::Cut, true},
    };
    for (const Case &c : cases) {
        const FittedText fitted = FitText(canvas, text, c.room, c.minPoints);
        EXPECT_EQ(int(fitted.fit), int(c.fit)) << c.name;
        EXPECT_EQ(fitted.font.pointSize < 10, c.smaller) << c.name;
        EXPECT_GE(fitted.font.pointSize, c.minPoints) << c.name;
        EXPECT_EQ(canvas.font().pointSize, 10) << c.name << ": the canvas font was left changed";
        if (c.fit == TextFit::Cut) {
            EXPECT_EQ(fitted.font.pointSize, c.minPoints) << c.name;
            EXPECT_EQ(fitted.font.stretch, MinTextStretch) << c.name;
            // A cut text is a prefix of the original plus one ellipsis character, drawn at the
            // given smallest size and the narrowest stretch.
            ASSERT_TRUE(fitted.text.endsWith(QStringLiteral("…"))) << c.name;
            EXPECT_TRUE(text.startsWith(fitted.text.chopped(1))) << c.name;
        } else {
            EXPECT_EQ(fitted.text, text) << c.name;
        }
        canvas.setFont(fitted.font);
        EXPECT_LE(canvas.textWidth(fitted.text), c.room) << c.name;
        canvas.setFont(font);
    }
}

// The smallest size a page draws a text at is what prints as MinTextPoints on paper: larger on a
// page that is drawn smaller as a whole, and at the preview's scale in preview.
TEST(TextFit, TheSmallestSizeOfAPageIsReadableOnPaper) {
    struct Case {
        const char *name;
        bool preview;
        double pageScale;
        int minPoints;
    };
    // On paper the smallest size is 6 pt. A page drawn at 0.99 needs 7 pt, since 6 / 0.99 = 6.06
    // is taken up to the next point, and a page at half size needs 12 pt.
    const Case cases[] = {
        {"paper", false, 1.0, 6},
        {"paper, drawn at 99 %", false, 0.99, 7},
        {"paper, drawn at half size", false, 0.5, 12},
        {"preview", true, 1.0, 5},
    };
    for (const Case &c : cases) {
        ExtentCanvas canvas(300);
        ReportPage page;
        // 2480 × 3508 pixels at 300 dpi is an A4 page. The title is empty and scroll is 0, so only
        // the preview flag and the scale differ between cases.
        page.BeginPage(c.preview, 0, canvas, PrinterInfo{2480, 3508, 300, 300}, QString());
        page.ScalePage(c.pageScale);
        EXPECT_EQ(page.MinPoints(), c.minPoints) << c.name;
    }
}
