// A report written as PDF against a bare Qt program writing the same page: the numeric report of
// the realistic car test at 1200 dpi as `kovactl report --pdf --dpi 1200` writes it, and a
// QPdfWriter page at 1200 dpi onto which a plain QPainter draws the very texts (in their cells),
// rules, boxes and pictures the report drew (recorded once, untimed), the pictures read from their
// files. What the report costs beyond the drawing itself: the measuring pass of the page fit, the
// canvas, the pictures' handling, the temporary file.
//   bench_pdf --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
#include "app/reportservice.h"
#include "benchsupport.h"
#include "canvas/recordingcanvas.h"
#include "canvas/reportpicture.h"
#include "evaluation/evaluate.h"
#include "reports/hprint.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

constexpr int Dpi = 1200;

std::unique_ptr<AppState> RealisticTest() {
    auto state = RealisticCarTest();
    state->TestSelected = true; // a print selects the test: curves are smoothed
    return state;
}

// The numeric report written as kovactl writes it.
void BM_ReportPdf(benchmark::State &bench) {
    auto state = RealisticTest();
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    QTemporaryDir dir;
    ReportFileJob job;
    job.format = ReportFileFormat::Pdf;
    job.dpi = Dpi;
    job.path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : bench)
        WriteReport(*state, evaluated, job);
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

// One drawing step of the recorded page, in the order the report drew.
struct Step {
    int seq;
    std::function<void(QPainter &)> draw;
};

QPen PlainPen(const RecordedLine &line) {
    QPen pen{QColor(ToRgb(line.colour))};
    pen.setWidth(std::max(1, line.width));
    pen.setCapStyle(Qt::FlatCap);
    if (line.style == PenStyle::Dash)
        pen.setDashPattern({18.0 / pen.widthF(), 6.0 / pen.widthF()});
    else if (line.style == PenStyle::Dot)
        pen.setDashPattern({3.0 / pen.widthF(), 3.0 / pen.widthF()});
    return pen;
}

// The page the report draws at 1200 dpi, as plain QPainter calls.
std::vector<Step> RecordedPage(const AppState &state, const EvaluatedTest &evaluated,
                               const QString &pictureFolder, QTransform &scale) {
    ReportRenderer renderer(state, state, evaluated);
    renderer.SmoothCurves = state.TestSelected;
    QPdfWriter probe(QStringLiteral("/dev/null"));
    probe.setResolution(Dpi);
    probe.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    RecordingCanvas canvas(Dpi);
    renderer.RenderReport(false, 0, ReportKind::Numeric, canvas, PrintablePage(probe));
    const QPoint origin = canvas.pageOrigin();
    scale = QTransform()
                .translate(origin.x(), origin.y())
                .scale(canvas.pageScale(), canvas.pageScale())
                .translate(-origin.x(), -origin.y());
    std::vector<Step> steps;
    for (const RecordedText &text : canvas.texts())
        steps.push_back({text.seq, [text](QPainter &p) {
                             const QFont font = ToQFont(text.font, Dpi);
                             const QFontMetrics metrics(font);
                             p.fillRect(text.x, text.y, metrics.horizontalAdvance(text.text),
                                        metrics.height(), QColor(ToRgb(text.brush)));
                             p.setFont(font);
                             p.setPen(QColor(ToRgb(text.font.colour)));
                             p.drawText(text.x, text.y + metrics.ascent(), text.text);
                         }});
    for (const RecordedLine &line : canvas.lines())
        steps.push_back({line.seq, [line](QPainter &p) {
                             p.setPen(PlainPen(line));
                             p.drawLine(line.x1, line.y1, line.x2, line.y2);
                         }});
    for (const RecordedRect &rect : canvas.rects())
        steps.push_back({rect.seq, [rect](QPainter &p) {
                             const QRect area(rect.left, rect.top, rect.right - rect.left,
                                              rect.bottom - rect.top);
                             if (!rect.framed) {
                                 p.fillRect(area, QColor(ToRgb(rect.fill)));
                                 return;
                             }
                             p.setPen(QPen(QColor(ToRgb(rect.frame)), rect.frameWidth));
                             p.setBrush(QColor(ToRgb(rect.fill)));
                             p.drawRect(area.adjusted(0, 0, -1, -1));
                             p.setBrush(Qt::NoBrush);
                         }});
    for (const RecordedImage &image : canvas.images()) {
        const QString path = pictureFolder + image.file;
        steps.push_back({image.seq, [image, path](QPainter &p) {
                             p.drawImage(QRect(image.x, image.y, image.width, image.height),
                                         QImage(path));
                         }});
    }
    std::sort(steps.begin(), steps.end(),
              [](const Step &a, const Step &b) { return a.seq < b.seq; });
    return steps;
}

// The same page drawn by a bare program: a QPdfWriter into a file, the recorded calls. Arg 0: the
// pictures stored losslessly, as the report stores them; arg 1: as the PDF writer stores them by
// default, as JPEGs (lossy, the colours at half resolution).
void BM_BarePdfPage(benchmark::State &bench) {
    auto state = RealisticTest();
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    QTransform scale;
    const std::vector<Step> steps =
        RecordedPage(*state, evaluated, state->ProgramFolder + QStringLiteral("bmps720/"), scale);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : bench) {
        QPdfWriter writer(path);
        writer.setResolution(Dpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.setTransform(scale);
        painter.setRenderHint(QPainter::LosslessImageRendering, bench.range(0) == 0);
        for (const Step &step : steps)
            step.draw(painter);
    }
    bench.counters["calls"] = double(steps.size());
}
BENCHMARK(BM_BarePdfPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
