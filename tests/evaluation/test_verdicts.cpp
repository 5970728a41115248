// Brake verdicts of the three country variants: operating point, ratios, the Polish projection,
// difference checks and overall verdict, and the bands and colours the bars and tables use.
#include "evaluation/evaluate.h"
#include "evaluation/verdicts.h"
#include "variantstate.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A state of the variant whose test has brake sections.
std::unique_ptr<AppState> StateFor(CountryVariant variant, int vehicleType = 1) {
    auto state = VariantState(variant, vehicleType);
    state->decoded.BrakeSectionsFound = true;
    return state;
}

// Fills all seven points of a brake with one left/right force, difference and pedal force.
void SetBrake(AppState &state, Brake brake, int left, int right, int diff, int pedal) {
    BrakeTableRecord &table = state.decoded.brake(brake);
    table.Left.fill(left);
    table.Right.fill(right);
    table.Diff.fill(diff);
    table.Pedal.fill(pedal);
}

BrakeVerdicts Evaluate(const AppState &state) {
    return ComputeBrakeVerdicts(state, state, SelectLimits(state, state));
}

} // namespace

TEST(OperatingPoint, IsTheLastPointWithinThePedalLimitInTableOrder) {
    auto state = StateFor(CountryVariant::PL); // car: pedal limit 500 N
    BrakeTableRecord &front = state->decoded.brake(Brake::Front);
    front.Pedal = {200, 400, 600, 300, 500, 700, 450};
    front.Left = {1000, 2000, 9000, 1500, 2500, 9500, 2200};
    front.Right = {1100, 2100, 9100, 1600, 2600, 9600, 2300};
    front.Diff = {1, 2, 3, 4, 5, 6, 7};
    state->decoded.brake(Brake::Rear).Pedal.fill(501); // none within the limit

    const BrakeVerdicts v = Evaluate(*state);
    const OperatingPointValues &point = v.OperatingPoint[0];
    EXPECT_DOUBLE_EQ(point.Pedal, 450);
    EXPECT_DOUBLE_EQ(point.Left, 2200);
    EXPECT_DOUBLE_EQ(point.Right, 2300);
    EXPECT_DOUBLE_EQ(point.Diff, 7);
    const OperatingPointValues &rear = v.OperatingPoint[1];
    EXPECT_EQ(rear.Left + rear.Right + rear.Diff + rear.Pedal, 0.0);
}

TEST(OperatingPoint, AllPedalsAboveTheLimitGiveZeroAndAPolishCheckedVerdict) {
    for (int type = 1; type <= 5; ++type) {
        auto state = StateFor(CountryVariant::PL, type);
        state->decoded.TotalWeight = 1200;
        for (Brake b : {Brake::Front, Brake::Rear, Brake::Parking})
            SetBrake(*state, b, 3000, 3000, 0, 800); // every limit is at most 700 N
        const BrakeVerdicts v = Evaluate(*state);
        EXPECT_EQ(v.OperatingPoint[0].Left + v.OperatingPoint[0].Right, 0.0) << type;
        EXPECT_EQ(v.OperatingPoint[1].Left + v.OperatingPoint[1].Right, 0.0) << type;
        EXPECT_DOUBLE_EQ(v.ServiceDecel, 0.0);
        // A motorcycle's axles are given pedal values, so its verdict is reached.
        if (type != 4) {
            EXPECT_EQ(v.Overall, OverallVerdict::Checked) << type;
        }
    }
}

