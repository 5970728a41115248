/*
 * Builds each of the three report kinds as a fixed sequence of blocks drawn through one
 * ReportRenderer. RenderReport fits and begins the page, then Compose picks the sequence by kind.
 * Every sequence opens with the header blocks and closes with the employee line and the
 * verification code.
 */
#include "reports/composition.h"

#include "charts/barchart.h"
#include "charts/lGrafik.h"
#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "reports/brakesection.h"
#include "reports/graphicblocks.h"
#include "reports/headerblocks.h"
#include "reports/hprint.h"
#include "reports/othersections.h"
#include "settings/reportcontext.h"

using namespace ReportBlocks;

namespace {

// Shared opening of every kind; LogoBlock sets LineY to minus the scroll offset, so it has to run
// before any other block.
void HeaderBlocks(ReportRenderer &r) {
    LogoBlock(r);
    OrderBlock(r);
    CustomerVehicleBlock(r);
}

} // namespace

void ComposeNumericReport(ReportRenderer &r) {
    const bool pl = r.context.countryVariant == CountryVariant::PL;
    HeaderBlocks(r);
    ResultsHeading(r); // only with a toe test
    ToeBlock(r);
    TyreBlock(r);
    AbsBlock(r);
    BrakeSectionHeading(r);
    BrakeTableBlock(r);
    BrakeBarsBlock(r);
    // DecelerationBlock keeps the operating-point forces in DecodedTest::BrakeForceSums for the
    // distribution, so it must stay ahead of DistributionBlock.
    DecelerationBlock(r);
    DistributionBlock(r);
    WeightBlock(r);
    // The Polish variant leaves out the suspension block and the small curve charts.
    if (!pl)
        ReportBlocks::SuspensionBlock(r);
    if (!pl)
        BrakeCurvesBlock(r);
    CheckRemarksBlock(r);
    EmployeeLineBlock(r);
    VerificationCodeLine(r);
}

void ComposeCurveReport(ReportRenderer &r) {
    HeaderBlocks(r);
    CurveReportHeading(r);
    DrawReportCurveChart(r, r.CurveFrame, r.Curves, {r.test.curves, r.SmoothCurves}, r.evaluated,
                         r.context.settings.VehicleType);
    CurveLegend(r, r.CurveFrame.PedalCurveDrawn);
    EmployeeLineBlock(r);
    VerificationCodeLine(r);
}

void ComposeBarReport(ReportRenderer &r) {
    HeaderBlocks(r);
    BarReportHeading(r);
    BarAxleHeading(r);
    DrawReportBarChart(r, r.context, r.test, r.evaluated);
    BarLegend(r);
    EmployeeLineBlock(r);
    VerificationCodeLine(r);
}

void ReportRenderer::RenderReport(bool preview, int scrollOffset, ReportKind kind,
                                  ReportCanvas &canvas, const PrinterInfo &printer) {
    // The fit factor is worked out before the page begins and is applied before any block draws,
    // so the whole kind is drawn at one scale.
    const double factor = PageFitFactor(preview, kind, canvas, printer);
    BeginPage(preview, scrollOffset, canvas, printer);
    ScalePage(factor);
    Compose(kind);
}

void ReportRenderer::Compose(ReportKind kind) {
    // No default: a kind outside the three draws no blocks on the begun page.
    switch (kind) {
    case ReportKind::Numeric:
        ComposeNumericReport(*this);
        break;
    case ReportKind::Curves:
        ComposeCurveReport(*this);
        break;
    case ReportKind::Bars:
        ComposeBarReport(*this);
        break;
    }
}
