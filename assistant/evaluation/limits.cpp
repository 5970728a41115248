/*
 * Builds the LimitSet that applies to a test from the country variant's limits table, so every
 * variant's fields mean the same thing. SelectLimits maps the raw vehicle type and registration
 * period through LimitsVehicleType and LimitsRegistrationPeriod. It then picks an entry: EU by
 * language alone, PL by period and type, RUS by type. FromEu, FromPl or FromRus copies that entry
 * and fills in the bounds its table lacks. The context overload and SelectedClassName only gather
 * the inputs or read the result.
 */
#include "evaluation/limits.h"

#include "decode/loadedtest.h"
#include "settings/limitstables.h"
#include "settings/reportcontext.h"

#include <algorithm>

namespace {

// The EU pedal force limit is a constant, not part of the table.
constexpr double EuPedalForceMax = 1000.0;
// The Polish trailer's overrun force limit is a tenth of its weight force.
constexpr double PlTrailerForceShare = 0.1;
// Vehicle type, after mapping, whose PL pedal limit SelectLimits replaces with the overrun force.
constexpr int PlTrailer = 6;
// RUS has no separate parking difference band: it never leaves OK.
constexpr int RusParkDiffBound = 100;

int ClampInto(int value, int first, int last) {
    return std::clamp(value, first, last);
}

LimitSet FromEu(const tLimitsEu &entry) {
    LimitSet set;
    set.ClassName = QString::fromUtf8(entry.ClassName);
    set.DecelMin = entry.DecelMin;
    set.ParkDecelMin = entry.ParkDecelMin;
    set.PedalForceMax = EuPedalForceMax;
    set.DiffOkMax = entry.DiffOkMax;
    set.DiffLimitMax = entry.DiffLimitMax;
    set.ParkDiffOkMax = entry.ParkDiffOkMax;
    set.ParkDiffLimitMax = entry.ParkDiffLimitMax;
    return set;
}

LimitSet FromPl(const tLimitsPL &entry, int languageIndex) {
    LimitSet set;
    // One class name per language: a language index of 5 clamps to 3 and reads ClassNames[2], and
    // an index of 0 clamps to 1 and reads ClassNames[0].
    set.ClassName = QString::fromUtf8(entry.ClassNames[ClampInto(languageIndex, 1, 3) - 1]);
    set.DecelMin = entry.DecelMin;
    set.ParkDecelMin = entry.ParkDecelMin;
    set.PedalForceMax = entry.PedalForceMax;
    set.DiffOkMax = entry.DiffOkMax;
    set.DiffLimitMax = entry.DiffLimitMax;
    set.ParkDiffOkMax = entry.ParkDiffOkMax;
    set.ParkDiffLimitMax = entry.ParkDiffLimitMax;
    return set;
}

LimitSet FromRus(const tLimitsRus &entry) {
    LimitSet set;
    set.ClassName = QString::fromUtf8(entry.ClassName);
    set.DecelMin = entry.DecelMin;
    set.ParkDecelMin = entry.ParkDecelMin;
    set.PedalForceMax = entry.PedalForceMax;
    // The single RUS bound serves as both bounds, so DifferenceBand never answers AtLimit here:
    // with DiffMax 20, a difference of 20 is OK and 21 is NotOk.
    set.DiffOkMax = entry.DiffMax;
    set.DiffLimitMax = entry.DiffMax;
    set.ParkDiffOkMax = RusParkDiffBound;
    set.ParkDiffLimitMax = RusParkDiffBound;
    return set;
}

} // namespace

LimitSet SelectLimits(CountryVariant variant, int languageIndex, int vehicleType,
                      int registrationPeriod, double totalWeight, double gravityFactor) {
    const int type = LimitsVehicleType(variant, vehicleType);
    LimitSet set;
    switch (variant) {
    case CountryVariant::EU:
        // One identical entry per language; the vehicle does not matter.
        set = FromEu(LimitsEu[ClampInto(languageIndex, 1, LimitsEuCount) - 1]);
        return set;
    case CountryVariant::PL: {
        const int period = LimitsRegistrationPeriod(registrationPeriod);
        set = FromPl(LimitsPL[period - 1][type - 1], languageIndex);
        // A total weight of 2000 with a gravity factor of 9.81 gives 2000 x 9.81 x 0.1 = 1962 in
        // place of the table's pedal limit.
        if (type == PlTrailer)
            set.PedalForceMax = totalWeight * gravityFactor * PlTrailerForceShare;
        // Compares the mapped inputs with the raw ones; the EU case never sets it, because a
        // clamped language index is not reported.
        set.SelectionClamped = type != vehicleType || period != registrationPeriod;
        return set;
    }
    case CountryVariant::RUS:
        set = FromRus(LimitsRus[type - 1]);
        set.SelectionClamped = type != vehicleType;
        return set;
    }
    // Reached only by a variant outside the three cases: every limit stays zero and the class name
    // stays empty.
    return set;
}

LimitSet SelectLimits(const LoadedTest &test, const ReportContext &context) {
    return SelectLimits(context.countryVariant, context.LanguageIndex, context.settings.VehicleType,
                        context.settings.RegistrationPeriod, test.decoded.TotalWeight,
                        context.GravityFactor);
}

QString SelectedClassName(const LoadedTest &test, const ReportContext &context) {
    return SelectLimits(test, context).ClassName;
}
