// The two graphic reports as printed: a realistic car test rendered onto an A4 page at 300 dpi,
// the curve report (both axles, and the front axle with its pedal curve) and the bar report.
#include "app/reportservice.h"
#include "benchsupport.h"
#include "canvas/paintercanvas.h"
#include "evaluation/evaluate.h"
#include "reports/hprint.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int Dpi = 300;

std::unique_ptr<AppState> RealisticTest() {
    auto state = RealisticCarTest();
    state->TestSelected = true; // a print selects the test: curves are smoothed
    return state;
}

// Renders one report kind per iteration onto a white A4 page at 300 dpi, the curves smoothed.
void RenderPage(benchmark::State &bench, ReportKind kind, int curveSelection) {
    auto state = RealisticTest();
    const PrinterInfo page{int(std::lround(21.0 / 2.54 * Dpi)), int(std::lround(29.7 / 2.54 * Dpi)),
                           Dpi, Dpi};
    QImage image(page.PageWidth, page.PageHeight, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(Dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    ReportRenderer renderer(*state, *state, evaluated);
    renderer.Curves = CurveSelection(curveSelection);
    renderer.SmoothCurves = state->TestSelected;
    for (auto _ : bench) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, kind, canvas, page);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (qEnvironmentVariableIsSet("KOVA_BENCH_SAVE"))
        image.save(QStringLiteral("%1/bench-kind%2-%3.png")
                       .arg(qEnvironmentVariable("KOVA_BENCH_SAVE"))
                       .arg(int(kind))
                       .arg(curveSelection));
}

void BM_CurveReport(benchmark::State &bench) {
    RenderPage(bench, ReportKind::Curves, int(bench.range(0)));
}
BENCHMARK(BM_CurveReport)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_BarReport(benchmark::State &bench) {
    RenderPage(bench, ReportKind::Bars, 1);
}
BENCHMARK(BM_BarReport)->Unit(benchmark::kMillisecond);

// The numeric report written as a file, as `kovactl report` writes it: drawn, encoded and written
// (arg 0: PDF, arg 1: PNG at 300 dpi).
void BM_WriteReportFile(benchmark::State &bench) {
    auto state = RealisticTest();
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    QTemporaryDir dir;
    ReportFileJob job;
    job.format = bench.range(0) == 0 ? ReportFileFormat::Pdf : ReportFileFormat::Png;
    job.dpi = Dpi;
    job.path = dir.filePath(bench.range(0) == 0 ? QStringLiteral("report.pdf")
                                                : QStringLiteral("report.png"));
    for (auto _ : bench)
        WriteReport(*state, evaluated, job);
}
BENCHMARK(BM_WriteReportFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
