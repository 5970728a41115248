// The three national limits tables, constant data: one entry per language (EU), per registration
// period and vehicle type (Poland), per vehicle category (Russia).
#pragma once

#include "settings/sprachen.h"

#include <QStringList>
#include <array>
#include <cstdint>

// Texts are UTF-8 here; the Polish class names leave the program as Windows-1250 where bytes are
// written.
struct tLimitsEu {
    const char *ClassName;
    int32_t DecelMin;     // %
    int32_t ParkDecelMin; // %
    int32_t DiffOkMax;    // %
    int32_t DiffLimitMax; // %
    int32_t ParkDiffOkMax;
    int32_t ParkDiffLimitMax;
};

struct tLimitsPL {
    std::array<const char *, 3> ClassNames; // German, English, Polish
    int32_t DecelMin;                       // %
    int32_t ParkDecelMin;                   // %
    int32_t PedalForceMax;                  // N; the trailer's limit follows its weight instead
    int32_t DiffOkMax;
    int32_t DiffLimitMax;
    int32_t ParkDiffOkMax;
    int32_t ParkDiffLimitMax;
};

struct tLimitsRus {
    const char *ClassName;
    double DecelMin; // fraction of g
    int32_t PedalForceMax;
    double ParkDecelMin; // fraction of g
    int32_t DiffMax;     // % ; one bound, no at-limit band
};

constexpr int LimitsEuCount = 3;   // by LanguageIndex 1..3
constexpr int PlPeriodCount = 2;   // RegistrationPeriod 1 from 01.07.1999, 2 up to 30.06.1999
constexpr int PlVehicleTypes = 6;  // car, van, bus, motorcycle, tractor, trailer
constexpr int RusVehicleTypes = 4; // M1, M2, N1, N2

extern const std::array<tLimitsEu, LimitsEuCount> LimitsEu;
extern const std::array<std::array<tLimitsPL, PlVehicleTypes>, PlPeriodCount> LimitsPL;
extern const std::array<tLimitsRus, RusVehicleTypes> LimitsRus;

// The table entry that a vehicle type selects: 1..6 in the PL variant, 1..4 in RUS; the EU table
// does not depend on it (the value is returned clamped to 1..6 there).
int LimitsVehicleType(CountryVariant variant, int vehicleType);
// Whether a vehicle type names a motorcycle in the variant's numbering: the EU variant numbers
// the types as the lane does (4 "MOTORCYCLE"), the Polish table holds its motorcycle at 4
// ("Motorrad"), and the Russian categories M1, M2, N1, N2 hold none (4 is the truck N2).
bool IsMotorcycleType(CountryVariant variant, int vehicleType);
// The registration period that selects the Polish block: 1..2.
int LimitsRegistrationPeriod(int registrationPeriod);

// Names of the variant's entries in table order, as the settings dialog lists them: PL the six
// class names of the period's block in column languageIndex, RUS "M1", "M2", "N1", "N2", EU none.
QStringList ClassNameList(CountryVariant variant, int registrationPeriod, int languageIndex);