TEST(ServiceRatio, IsTruncatedPerCentOrAPlainFraction) {
    struct Case {
        CountryVariant variant;
        double weight;
        int frontLeft, frontRight, rearLeft, rearRight;
        double ratio;
        bool ok;
    };
    const Case cases[] = {
        // EU: (2000 + 2000 + 1000 + 1000) x 100 / (1000 x 9.81) = 61.16 -> 61.
        {CountryVariant::EU, 1000, 2000, 2000, 1000, 1000, 61, true},
        // Exactly the limit passes: 4905 N on 1000 kg is 50.0 %.
        {CountryVariant::EU, 1000, 1500, 1500, 1000, 905, 50, true},
        {CountryVariant::EU, 1000, 1500, 1500, 1000, 904, 49, false},
        // PL uses 10.0: 2500 x 100 / 5000 = 50 (no projection needed: the ratio reaches 50).
        {CountryVariant::PL, 500, 1000, 1000, 250, 250, 50, true},
        // RUS: 5788 / 9810 = 0.59001 is not truncated and passes 0.59; 5787 N do not.
        {CountryVariant::RUS, 1000, 1447, 1447, 1447, 1447, 5788 / 9810.0, true},
        {CountryVariant::RUS, 1000, 1447, 1447, 1447, 1446, 5787 / 9810.0, false},
        {CountryVariant::RUS, 1000, 2000, 2000, 1000, 1000, 6000 / 9810.0, true},
    };
    for (const Case &c : cases) {
        auto state = StateFor(c.variant);
        state->decoded.TotalWeight = c.weight;
        SetBrake(*state, Brake::Front, c.frontLeft, c.frontRight, 0, 100);
        SetBrake(*state, Brake::Rear, c.rearLeft, c.rearRight, 0, 100);
        const BrakeVerdicts v = Evaluate(*state);
        SCOPED_TRACE(testing::Message() << CountryVariantName(c.variant) << " " << c.ratio);
        EXPECT_TRUE(v.WeightPresent);
        EXPECT_DOUBLE_EQ(v.ServiceDecel, c.ratio);
        EXPECT_EQ(v.ServiceDecelOk, c.ok);
        EXPECT_FALSE(v.Extrapolated);
    }
}

TEST(PolishProjection, ProjectsTheForcesToThePedalLimitWhenTheRatioIsTooLow) {
    auto state = StateFor(CountryVariant::PL); // car: DecelMin 50, pedal limit 500 N
    state->decoded.TotalWeight = 1000;         // weight force 10000 N
    SetBrake(*state, Brake::Front, 1500, 1450, 5, 400);
    SetBrake(*state, Brake::Rear, 800, 750, 6, 400);
    SetBrake(*state, Brake::Parking, 1000, 1000, 0, 0);
    // Unprojected 4500 N -> 45 %; with 500 / 400 = 1.25 -> 5625 N -> 56 %.
    const BrakeVerdicts v = Evaluate(*state);
    EXPECT_DOUBLE_EQ(v.ExtrapolationFactor[0], 1.25);
    EXPECT_DOUBLE_EQ(v.ExtrapolationFactor[1], 1.25);
    EXPECT_TRUE(v.Extrapolated);
    EXPECT_DOUBLE_EQ(v.ServiceDecel, 56);
    EXPECT_TRUE(v.ServiceDecelOk);
    // The operating point keeps the measured forces.
    EXPECT_DOUBLE_EQ(v.OperatingPoint[0].Left, 1500);
    EXPECT_DOUBLE_EQ(v.OperatingPoint[1].Right, 750);
    EXPECT_EQ(v.Overall, OverallVerdict::Allowed);
}

TEST(PolishProjection, AppliesOnlyToAxlesWithAPedalAboveHalfANewton) {
    auto state = StateFor(CountryVariant::PL);
    state->decoded.TotalWeight = 1000;
    SetBrake(*state, Brake::Front, 1500, 1500, 0, 400);
    SetBrake(*state, Brake::Rear, 500, 500, 0, 0);
    state->decoded.brake(Brake::Rear).Pedal[6] = 1;  // whole newtons: 1 is above 0.5
    state->decoded.brake(Brake::Front).Pedal[6] = 0; // exactly zero: no factor
    // Front operating point is point 6 with pedal 0, rear point 6 with pedal 1 (factor 500).
    const BrakeVerdicts v = Evaluate(*state);
    EXPECT_DOUBLE_EQ(v.ExtrapolationFactor[0], 1.0);
    EXPECT_DOUBLE_EQ(v.ExtrapolationFactor[1], 500.0);
    EXPECT_TRUE(v.Extrapolated);
}

TEST(PolishProjection, AMotorcycleIsJudgedByItsFrontWheelAndItsRearBrakeServesAsParkingBrake) {
    auto state = StateFor(CountryVariant::PL, 4); // DecelMin 45, ParkDecelMin 33, pedal 400
    state->decoded.IsMotorcycle = true;
    state->decoded.TotalWeight = 200; // weight force 2000 N
    SetBrake(*state, Brake::Front, 1000, 0, 80, 300);
    SetBrake(*state, Brake::Rear, 700, 0, 90, 300);
    const BrakeVerdicts v = Evaluate(*state);
    // Both wheels give 85 %, so no projection; the front wheel alone gives 50 %.
    EXPECT_FALSE(v.Extrapolated);
    EXPECT_DOUBLE_EQ(v.ServiceDecel, 50);
    EXPECT_TRUE(v.ServiceDecelOk);
    EXPECT_DOUBLE_EQ(v.ParkLeft, 700);
    EXPECT_TRUE(v.ParkingMeasured);
    EXPECT_DOUBLE_EQ(v.ParkDecel, 35);
    EXPECT_TRUE(v.ParkDecelOk);
    // Differences do not count for a motorcycle; its pedals are marked as present.
    EXPECT_TRUE(v.FrontDiffOk);
    EXPECT_TRUE(v.RearDiffOk);
    EXPECT_DOUBLE_EQ(v.OperatingPoint[0].Pedal, 0.02);
    EXPECT_DOUBLE_EQ(v.OperatingPoint[1].Pedal, 0.02);
    EXPECT_EQ(v.Overall, OverallVerdict::Allowed);
}

