// One evaluation of a loaded test in its report context: everything the reports, the bar and
// curve views and kovactl show judge the test by. Computed once per loaded test; whoever draws
// reads it and writes nothing back, so drawing twice gives the same page.
#pragma once

#include "decode/loadedtest.h"
#include "evaluation/verdicts.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct ReportContext;

struct EvaluatedTest {
    LimitSet Limits;
    BrakeVerdicts Verdicts;

    // The operating-point forces (front left, front right, rear left, rear right) that the brake
    // force distribution splits; zero without brake sections.
    std::array<double, 4> BrakeForceSums{};

    // Per brake, indexed by Brake: the band of its last measured difference; the band its bars
    // take in the numeric report (the Russian parking brake by its ratio from the section
    // maxima); the band its bars take in the bar chart (the Russian parking brake by its ratio
    // from the last measured point).
    std::array<DiffBand, BrakeCount> DiffBands{};
    std::array<DiffBand, BrakeCount> ReportBarBands{};
    std::array<DiffBand, BrakeCount> ChartBarBands{};
    // Per brake: whether its difference is judged (see DifferenceJudged). Where it is not, its
    // band is OK and its bars take no verdict colour, unless they are coloured by a ratio.
    std::array<bool, BrakeCount> DiffJudged{true, true, true};
    // The Russian parking brake's judgement by its ratio, as its bars in the numeric report take
    // it (RusParkingBandFromMaxima): a judgement of its own beside its difference band (always OK
    // with the bounds 100/100). Empty in the other variants and without a parking-brake section.
    std::optional<DiffBand> ParkDecelBand;
    // The Russian check of each axle's last difference (front, rear).
    std::array<RusDiffCheck, 2> RusDiffChecks{};

    // Section maxima of the numeric report's brake graphics: those of the brake line table (a
    // motorcycle, which has no bars, keeps the maxima of its curves).
    std::array<SectionMax, CurveSet::SectionCount> BrakeGraphicsMaxima{};
    // 1.1 x the largest left or right maximum of the front, rear and parking sections of
    // BrakeGraphicsMaxima: the common scale of the brake graphics.
    double BrakeGraphicsScale = 0;
    // The largest printed force of the axles (sections 0 and 1) and of the parking brake
    // (section 16) of the test's curves: they choose the full scales of the force bars.
    int AxleLargestForce = 0;
    int ParkingLargestForce = 0;
    // CurveMax of every channel.
    std::array<int32_t, CurveSet::ChannelCount> CurveMaxima{};

    // The employee text the reports close with; empty when the test names none.
    QString EmployeeLine;
};

EvaluatedTest Evaluate(const LoadedTest &test, const ReportContext &context);

// Largest printed force of the axles (sections 0 and 1) and of the parking brake (section 16).
int AxleLargestForce(const CurveSet &curves);
int ParkingLargestForce(const CurveSet &curves);
