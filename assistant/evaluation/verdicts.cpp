/*
 * Judges a test's brakes against a LimitSet. ComputeBrakeVerdicts picks each axle's operating
 * point from the brake table and divides the summed forces by the weight force to get the service
 * and parking ratios. In PL it also projects a too-low service ratio to the pedal limit, checks
 * the axle differences and sets the overall verdict. The band functions judge the last point's
 * left/right difference on their own; for the RUS parking brake they use a ratio instead, from the
 * section maxima for the report and from the last point for the chart.
 */
#include "evaluation/verdicts.h"

#include "base/rounding.h"
#include "decode/loadedtest.h"
#include "settings/reportcontext.h"

namespace {

// Every single-point reading below (parking forces, differences, RUS checks) takes this row.
constexpr int Last = BrakePoints - 1; // the last measuring point, row 6
constexpr int Front = 0;
constexpr int Rear = 1;
constexpr int Motorcycle = 4;
constexpr int Tractor = 5;
constexpr int Trailer = 6;
// A pedal force at or below this counts as "no pedal value".
constexpr double NoPedal = 0.01;
// The projection needs a pedal force above this.
constexpr double ProjectablePedal = 0.5;
// Gives a motorcycle's axles pedal values, so that its verdict is not "checked".
constexpr double MotorcyclePedal = 0.02;
// A parking force above this counts as measured.
constexpr double ParkingForceMin = 0.01;
// Below this weight the RUS parking bars are yellow: no usable ratio.
constexpr double RusParkingWeightMin = 50.0;
constexpr double RusChartGravity = 9.81;

// The last point in table order whose pedal force is within the limit; all zero if none is.
OperatingPointValues OperatingPointOf(const BrakeTableRecord &table, double pedalForceMax) {
    OperatingPointValues point;
    // No early exit, so a later row within the limit overwrites an earlier one: pedals 100, 300,
    // 1200, 500 with a limit of 1000 pick the fourth row, not the one with the largest force.
    for (int k = 0; k < BrakePoints; ++k) {
        if (table.Pedal[k] <= pedalForceMax)
            point = {double(table.Left[k]), double(table.Right[k]), double(table.Diff[k]),
                     double(table.Pedal[k])};
    }
    return point;
}

// Per cent, truncated (EU, PL), or the plain fraction (RUS).
double Ratio(CountryVariant variant, double force, double weightForce) {
    // A force of 4150 against a weight force of 10000 gives 41 (41.5 truncated) in EU and PL, and
    // 0.415 in RUS; callers divide only when a weight is present.
    if (variant == CountryVariant::RUS)
        return force / weightForce;
    return double(Truncate(force * 100 / weightForce));
}

void ProjectToPedalLimit(BrakeVerdicts &v, const LimitSet &limits, int vehicleType,
                         double weightForce) {
    // Only an axle with a usable pedal force is scaled, by PedalForceMax / pedal: a pedal of 400
    // against a limit of 500 gives 1.25. The other axle keeps factor 1.
    if (v.ServiceDecel < limits.DecelMin) {
        for (int axle : {Front, Rear}) {
            const double pedal = v.OperatingPoint[axle].Pedal;
            if (pedal > ProjectablePedal) {
                v.ExtrapolationFactor[axle] = limits.PedalForceMax / pedal;
                v.Extrapolated = true;
            }
        }
    }
    const double front = (v.OperatingPoint[Front].Left + v.OperatingPoint[Front].Right) *
                         v.ExtrapolationFactor[Front];
    const double rear =
        (v.OperatingPoint[Rear].Left + v.OperatingPoint[Rear].Right) * v.ExtrapolationFactor[Rear];
    // A motorcycle is judged by its front wheel alone.
    const double counted = vehicleType == Motorcycle ? front : front + rear;
    // Recomputed even when no factor changed, so a PL motorcycle's ratio always drops the rear;
    // ServiceDecelOk is then judged on this value.
    v.ServiceDecel = double(Truncate(counted * 100 / weightForce));
}

OverallVerdict PlOverallVerdict(const BrakeVerdicts &v, int vehicleType) {
    const double fp = v.OperatingPoint[Front].Pedal;
    const double rp = v.OperatingPoint[Rear].Pedal;
    // A missing weight makes the verdict Checked whatever else holds, because Checked is returned
    // before allowed is looked at.
    bool checked = !v.WeightPresent;
    bool allowed = v.ServiceDecelOk && v.FrontDiffOk;
    if (vehicleType == Trailer) {
        checked = checked || fp <= NoPedal;
        if (v.ParkingMeasured)
            allowed = allowed && v.ParkDecelOk;
    } else {
        // A tractor lacks pedal values only when both axles lack them, other vehicles when either
        // does. A missing parking force also makes them Checked, while a trailer's parking ratio
        // counts only when it is measured.
        const bool noPedals = vehicleType == Tractor ? fp <= NoPedal && rp <= NoPedal
                                                     : fp <= NoPedal || rp <= NoPedal;
        checked = checked || noPedals || !v.ParkingMeasured;
        allowed = allowed && v.RearDiffOk && v.ParkDecelOk;
    }
    if (checked)
        return OverallVerdict::Checked;
    return allowed ? OverallVerdict::Allowed : OverallVerdict::NotAllowed;
}

DiffBand RusParkingBand(double totalWeight, double forceSum, double gravity, double parkDecelMin) {
    // Tested before dividing, so a zero weight gives AtLimit rather than a division by zero. A sum
    // of 3000 with weight 1500 and gravity 9.81 gives 3000 / 14715 = 0.204, which is OK against a
    // minimum of 0.16.
    if (totalWeight < RusParkingWeightMin)
        return DiffBand::AtLimit;
    return forceSum / (totalWeight * gravity) >= parkDecelMin ? DiffBand::OK : DiffBand::NotOk;
}

} // namespace

