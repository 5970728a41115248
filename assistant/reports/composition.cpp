#include "reports/composition.h"

#include "appstate.h"
#include "reports/brakesection.h"
#include "reports/headerblocks.h"
#include "reports/hprint.h"
#include "reports/othersections.h"

using namespace ReportBlocks;

namespace {

void HeaderBlocks(ReportRenderer &r) {
    LogoBlock(r);
    OrderBlock(r);
    CustomerVehicleBlock(r);
}

} // namespace

void ComposeNumericReport(ReportRenderer &r) {
    const bool pl = r.state.countryVariant == CountryVariant::PL;
    HeaderBlocks(r);
    ResultsHeading(r); // only with a toe test
    ToeBlock(r);
    TyreBlock(r);
    AbsBlock(r);
    BrakeSectionHeading(r);
    BrakeTableBlock(r);
    // CHART BLOCK: BrakeBarsBlock(r) goes here, after the brake table.
    DecelerationBlock(r);
    DistributionBlock(r);
    WeightBlock(r);
    if (!pl)
        ReportBlocks::SuspensionBlock(r);
    // CHART BLOCK: BrakeCurvesBlock(r) goes here, not in the PL variant.
    CheckRemarksBlock(r);
    EmployeeLineBlock(r);
}

void ComposeCurveReport(ReportRenderer &r) {
    HeaderBlocks(r);
    // CHART BLOCKS: CurveReportHeading, the curve chart and CurveLegend go here.
    EmployeeLineBlock(r);
}

void ComposeBarReport(ReportRenderer &r) {
    HeaderBlocks(r);
    // CHART BLOCKS: BarReportHeading, BarAxleHeading, the bar chart and BarLegend go here.
    EmployeeLineBlock(r);
}