TEST(PolishVerdict, FollowsTheRulesOfEachVehicleType) {
    struct Case {
        const char *what;
        int type;
        double weight;
        int frontPedal, rearPedal;
        int parking; // left and right parking force
        int diff;    // difference at every point
        OverallVerdict verdict;
    };
    using V = OverallVerdict;
    // Forces 2000 per wheel on each axle; weight 1000 kg -> 80 %, parking 4000 N -> 40 %.
    const Case cases[] = {
        {"car passes", 1, 1000, 300, 300, 2000, 10, V::Allowed},
        {"car at the difference limit", 1, 1000, 300, 300, 2000, 31, V::Allowed},
        {"car over the difference limit", 1, 1000, 300, 300, 2000, 32, V::NotAllowed},
        {"car without weight", 1, 0, 300, 300, 2000, 10, V::Checked},
        {"car without rear pedal", 1, 1000, 300, 0, 2000, 10, V::Checked},
        {"car without parking brake", 1, 1000, 300, 300, 0, 10, V::Checked},
        {"car with a weak parking brake", 1, 1000, 300, 300, 500, 10, V::NotAllowed},
        {"tractor with one pedal", 5, 1000, 0, 300, 2000, 10, V::Allowed},
        {"tractor without pedals", 5, 1000, 0, 0, 2000, 10, V::Checked},
        {"trailer without parking brake", 6, 1000, 300, 0, 0, 10, V::Allowed},
        {"trailer without parking brake, front difference", 6, 1000, 300, 0, 0, 40, V::NotAllowed},
        {"trailer with a weak parking brake", 6, 1000, 300, 0, 500, 10, V::NotAllowed},
        {"trailer without front pedal", 6, 1000, 0, 300, 2000, 10, V::Checked},
        {"motorcycle without weight", 4, 0, 300, 300, 2000, 10, V::Checked},
    };
    for (const Case &c : cases) {
        auto state = StateFor(CountryVariant::PL, c.type);
        state->decoded.TotalWeight = c.weight;
        SetBrake(*state, Brake::Front, 2000, 2000, c.diff, c.frontPedal);
        SetBrake(*state, Brake::Rear, 2000, 2000, c.diff, c.rearPedal);
        SetBrake(*state, Brake::Parking, c.parking, c.parking, 0, 0);
        EXPECT_EQ(Evaluate(*state).Overall, c.verdict) << c.what;
    }
}

TEST(Verdicts, NothingIsComputedWithoutWeightOrBrakeSections) {
    for (CountryVariant variant : {CountryVariant::EU, CountryVariant::PL, CountryVariant::RUS}) {
        auto state = StateFor(variant);
        SetBrake(*state, Brake::Front, 2000, 2000, 5, 100);
        SetBrake(*state, Brake::Parking, 900, 800, 5, 0);
        state->decoded.TotalWeight = 0.01; // not above 0.01 kg: no weight
        BrakeVerdicts v = Evaluate(*state);
        SCOPED_TRACE(CountryVariantName(variant));
        EXPECT_FALSE(v.WeightPresent);
        EXPECT_DOUBLE_EQ(v.ServiceDecel, 0);
        EXPECT_FALSE(v.ServiceDecelOk);
        EXPECT_DOUBLE_EQ(v.ParkDecel, 0);
        EXPECT_TRUE(v.ParkingMeasured); // the parking forces are still read
        EXPECT_DOUBLE_EQ(v.OperatingPoint[0].Left, 2000);
        EXPECT_EQ(v.Overall,
                  variant == CountryVariant::PL ? OverallVerdict::Checked : OverallVerdict::None);

        state->decoded.BrakeSectionsFound = false;
        state->decoded.TotalWeight = 1000;
        v = Evaluate(*state);
        EXPECT_FALSE(v.BrakeSectionsFound);
        EXPECT_DOUBLE_EQ(v.OperatingPoint[0].Left, 0);
        EXPECT_EQ(v.Overall, OverallVerdict::None);
    }
}

