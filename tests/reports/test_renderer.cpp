// The renderer's page geometry on a 600 dpi printer and in preview: where texts land in device
// pixels, which picture folder serves which surface, scrolling, rule widths, the text helpers.
#include "base/error.h"
#include "canvas/recordingcanvas.h"
#include "reports/hprint.h"
#include "reportstate.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A full test's report.
struct Rendered : RecordedReport {
    Rendered(bool preview, int scroll, const PrinterInfo &printer = Printer600,
             ReportKind kind = ReportKind::Numeric) {
        FillFullTest(*state);
        render(preview, scroll, printer, kind);
    }
};

} // namespace

// Each case is checked against a report rendered for it alone, so paper and preview positions
// never share a canvas; the 662 of the paper customer name is 449 + 213, the top of the customer
// block given above.
TEST(ReportGeometry, TextsLandOnTheDevicePixelsOfPaperAndPreview) {
    // 600 dpi paper: 236.22 px/cm plus a 0.5 cm margin of 118 px; the order block starts
    // 1.9 cm (449 px) down, the customer block 0.9 cm (213 px) further. The preview of the same
    // page: 37.795 px/cm, no margin, order block at 72, customer block at 106.
    struct Case {
        // Label printed with any failed expectation, so a miss names its text.
        const char *what;
        QString text;
        bool preview;
        // The x and y are device pixels of the recorded text; the preview point sizes are the
        // paper sizes times the 0.8 font scale checked further down, so 10 gives 8 and 9 gives
        // 7.2, recorded as 7.
        int x, y, points;
    };
    // Rendered only to read the strings of the filled state; the positions come from the reports
    // drawn inside the loop.
    const Rendered sample(false, 0);
    const AppState &filled = *sample.state;
    // Indices 0 and 5 need at least six company lines from FillFullTest.
    const QString firstLine = filled.CompanyLines[0], sixthLine = filled.CompanyLines[5];
    const QString order = filled.decoded.HeaderOrder, date = filled.decoded.HeaderDate;
    const QString name = filled.decoded.HeaderName;
    const Case cases[] = {
        {"company line 1", firstLine, false, 118 + 47, 24, 10},
        {"company line 6", sixthLine, false, 118 + 1063, 118, 10},
        {"order", order, false, 118 + 378, 449 + 47, 9},
        {"date", date, false, 118 + 3803, 449 + 47, 9},
        {"customer name", name, false, 118 + 402, 662 + 112, 9},
        {"company line 1", firstLine, true, 8, 4, 8},
        {"company line 6", sixthLine, true, 170, 19, 8},
        {"order", order, true, 60, 72 + 8, 7},
        {"date", date, true, 609, 72 + 8, 7},
        {"customer name", name, true, 64, 106 + 18, 7},
    };
    for (const Case &c : cases) {
        Rendered report(c.preview, 0);
        // A null result ends the whole test, not just this case, before the pointer is
        // dereferenced.
        const RecordedText *text = report.canvas->findText(c.text);
        ASSERT_NE(text, nullptr) << c.what;
        EXPECT_EQ(QPoint(text->x, text->y), QPoint(c.x, c.y)) << c.what << " preview " << c.preview;
        EXPECT_EQ(text->font.pointSize, c.points) << c.what;
        EXPECT_EQ(text->font.face, QStringLiteral("Arial"));
    }
}

TEST(ReportGeometry, PicturesComeFromTheFolderOfTheSurface) {
    struct Case {
        bool preview;
        int dpi;
        const char *folder;
        double pictureDpi; // the resolution the folder's pictures are made for
    };
    // Paper up to 600 dpi takes the 300 dpi pictures and from 601 dpi on the 720 dpi ones; preview
    // always takes the screen pictures, whatever the printer's resolution.
    const Case cases[] = {{false, 300, "bmps300/", 300},  {false, 600, "bmps300/", 300},
                          {false, 601, "bmps720/", 720},  {false, 720, "bmps720/", 720},
                          {false, 1200, "bmps720/", 720}, {true, 600, "bmpsScreen/", 96},
                          {true, 1200, "bmpsScreen/", 96}};
    for (const Case &c : cases) {
        auto state = MakeReportState();
        const EvaluatedTest evaluated = EvaluateState(*state);
        ReportRenderer renderer(*state, *state, evaluated);
        // The canvas has the surface's resolution: 96 in preview, the printer's otherwise, the
        // same value as surfaceDpi below.
        RecordingCanvas canvas(c.preview ? 96 : c.dpi);
        renderer.BeginPage(c.preview, 0, canvas, {4960, 7016, c.dpi, c.dpi});
        const QString folder = state->ProgramFolder + QLatin1String(c.folder);
        EXPECT_EQ(renderer.BitmapFolder(), folder) << c.dpi;
        renderer.DrawBitmapCentred(QStringLiteral("kovalogo.bmp"), 0, 0);
        ASSERT_EQ(canvas.images().size(), 1u);
        const QImage picture(folder + QStringLiteral("kovalogo.bmp"));
        ASSERT_FALSE(picture.isNull());
        // At its size on paper: unscaled where the surface has the picture's own resolution.
        const double surfaceDpi = c.preview ? 96 : c.dpi;
        // Scaled by surface over picture resolution: from the 300 folder on a 600 dpi printer by
        // 2, from the 720 folder at 1200 dpi by 1200 / 720, about 1.67, and not at all at 300, 720
        // or in preview.
        const QSize expected(qRound(picture.width() * surfaceDpi / c.pictureDpi),
                             qRound(picture.height() * surfaceDpi / c.pictureDpi));
        EXPECT_EQ(canvas.images()[0].width, expected.width()) << c.dpi;
        EXPECT_EQ(canvas.images()[0].height, expected.height()) << c.dpi;
        // Centred on (XPos(0), YPos(0)) with integer halving.
        EXPECT_EQ(canvas.images()[0].x, renderer.XPos(0) - expected.width() / 2);
        EXPECT_EQ(canvas.images()[0].y, renderer.YPos(0) - expected.height() / 2);
    }
}