BrakeVerdicts ComputeBrakeVerdicts(const LoadedTest &test, const ReportContext &context,
                                   const LimitSet &limits) {
    BrakeVerdicts v;
    const DecodedTest &decoded = test.decoded;
    v.BrakeSectionsFound = decoded.BrakeSectionsFound;
    // Without brake sections every other field keeps its default, Overall included.
    if (!decoded.BrakeSectionsFound)
        return v;

    const CountryVariant variant = context.countryVariant;
    const bool pl = variant == CountryVariant::PL;
    // Mapped by the same call SelectLimits uses, so the type agrees with the entry of limits
    // selected for the same settings.
    const int vehicleType = LimitsVehicleType(variant, context.settings.VehicleType);
    const double weightForce = decoded.TotalWeight * context.GravityFactor;
    v.WeightPresent = decoded.TotalWeight > WeightPresentMin;

    for (int axle : {Front, Rear})
        v.OperatingPoint[axle] = OperatingPointOf(decoded.BrakeTable[axle], limits.PedalForceMax);

    if (v.WeightPresent) {
        const double front = v.OperatingPoint[Front].Left + v.OperatingPoint[Front].Right;
        const double rear = v.OperatingPoint[Rear].Left + v.OperatingPoint[Rear].Right;
        v.ServiceDecel = Ratio(variant, rear + front, weightForce);
        if (pl)
            ProjectToPedalLimit(v, limits, vehicleType, weightForce);
        v.ServiceDecelOk = v.ServiceDecel >= limits.DecelMin;
    }

    // A Polish motorcycle's rear wheel brake stands in for the parking brake.
    const Brake parkingSource = pl && vehicleType == Motorcycle ? Brake::Rear : Brake::Parking;
    // Forces of the last point, read with or without a weight; only the ratio below needs one.
    v.ParkLeft = decoded.brake(parkingSource).Left[Last];
    v.ParkRight = decoded.brake(parkingSource).Right[Last];
    v.ParkingMeasured = v.ParkLeft > ParkingForceMin || v.ParkRight > ParkingForceMin;
    if (v.WeightPresent) {
        v.ParkDecel = Ratio(variant, v.ParkLeft + v.ParkRight, weightForce);
        v.ParkDecelOk = v.ParkDecel >= limits.ParkDecelMin;
    }

    if (pl) {
        if (v.WeightPresent) {
            if (vehicleType == Motorcycle) {
                // Set after the projection has used the real pedals. Since 0.02 lies above
                // NoPedal, PlOverallVerdict never finds a motorcycle without pedals, and its
                // difference flags stay true.
                v.OperatingPoint[Front].Pedal = MotorcyclePedal;
                v.OperatingPoint[Rear].Pedal = MotorcyclePedal;
            } else {
                v.FrontDiffOk = v.OperatingPoint[Front].Diff <= limits.DiffLimitMax;
                v.RearDiffOk = v.OperatingPoint[Rear].Diff <= limits.DiffLimitMax;
            }
        }
        // Only PL sets an overall verdict; EU and RUS keep None.
        v.Overall = PlOverallVerdict(v, vehicleType);
    }
    return v;
}

