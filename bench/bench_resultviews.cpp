// The result views as the operator drives them: one scroll step of the numeric preview (the
// report drawn anew into the box and shown), and one click on a curve view's speed button (the
// chart drawn anew). A realistic car test, without a database: decoding again is left out, it
// is measured by bench_loadtest.
#include "benchsupport.h"
#include "canvas/fonts.h"
#include "curveview.h"
#include "evaluation/evaluate.h"
#include "numericview.h"

#include <QApplication>
#include <QScrollBar>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

// An A4 page of a 600 dpi printer, as the preview shows it.
const PrinterInfo Printer600{4960, 7016, 600, 600};

void BM_NumericPreviewScrollStep(benchmark::State &bench) {
    auto state = RealisticCarTest();
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    NumericView view(*state, evaluated, [] { return Printer600; });
    view.resize(790, 440);
    view.pbVorschau()->grab();
    int step = 0;
    for (auto _ : bench) {
        step = (step + 1) % 10;
        view.sbVorschau()->setValue(step);
        benchmark::DoNotOptimize(view.pbVorschau()->grab());
    }
}
BENCHMARK(BM_NumericPreviewScrollStep)->Unit(benchmark::kMillisecond);

void BM_CurveViewClick(benchmark::State &bench) {
    auto state = RealisticCarTest();
    const EvaluatedTest evaluated = Evaluate(*state, *state);
    CurveView view(*state, evaluated, CurveView::Hooks{[] {}, [] {}});
    QToolButton *front = view.spbuVA();
    for (auto _ : bench) {
        front->click();
        benchmark::DoNotOptimize(view.chartPicture().constBits());
    }
}
BENCHMARK(BM_CurveViewClick)->Unit(benchmark::kMillisecond);

} // namespace