TEST(ReportGeometry, ScrollingMovesEverythingUpAndNothingElse) {
    for (bool preview : {true, false}) {
        // A scroll of 200 moves everything by 200 device pixels on paper and in preview alike.
        Rendered top(preview, 0), scrolled(preview, 200);
        const auto &a = top.canvas->texts(), &b = scrolled.canvas->texts();
        ASSERT_EQ(a.size(), b.size());
        // More than 100 texts makes sure the comparison covers a full report, not an empty one.
        ASSERT_GT(a.size(), 100u);
        // Pairing by index relies on both renders recording their texts in the same order.
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_EQ(b[i].x, a[i].x);
            EXPECT_EQ(b[i].y, a[i].y - 200) << a[i].text.toStdString();
        }
        const auto &la = top.canvas->lines(), &lb = scrolled.canvas->lines();
        ASSERT_EQ(la.size(), lb.size());
        for (size_t i = 0; i < la.size(); ++i) {
            EXPECT_EQ(QPoint(lb[i].x1, lb[i].y1 + 200), QPoint(la[i].x1, la[i].y1));
            EXPECT_EQ(QPoint(lb[i].x2, lb[i].y2 + 200), QPoint(la[i].x2, la[i].y2));
        }
        const auto &ia = top.canvas->images(), &ib = scrolled.canvas->images();
        ASSERT_EQ(ia.size(), ib.size());
        for (size_t i = 0; i < ia.size(); ++i)
            EXPECT_EQ(QPoint(ib[i].x, ib[i].y + 200), QPoint(ia[i].x, ia[i].y));
    }
}

TEST(ReportGeometry, RulesAreThreePixelsOnPaperAndTwoInPreview) {
    for (bool preview : {false, true}) {
        Rendered report(preview, 0);
        const ReportRenderer &r = *report.renderer;
        int heavy = 0, light = 0;
        for (const RecordedLine &line : report.canvas->lines()) {
            // Only horizontal rules running the full width from XPos(0) to XPos(18.7) are counted.
            if (line.y1 != line.y2 || line.x1 != r.XPos(0) || line.x2 != r.XPos(18.7))
                continue; // a column rule or chart line
            if (line.style == PenStyle::Solid) {
                EXPECT_EQ(line.width, preview ? 2 : 3);
                ++heavy;
            } else {
                EXPECT_EQ(line.style, PenStyle::Dash);
                EXPECT_EQ(line.width, 1);
                ++light;
            }
        }
        // The minimum counts keep the width checks from passing on a report with no rules.
        EXPECT_GT(heavy, 3) << preview;
        EXPECT_GT(light, 2) << preview;
        // XSpan measures a width without the margin, so it equals the difference of two positions.
        EXPECT_EQ(r.XPos(18.7) - r.XPos(0), r.XSpan(18.7));
        // The paper margin is 118 pixels, the 0.5 cm at 600 dpi; preview has none.
        EXPECT_EQ(r.XPos(0), preview ? 0 : 118);
    }
}

TEST(ReportGeometry, CentredAndRightAlignedTextsUseTheirDrawnWidth) {
    auto state = MakeReportState();
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    RecordingCanvas canvas(600);
    renderer.BeginPage(false, 0, canvas, Printer600);
    renderer.SetFont(9, false);
    // Find a text of odd width: centring halves it towards zero.
    QString odd = QStringLiteral("i");
    // Measured in the 9 point font set just before; appending letters changes the width until it
    // is odd.
    while (canvas.textWidth(odd) % 2 == 0)
        odd += QLatin1Char('l');
    const int width = canvas.textWidth(odd);
    // The second argument is the y and the third the x, in cm, as the expectations below show.
    renderer.TextCentredAt(odd, 1.0, 9.3);
    renderer.TextRightAt(odd, 2.0, 9.3);
    ASSERT_EQ(canvas.texts().size(), 2u);
    // For an odd width of 41, (41 - 1) / 2 is 20, so the text starts 20 pixels left of the centre.
    EXPECT_EQ(canvas.texts()[0].x, renderer.XPos(9.3) - (width - 1) / 2);
    EXPECT_EQ(canvas.texts()[0].y, renderer.YPos(1.0));
    // A right-aligned text ends exactly at its x position.
    EXPECT_EQ(canvas.texts()[1].x + width, renderer.XPos(9.3));
}

