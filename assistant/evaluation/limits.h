// The limits that apply now, with one meaning for every country variant.
#pragma once

#include "settings/limitstables.h"
#include "settings/sprachen.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct LoadedTest;
struct ReportContext;

struct LimitSet {
    QString ClassName;
    double DecelMin = 0;      // per cent (EU, PL) or fraction of g (RUS)
    double ParkDecelMin = 0;  // per cent (EU, PL) or fraction of g (RUS)
    double PedalForceMax = 0; // N
    int32_t DiffOkMax = 0;
    int32_t DiffLimitMax = 0;
    int32_t ParkDiffOkMax = 0;
    int32_t ParkDiffLimitMax = 0;
    // True when VehicleType or RegistrationPeriod named no entry of the variant's table and the
    // nearest entry was taken instead (a hand-edited settings file, a RUS test of a tractor).
    bool SelectionClamped = false;
};

// Selected afresh at every use from the country variant, the language, the vehicle type, the
// registration period and (for the Polish trailer) the decoded total weight.
LimitSet SelectLimits(const LoadedTest &test, const ReportContext &context);

// The same selection from explicit inputs. A VehicleType or RegistrationPeriod outside the
// variant's table is clamped into it (below the first entry the first, above the last the last),
// so every reader always gets real limits; SelectionClamped tells that it happened.
LimitSet SelectLimits(CountryVariant variant, int languageIndex, int vehicleType,
                      int registrationPeriod, double totalWeight, double gravityFactor);

// ClassName of the entry that SelectLimits selects now.
QString SelectedClassName(const LoadedTest &test, const ReportContext &context);
