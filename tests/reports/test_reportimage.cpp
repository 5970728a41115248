// A whole numeric report painted offscreen onto an image with the real pictures: the page carries
// ink where the blocks are, the verdict colours, and the pictures.
#include "canvas/paintercanvas.h"
#include "reports/hprint.h"
#include "reportstate.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(NumericReportImage, PaintsAFullReportWithItsPicturesAndColours) {
    auto state = MakeReportState();
    FillFullTest(*state);
    // Without its ABS station the full test fits an A4 page as laid out, so the page is painted
    // unscaled and its pictures land pixel for pixel (a taller page is drawn smaller as a whole:
    // test_readablereports).
    state->decoded.AbsFound = false;
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    const PrinterInfo printer{2480, 3508, 300, 300};
    QImage page(printer.PageWidth, printer.PageHeight, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(300 / 0.0254));
    page.setDotsPerMeterY(qRound(300 / 0.0254));
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, ReportKind::Numeric, canvas, printer);
    }

    ASSERT_EQ(renderer.PageScale(), 1.0);
    // Ink in each band of the page that the report fills, and a white margin at the left.
    const int bottom = renderer.LineY;
    ASSERT_GT(bottom, page.height() / 2);
    ASSERT_LT(bottom, page.height());
    const int bands = 12;
    for (int band = 0; band < bands; ++band) {
        int ink = 0;
        for (int y = band * bottom / bands; y < (band + 1) * bottom / bands; ++y)
            for (int x = 0; x < page.width(); x += 2)
                ink += page.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(ink, 200) << "band " << band << " is blank";
    }
    for (int y = 0; y < page.height(); y += 7)
        for (int x = 0; x < renderer.LeftMargin() - 2; ++x)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    // Green and red verdict texts, and the logo picture where it is centred.
    int green = 0, red = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            green += p == qRgb(0, 128, 0);
            red += p == qRgb(255, 0, 0);
        }
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);
    const QImage logo(renderer.BitmapFolder() + QStringLiteral("kovalogo.bmp"));
    ASSERT_FALSE(logo.isNull());
    const int logoLeft = renderer.XPos(16) - logo.width() / 2;
    const int logoTop = renderer.YSpan(0.75) - logo.height() / 2;
    EXPECT_EQ(page.copy(logoLeft, logoTop, logo.width(), logo.height()),
              logo.convertToFormat(QImage::Format_RGB32));
}