TEST(ReportGeometry, PreviewTargetHasThePageSizeOnScreen) {
    // 4960 x 7016 pixels at 600 dpi are 793.6 x 1122.56 screen pixels.
    EXPECT_EQ(ReportRenderer::PreviewPageSize(Printer600), QSize(794, 1123));
    // 2480 x 3508 at 300 dpi give the same 793.6 x 1122.56 screen pixels, so the preview size
    // depends on the paper size only, not the resolution.
    EXPECT_EQ(ReportRenderer::PreviewPageSize({2480, 3508, 300, 300}), QSize(794, 1123));
    Rendered report(true, 0);
    EXPECT_EQ(report.renderer->PreviewSize(), QSize(794, 1123));
    EXPECT_DOUBLE_EQ(report.renderer->FontScale(), 0.8);
    // A printer with no size and no resolution gives an empty preview size.
    EXPECT_TRUE(ReportRenderer::PreviewPageSize({0, 0, 0, 0}).isEmpty());
}

TEST(ReportGeometry, AKindOtherThanTheThreeReportsDrawsNothing) {
    // 0, 4, -1 and 99 each name none of the three reports.
    for (int kind : {0, 4, -1, 99}) {
        Rendered report(false, 0, Printer600, ReportKind(kind));
        EXPECT_TRUE(report.canvas->empty()) << kind;
        // Even with nothing drawn, the page is still set up: 600 / 2.54 is about 236.22 px/cm.
        EXPECT_EQ(report.renderer->PixPerCmX(), 600 / 2.54);
    }
}

TEST(ReportGeometry, APrinterWithoutResolutionIsAnError) {
    auto state = MakeReportState();
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    RecordingCanvas canvas;
    // A zero horizontal resolution throws before anything reaches the canvas.
    EXPECT_THROW(renderer.RenderReport(true, 0, ReportKind::Numeric, canvas, {4960, 7016, 0, 600}),
                 KovaError);
    EXPECT_TRUE(canvas.empty());
}

TEST(ReportPictures, AMissingPictureStopsTheReportAtItsBlockNamingTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The 300 dpi pictures are copied from the build folder, all but the date picture.
    const QString source = BinDir() + QStringLiteral("/bmps300/");
    QDir(dir.path()).mkdir(QStringLiteral("bmps300"));
    for (const QString &file : QDir(source).entryList(QDir::Files)) {
        if (file == QLatin1String("Datum.bmp"))
            continue;
        ASSERT_TRUE(QFile::copy(source + file, dir.filePath(QStringLiteral("bmps300/") + file)));
    }
    // An unreadable picture fails the same way as a missing one.
    WriteFileBytes(dir.filePath(QStringLiteral("bmps300/Kunde_kd.bmp")), "BM not a picture");

    auto state = MakeReportState();
    FillFullTest(*state);
    // The trailing slash is needed because the folder name is appended directly, as ProgramFolder
    // + "bmps300/".
    state->ProgramFolder = dir.path() + QLatin1Char('/');
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    // At 300 dpi the renderer picks the bmps300 folder, the one prepared above.
    RecordingCanvas canvas(300);
    try {
        renderer.RenderReport(false, 0, ReportKind::Numeric, canvas, {2480, 3508, 300, 300});
        FAIL() << "the report was drawn without its date picture";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("Datum.bmp"))) << error.what();
    }
    // The order block drew its three texts and its first two icons, nothing after.
    EXPECT_NE(canvas.findText(state->decoded.HeaderDate), nullptr);
    EXPECT_NE(canvas.findImage(QStringLiteral("Uhr.bmp")), nullptr);
    // Three images: the two order icons and one drawn before that block.
    EXPECT_EQ(canvas.images().size(), 3u);
    EXPECT_EQ(canvas.findText(state->decoded.HeaderCustomerTitle), nullptr);

    // With the date picture back, the second render gets past the order block and fails on the
    // broken customer picture instead.
    QFile::copy(source + QStringLiteral("Datum.bmp"),
                dir.filePath(QStringLiteral("bmps300/Datum.bmp")));
    RecordingCanvas again(300);
    try {
        renderer.RenderReport(false, 0, ReportKind::Numeric, again, {2480, 3508, 300, 300});
        FAIL() << "an unreadable picture was accepted";
    } catch (const KovaError &error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("Kunde_kd.bmp"))) << error.what();
    }
}
