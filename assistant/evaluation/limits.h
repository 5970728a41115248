// The limits that apply now, with one meaning for every country variant.
#pragma once

#include "settings/sprachen.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct AppState;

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
LimitSet SelectLimits(const AppState &state);

// The same selection from explicit inputs. A VehicleType or RegistrationPeriod outside the
// variant's table is clamped into it (below the first entry the first, above the last the last),
// so every reader always gets real limits; SelectionClamped tells that it happened.
LimitSet SelectLimits(CountryVariant variant, int languageIndex, int vehicleType,
                      int registrationPeriod, double totalWeight, double gravityFactor);

// The table entry that a vehicle type selects: 1..6 in the PL variant, 1..4 in RUS; the EU table
// does not depend on it (the value is returned clamped to 1..6 there).
int LimitsVehicleType(CountryVariant variant, int vehicleType);
// The registration period that selects the Polish block: 1..2.
int LimitsRegistrationPeriod(int registrationPeriod);

// Names of the variant's entries in table order, as the settings dialog lists them: PL the six
// class names of the period's block in column languageIndex, RUS "M1", "M2", "N1", "N2", EU none.
QStringList ClassNameList(CountryVariant variant, int registrationPeriod, int languageIndex);

// ClassName of the entry that SelectLimits selects now.
QString SelectedClassName(const AppState &state);
