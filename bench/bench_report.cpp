// The numeric report drawn as the preview draws it on every scroll step: a realistic car test,
// decoded from its stored texts, rendered onto a screen-sized image.
#include "appstate.h"
#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"
#include "reports/fonts.h"
#include "reports/hprint.h"
#include "reports/paintercanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

QByteArray Fixture(const char *name) {
    QFile file(QStringLiteral(KOVA_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

std::unique_ptr<AppState> RealisticTest() {
    auto state = std::make_unique<AppState>();
    state->LanguageIndex = 1;
    state->settings.VehicleType = 1;
    state->settings.RegistrationPeriod = 1;
    state->settings.PlateCount = 2;
    state->ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    state->deriveCountryVariant();
    ResetDecodedTest(*state);
    ClearNumericTables(*state);
    RunDecodingSequence(*state, LineText::FromBlob(Fixture("realistic-printdata.txt")),
                        LineText::FromBlob(Fixture("realistic-curvedata.txt")), DecodingRun::Load);
    DecodedTest &d = state->decoded;
    d.HeaderOrder = QStringLiteral("Auftrag Nr.: 4711");
    d.HeaderPlate = QStringLiteral("Kennzeichen  : RO-MS 412");
    state->CompanyLines[0] = QStringLiteral("Autohaus Berger GmbH");
    return state;
}

// The preview of an A4 page from a 600 dpi printer, scrolled by scrollSteps x 20 pixels.
void BM_NumericPreview(benchmark::State &bench) {
    auto state = RealisticTest();
    ReportRenderer renderer(*state);
    const PrinterInfo printer{4960, 7016, 600, 600};
    QImage target(ReportRenderer::PreviewPageSize(printer), QImage::Format_RGB32);
    const int scroll = int(bench.range(0)) * 20;
    for (auto _ : bench) {
        target.fill(Qt::white);
        QPainter painter(&target);
        PainterCanvas canvas(painter);
        renderer.RenderReport(true, scroll, NumericReport, canvas, printer);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_NumericPreview)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
