// The limits that apply now, with one meaning for every country variant.
#pragma once

#include <QString>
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
};

// Selected afresh at every use from the country variant, the language, the vehicle type, the
// registration period and (for the Polish trailer) the decoded total weight.
LimitSet SelectLimits(const AppState &state);
