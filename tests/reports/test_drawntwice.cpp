// Reports are drawn from one evaluated test and change nothing: the same report drawn twice is
// the same page, whatever was drawn in between, and the loaded test stays as it was decoded.
#include "canvas/paintercanvas.h"
#include "canvas/recordingcanvas.h"
#include "reports/hprint.h"
#include "teststate.h"

#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The page the report is drawn for in both tests: Recorded takes the print resolution from its
// DpiX, and the pixel test sizes its images from PageWidth and PageHeight.
const PrinterInfo A4At300{2480, 3508, 300, 300};

// Every recorded call with all it carries, one per line.
QString Transcript(const RecordingCanvas &canvas) {
    // Texts are written first, then lines, rects and images. Each entry keeps its seq, so drawing
    // the same calls in another order also changes the transcript.
    QString out;
    QTextStream s(&out);
    for (const RecordedText &t : canvas.texts())
        s << "text " << t.seq << ' ' << t.x << ' ' << t.y << ' ' << t.text << ' ' << t.font.face
          << ' ' << t.font.pointSize << ' ' << t.font.bold << ' ' << t.font.colour << ' '
          << t.font.charset << ' ' << t.brush << ' ' << t.width << ' ' << t.height << '\n';
    for (const RecordedLine &l : canvas.lines())
        s << "line " << l.seq << ' ' << l.x1 << ' ' << l.y1 << ' ' << l.x2 << ' ' << l.y2 << ' '
          << l.colour << ' ' << l.width << ' ' << int(l.style) << '\n';
    for (const RecordedRect &r : canvas.rects())
        s << "rect " << r.seq << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom
          << ' ' << r.framed << ' ' << r.fill << ' ' << r.frame << ' ' << r.frameWidth << '\n';
    for (const RecordedImage &i : canvas.images())
        s << "image " << i.seq << ' ' << i.x << ' ' << i.y << ' ' << i.width << ' ' << i.height
          << ' ' << i.file << '\n';
    return out;
}

// One report to draw: its kind and the curve selection it needs. The name only labels a failure.
struct Page {
    ReportKind kind;
    CurveSelection curves;
    const char *name;
};
const Page Pages[] = {
    {ReportKind::Numeric, CurveSelection::BothAxles, "numeric"},
    {ReportKind::Curves, CurveSelection::BothAxles, "curves of both axles"},
    {ReportKind::Curves, CurveSelection::Parking, "curves of the parking brake"},
    {ReportKind::Curves, CurveSelection::Front, "curves of the front axle"},
    {ReportKind::Curves, CurveSelection::Rear, "curves of the rear axle"},
    {ReportKind::Bars, CurveSelection::BothAxles, "bars"},
};

// The renderer is shared by all pages, so Curves is set before every draw. A preview records at 96
// dpi, a printed page at the printer's 300.
QString Recorded(ReportRenderer &renderer, const Page &page, bool preview) {
    renderer.Curves = page.curves;
    RecordingCanvas canvas(preview ? 96 : A4At300.DpiX);
    renderer.RenderReport(preview, 0, page.kind, canvas, A4At300);
    return Transcript(canvas);
}

} // namespace

TEST(DrawnTwice, EveryReportKindGivesTheSamePageFromOneEvaluatedTest) {
    auto state = RealisticTestState();
    // A copy taken before any drawing. The byte comparison at the end checks the test's curves
    // against it.
    const CurveSet decodedCurves = state->curves;
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    // With smoothing on, the curve pages smooth their curves; the check at the end shows this
    // never reaches state->curves.
    renderer.SmoothCurves = true;

    // For each mode, the first round fills first in the order of Pages. The reverse round then
    // compares each page with its earlier drawing.
    for (bool preview : {false, true}) {
        std::vector<QString> first;
        for (const Page &page : Pages)
            first.push_back(Recorded(renderer, page, preview));
        // Second round in reverse order: no page may depend on what was drawn before it.
        for (int p = int(std::size(Pages)) - 1; p >= 0; --p) {
            const QString again = Recorded(renderer, Pages[p], preview);
            // Without this check, two empty transcripts would also pass as equal.
            EXPECT_FALSE(first[size_t(p)].isEmpty());
            EXPECT_EQ(again, first[size_t(p)]) << Pages[p].name << (preview ? " preview" : "");
        }
    }
    EXPECT_EQ(std::memcmp(&state->curves, &decodedCurves, sizeof(CurveSet)), 0)
        << "drawing smoothed the test's own curves";
    // Evaluating the state again after all the drawing must give the same sums and graphics scale
    // as the evaluation the renderer was given.
    const EvaluatedTest afterwards = EvaluateState(*state);
    EXPECT_EQ(afterwards.BrakeForceSums, evaluated.BrakeForceSums);
    EXPECT_EQ(afterwards.BrakeGraphicsScale, evaluated.BrakeGraphicsScale);
    // The decoded sums must still equal a zero-initialised array, so drawing keeps its sums in the
    // EvaluatedTest alone.
    EXPECT_EQ(state->decoded.BrakeForceSums, (std::array<double, 4>{}))
        << "the report wrote its sums back into the decoded test";
}

TEST(DrawnTwice, PrintedPagesArePixelIdentical) {
    auto state = RealisticTestState();
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    renderer.SmoothCurves = true;
    for (const Page &page : Pages) {
        renderer.Curves = page.curves;
        // Both images are filled white before painting, so any difference between them comes from
        // the drawing itself.
        QImage pages[2];
        for (QImage &image : pages) {
            image = QImage(A4At300.PageWidth, A4At300.PageHeight, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PainterCanvas canvas(painter);
            renderer.RenderReport(false, 0, page.kind, canvas, A4At300);
        }
        // QImage equality compares size, format and every pixel.
        EXPECT_TRUE(pages[0] == pages[1]) << page.name;
    }
}