TEST(ParkingRatio, IsJudgedAgainstTheParkingLimitOfEachVariant) {
    struct Case {
        CountryVariant variant;
        int left, right;
        double ratio;
        bool ok;
    };
    const Case cases[] = {
        {CountryVariant::EU, 785, 785, 16, true},  // 1570 / 9810 = 16.0 %
        {CountryVariant::EU, 784, 784, 15, false}, // 15.98 % truncated
        {CountryVariant::PL, 800, 800, 16, true},  // 1600 / 10000
        {CountryVariant::RUS, 800, 800, 1600 / 9810.0, true},
        {CountryVariant::RUS, 780, 780, 1560 / 9810.0, false},
    };
    for (const Case &c : cases) {
        auto state = StateFor(c.variant);
        state->decoded.TotalWeight = 1000;
        SetBrake(*state, Brake::Parking, c.left, c.right, 0, 0);
        const BrakeVerdicts v = Evaluate(*state);
        SCOPED_TRACE(CountryVariantName(c.variant));
        EXPECT_DOUBLE_EQ(v.ParkDecel, c.ratio);
        EXPECT_EQ(v.ParkDecelOk, c.ok);
    }
}

TEST(BarBands, UseTheLastDifferenceOfEachBrake) {
    auto state = StateFor(CountryVariant::EU);
    state->decoded.brake(Brake::Front).Diff = {90, 90, 90, 90, 90, 90, 20};
    state->decoded.brake(Brake::Rear).Diff = {0, 0, 0, 0, 0, 0, 21};
    state->decoded.brake(Brake::Parking).Diff = {0, 0, 0, 0, 0, 0, 50};
    const LimitSet limits = SelectLimits(*state, *state);
    EXPECT_EQ(BrakeDiffBand(*state, limits, Brake::Front), DiffBand::OK);
    EXPECT_EQ(BrakeDiffBand(*state, limits, Brake::Rear), DiffBand::AtLimit);
    EXPECT_EQ(BrakeDiffBand(*state, limits, Brake::Parking), DiffBand::NotOk);
    EXPECT_EQ(ReportBarBand(*state, *state, limits, Brake::Parking), DiffBand::NotOk);
}

TEST(RusParkingBars, TakeTheirColourFromTheRatio) {
    struct Case {
        const char *what;
        double weight;
        int maxLeft, maxRight;   // parking section maxima (report bars)
        int lastLeft, lastRight; // last parking point (bar chart)
        DiffBand fromMaxima, fromLastPoint;
    };
    using B = DiffBand;
    const Case cases[] = {
        {"no usable weight", 49.9, 5000, 5000, 5000, 5000, B::AtLimit, B::AtLimit},
        // 1000 kg: 1570 N reach 0.16 with 9.81.
        {"both above", 1000, 800, 800, 800, 800, B::OK, B::OK},
        {"both below", 1000, 700, 700, 700, 700, B::NotOk, B::NotOk},
        {"maxima above, last point below", 1000, 900, 900, 100, 100, B::OK, B::NotOk},
        {"exactly 50 kg counts", 50, 40, 40, 40, 40, B::OK, B::OK},
    };
    for (const Case &c : cases) {
        auto state = StateFor(CountryVariant::RUS);
        state->decoded.TotalWeight = c.weight;
        state->curves.SectionMaxima[16] = {c.maxLeft, 0, c.maxRight};
        state->decoded.brake(Brake::Parking).Left[6] = c.lastLeft;
        state->decoded.brake(Brake::Parking).Right[6] = c.lastRight;
        state->decoded.brake(Brake::Parking).Diff[6] = 99; // the difference plays no part
        const LimitSet limits = SelectLimits(*state, *state);
        EXPECT_EQ(RusParkingBandFromMaxima(*state, *state, limits), c.fromMaxima) << c.what;
        EXPECT_EQ(RusParkingBandFromLastPoint(*state, limits), c.fromLastPoint) << c.what;
        EXPECT_EQ(ReportBarBand(*state, *state, limits, Brake::Parking), c.fromMaxima) << c.what;
    }
}