DiffBand DifferenceBand(double d, int okMax, int limitMax) {
    // Whole-number limits compared as d < limit + 1; not OK first, so it wins where okMax is the
    // larger bound.
    if (!(d < limitMax + 1.0))
        return DiffBand::NotOk;
    // With okMax 10 and limitMax 20: d 10.5 is OK (below 11), d 11 is AtLimit, and d 21 is NotOk
    // at the test above.
    return d < okMax + 1.0 ? DiffBand::OK : DiffBand::AtLimit;
}

BandLimits BandLimitsOf(const LimitSet &limits, Brake brake) {
    if (brake == Brake::Parking)
        return {limits.ParkDiffOkMax, limits.ParkDiffLimitMax};
    return {limits.DiffOkMax, limits.DiffLimitMax};
}

bool DifferenceJudged(const LoadedTest &test, Brake brake) {
    return !(test.decoded.IsMotorcycle && brake != Brake::Parking);
}

DiffBand BrakeDiffBand(const LoadedTest &test, const LimitSet &limits, Brake brake) {
    // An unjudged difference is never read, so a motorcycle axle's Left-only line cannot colour
    // its bars.
    if (!DifferenceJudged(test, brake))
        return DiffBand::OK;
    const BandLimits bands = BandLimitsOf(limits, brake);
    return DifferenceBand(test.decoded.brake(brake).Diff[Last], bands.OkMax, bands.LimitMax);
}

DiffBand RusParkingBandFromMaxima(const LoadedTest &test, const ReportContext &context,
                                  const LimitSet &limits) {
    const SectionMax &maxima = test.curves.maxima(BrakeSection::Parking);
    return RusParkingBand(test.decoded.TotalWeight, double(maxima.MaxLeft) + maxima.MaxRight,
                          context.GravityFactor, limits.ParkDecelMin);
}

DiffBand RusParkingBandFromLastPoint(const LoadedTest &test, const LimitSet &limits) {
    const BrakeTableRecord &parking = test.decoded.brake(Brake::Parking);
    return RusParkingBand(test.decoded.TotalWeight,
                          double(parking.Left[Last]) + parking.Right[Last], RusChartGravity,
                          limits.ParkDecelMin);
}

DiffBand ReportBarBand(const LoadedTest &test, const ReportContext &context, const LimitSet &limits,
                       Brake brake) {
    // The RUS parking brake takes its ratio band from the section maxima instead of its
    // difference; every other brake and variant falls through to the difference band.
    if (brake == Brake::Parking && context.countryVariant == CountryVariant::RUS)
        return RusParkingBandFromMaxima(test, context, limits);
    return BrakeDiffBand(test, limits, brake);
}

RusDiffCheck RusBrakeTableDiffCheck(const LoadedTest &test, const LimitSet &limits, Brake axle) {
    RusDiffCheck check;
    check.Diff = test.decoded.brake(axle).Diff[Last];
    check.DiffMax = limits.DiffOkMax;
    // A difference equal to DiffMax passes, and a motorcycle axle always passes.
    check.Ok = !DifferenceJudged(test, axle) || check.Diff <= check.DiffMax;
    return check;
}
