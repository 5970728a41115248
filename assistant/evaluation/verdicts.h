// The assistant's own judgement of the brakes against the national limits.
#pragma once

#include "evaluation/limits.h"

#include <array>

struct AppState;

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
BrakeVerdicts ComputeBrakeVerdicts(const AppState &state, const LimitSet &limits);

// Band of a whole-percent difference d for the pair (okMax, limitMax); not OK takes precedence
// where okMax > limitMax.
DiffBand DifferenceBand(double d, int okMax, int limitMax);