TEST(RusParkingBars, TheBarChartKeeps981WhereTheReportUsesTheGravityFactor) {
    // A table that is Russian keeps 9.81; a state with another gravity factor shows which rule
    // reads it: 1600 N on 1000 kg is 0.163 with 9.81 and 0.145 with 11.
    auto state = StateFor(CountryVariant::RUS);
    state->GravityFactor = 11.0;
    state->decoded.TotalWeight = 1000;
    state->curves.SectionMaxima[16] = {800, 0, 800};
    state->decoded.brake(Brake::Parking).Left[6] = 800;
    state->decoded.brake(Brake::Parking).Right[6] = 800;
    const LimitSet limits = SelectLimits(*state, *state);
    EXPECT_EQ(RusParkingBandFromMaxima(*state, *state, limits), DiffBand::NotOk);
    EXPECT_EQ(RusParkingBandFromLastPoint(*state, limits), DiffBand::OK);
}

TEST(RusDiffCheck, IsRedAboveTheOneBound) {
    struct Case {
        int type, diff;
        bool ok;
    };
    const Case cases[] = {{1, 20, true}, {1, 21, false}, {3, 25, true}, {4, 26, false}};
    for (const Case &c : cases) {
        auto state = StateFor(CountryVariant::RUS, c.type);
        state->decoded.brake(Brake::Rear).Diff = {99, 99, 99, 99, 99, 99, c.diff};
        const RusDiffCheck check =
            RusBrakeTableDiffCheck(*state, SelectLimits(*state, *state), Brake::Rear);
        EXPECT_EQ(check.Diff, c.diff);
        EXPECT_EQ(check.DiffMax, c.type == 1 ? 20 : 25);
        EXPECT_EQ(check.Ok, c.ok) << c.type << " " << c.diff;
    }
}

TEST(DifferenceJudgement, ADifferenceBandForEachVariantAndVehicleKind) {
    // The same test in every variant, as a car and as a motorcycle: the front brake has one side
    // only (as a motorcycle's brake lines always read: Right 0, a difference of 100), the rear a
    // difference of 3, the parking brake both sides with a difference of 5 and a ratio below
    // every parking limit (1950 N on 1500 kg). A motorcycle's axles are not judged by their
    // difference; its parking brake is. The Russian parking ratio is a judgement of its own.
    struct Case {
        CountryVariant variant;
        bool motorcycle;
        DiffBand front, rear, parking;
        std::optional<DiffBand> parkDecelBand;
    };
    using B = DiffBand;
    const Case cases[] = {
        {CountryVariant::EU, false, B::NotOk, B::OK, B::OK, std::nullopt},
        {CountryVariant::EU, true, B::OK, B::OK, B::OK, std::nullopt},
        {CountryVariant::PL, false, B::NotOk, B::OK, B::OK, std::nullopt},
        {CountryVariant::PL, true, B::OK, B::OK, B::OK, std::nullopt},
        {CountryVariant::RUS, false, B::NotOk, B::OK, B::OK, B::NotOk},
        {CountryVariant::RUS, true, B::OK, B::OK, B::OK, B::NotOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << CountryVariantName(c.variant) << (c.motorcycle ? " motorcycle" : " car"));
        auto state = StateFor(c.variant, c.motorcycle ? 4 : 1);
        state->decoded.IsMotorcycle = c.motorcycle;
        state->decoded.FrontBrakePresent = true;
        state->decoded.RearBrakePresent = true;
        state->decoded.ParkingBrakePresent = true;
        state->decoded.TotalWeight = 1500;
        SetBrake(*state, Brake::Front, 3000, 0, 100, 200);
        SetBrake(*state, Brake::Rear, 1500, 1450, 3, 200);
        SetBrake(*state, Brake::Parking, 1000, 950, 5, 0);
        state->curves.SectionMaxima[16] = {1000, 0, 950};

        const EvaluatedTest e = ::Evaluate(*state, *state);
        const int front = static_cast<int>(Brake::Front);
        const int rear = static_cast<int>(Brake::Rear);
        const int parking = static_cast<int>(Brake::Parking);
        EXPECT_EQ(e.DiffBands[front], c.front);
        EXPECT_EQ(e.DiffBands[rear], c.rear);
        EXPECT_EQ(e.DiffBands[parking], c.parking);
        EXPECT_EQ(e.DiffJudged[front], !c.motorcycle);
        EXPECT_EQ(e.DiffJudged[rear], !c.motorcycle);
        EXPECT_TRUE(e.DiffJudged[parking]);
        EXPECT_EQ(e.ParkDecelBand, c.parkDecelBand);
        // The Russian brake table's check (100 % is above every bound) follows the same rule.
        EXPECT_EQ(e.RusDiffChecks[front].Ok, c.motorcycle);
        // The ratio fails the parking brake through its own verdict, never through its band.
        EXPECT_FALSE(e.Verdicts.ParkDecelOk);
    }
}
