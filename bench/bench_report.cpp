// The numeric report drawn as the preview draws it on every scroll step: a realistic car test,
// decoded from its stored texts, rendered onto a screen-sized image.
#include "benchsupport.h"
#include "canvas/paintercanvas.h"
#include "evaluation/evaluate.h"
#include "reports/hprint.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<AppState> RealisticTest() {
    auto state = RealisticCarTest();
    state->decoded.HeaderOrder = QStringLiteral("Auftrag Nr.: 4711");
    state->CompanyLines[0] = QStringLiteral("Autohaus Berger GmbH");
    return state;
}

// The preview of an A4 page from a 600 dpi printer, scrolled by scrollSteps x 20 pixels.
void BM_NumericPreview(benchmark::State &bench) {
    auto state = RealisticTest();
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    ReportRenderer renderer(*state, *state, evaluated);
    const PrinterInfo printer{4960, 7016, 600, 600};
    QImage target(ReportRenderer::PreviewPageSize(printer), QImage::Format_RGB32);
    const int scroll = int(bench.range(0)) * 20;
    for (auto _ : bench) {
        target.fill(Qt::white);
        QPainter painter(&target);
        PainterCanvas canvas(painter);
        renderer.RenderReport(true, scroll, ReportKind::Numeric, canvas, printer);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_NumericPreview)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
