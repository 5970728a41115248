// The assistant's own judgement of the brakes against the national limits.
#pragma once

#include "decode/decodedtest.h"
#include "evaluation/limits.h"

#include <array>

struct LoadedTest;
struct ReportContext;

// Band of a left/right difference, as the bars colour it.
enum class DiffBand { OK, AtLimit, NotOk };

// Polish overall verdict; None in the other variants.
enum class OverallVerdict { None, Allowed, NotAllowed, Checked };

// The point of the brake table at which an axle is judged.
struct OperatingPointValues {
    double Left = 0;
    double Right = 0;
    double Diff = 0;
    double Pedal = 0;
};

// Results of one evaluation, computed while a report is drawn (identical for printer and
// preview). Values the rules do not compute for a test keep their defaults and the matching
// "...Computed" flag stays false, so callers can tell "not computed" from a value.
struct BrakeVerdicts {
    bool BrakeSectionsFound = false; // nothing below is computed without brake sections
    bool WeightPresent = false;      // TotalWeight > 0.01
    std::array<OperatingPointValues, 2> OperatingPoint{}; // Front, Rear
    std::array<double, 2> ExtrapolationFactor{1.0, 1.0};  // Front, Rear
    bool Extrapolated = false;
    double ServiceDecel = 0; // per cent (EU, PL) or fraction of g (RUS); needs a weight
    bool ServiceDecelOk = false;
    double ParkLeft = 0; // forces the parking brake is judged by
    double ParkRight = 0;
    bool ParkingMeasured = false;
    double ParkDecel = 0; // needs a weight
    bool ParkDecelOk = false;
    bool FrontDiffOk = true; // PL only, with a weight
    bool RearDiffOk = true;
    OverallVerdict Overall = OverallVerdict::None;
};

// Operating point, ratios, PL projection, PL difference checks and overall verdict.
BrakeVerdicts ComputeBrakeVerdicts(const LoadedTest &test, const ReportContext &context,
                                   const LimitSet &limits);

// Band of a whole-percent difference d for the pair (okMax, limitMax); not OK takes precedence
// where okMax > limitMax.
DiffBand DifferenceBand(double d, int okMax, int limitMax);

// A weight counts as present above this many kilograms.
constexpr double WeightPresentMin = 0.01;

// The two bounds of a band pair: (DiffOkMax, DiffLimitMax) for the axles, (ParkDiffOkMax,
// ParkDiffLimitMax) for the parking brake.
struct BandLimits {
    int OkMax = 0;
    int LimitMax = 0;
};
BandLimits BandLimitsOf(const LimitSet &limits, Brake brake);

// Whether a brake's left/right difference is judged at all. A motorcycle has one brake per axle:
// its axles' brake lines hold the single wheel as Left and 0 as Right, so their "difference" is
// no measurement and is not judged. Its parking brake, read with both sides, is judged as any
// other.
bool DifferenceJudged(const LoadedTest &test, Brake brake);

// Band of the last measured difference of a brake (BrakeTable[brake].Diff[6]) against that
// brake's band pair; the band of the difference texts under the bars. A difference that is not
// judged (DifferenceJudged) is OK: it never fails the test.
DiffBand BrakeDiffBand(const LoadedTest &test, const LimitSet &limits, Brake brake);

// RUS parking brake, coloured by its ratio instead of its difference; returned as the band whose
// colour it takes: OK green, AtLimit yellow (a weight below 50 kg), NotOk red.
// The report's bars: (SectionMaxima of the parking section, left + right) / (TotalWeight x
// GravityFactor) against ParkDecelMin.
DiffBand RusParkingBandFromMaxima(const LoadedTest &test, const ReportContext &context,
                                  const LimitSet &limits);
// The bar chart (screen tab and bar report): (Left[6] + Right[6] of the parking brake) /
// (TotalWeight x 9.81) against ParkDecelMin; 9.81 whatever the gravity factor.
DiffBand RusParkingBandFromLastPoint(const LoadedTest &test, const LimitSet &limits);

// The colour band of a brake's bars in the report: the difference band, except the RUS parking
// brake, which follows RusParkingBandFromMaxima.
DiffBand ReportBarBand(const LoadedTest &test, const ReportContext &context, const LimitSet &limits,
                       Brake brake);

// RUS check of an axle's last measured difference in the brake table: red when Diff[6] exceeds
// the one bound DiffMax, green otherwise; always OK where the difference is not judged.
struct RusDiffCheck {
    int Diff = 0;    // BrakeTable[axle].Diff[6]
    int DiffMax = 0; // the RUS bound (LimitSet::DiffOkMax)
    bool Ok = true;
};
RusDiffCheck RusBrakeTableDiffCheck(const LoadedTest &test, const LimitSet &limits, Brake axle);
