/*
 * Holds the constant limits tables of the three country variants and the helpers that turn stored
 * settings into indexes into them. Vehicle type and registration period are clamped to each
 * table's range before use. ClassNameList builds the dialog's list from the same tables, so a list
 * item's position plus one is the entry number that the settings store.
 */
#include "settings/limitstables.h"

#include <algorithm>
#include <utility>

// All three entries are the same, so the language index does not change the EU limits.
const std::array<tLimitsEu, LimitsEuCount> LimitsEu = {{
    {"Alle Kfz", 50, 16, 20, 24, 40, 49},
    {"Alle Kfz", 50, 16, 20, 24, 40, 49},
    {"Alle Kfz", 50, 16, 20, 24, 40, 49},
}};

// The motorcycle's bands are narrower than they look: its OK bound lies above its at-limit bound,
// and not OK wins (period 1: a service-brake difference of 1 % is already not OK).
const std::array<std::array<tLimitsPL, PlVehicleTypes>, PlPeriodCount> LimitsPL = {{
    {{
        {{"PKW", "Car", "Sam. osob."}, 50, 16, 500, 20, 31, 20, 31},
        {{"Transporter", "Transporter", "Sam.cięż."}, 45, 16, 700, 20, 31, 20, 31},
        {{"Bus", "Bus", "Autobus"}, 50, 16, 700, 20, 31, 20, 31},
        {{"Motorrad", "Motorbike", "Motocykl"}, 45, 33, 400, 99, 0, 33, 31},
        {{"Traktor", "Tractor", "Ciągnik"}, 27, 16, 700, 20, 31, 20, 31},
        {{"Anhaenger", "Trailer", "Przyczepa"}, 40, 16, 10, 20, 31, 20, 31},
    }},
    {{
        {{"PKW", "Car", "Sam.osob."}, 50, 16, 500, 20, 31, 20, 31},
        {{"Transporter", "Transporter", "Sam.cięż."}, 40, 16, 700, 20, 31, 20, 31},
        {{"Bus", "Bus", "Autobus"}, 45, 16, 700, 20, 31, 20, 31},
        {{"Motorrad", "Motorbike", "Motocykl"}, 45, 33, 400, 99, 31, 33, 31},
        {{"Traktor", "Tractor", "Ciągnik"}, 27, 16, 700, 20, 31, 20, 31},
        {{"Anhaenger", "Trailer", "Przyczepa"}, 40, 16, 10, 20, 31, 20, 31},
    }},
}};

const std::array<tLimitsRus, RusVehicleTypes> LimitsRus = {{
    {"M1", 0.59, 490, 0.16, 20},
    {"M2", 0.51, 686, 0.16, 20},
    {"N1", 0.51, 686, 0.16, 25},
    {"N2", 0.51, 686, 0.16, 25},
}};

// Example: RUS with type 6 gives 4; PL or EU with type 0 gives 1.
int LimitsVehicleType(CountryVariant variant, int vehicleType) {
    return std::clamp(vehicleType, 1,
                      variant == CountryVariant::RUS ? RusVehicleTypes : PlVehicleTypes);
}

bool IsMotorcycleType(CountryVariant variant, int vehicleType) {
    // The type number of each variant's motorcycle; 0 where its classes hold none.
    static constexpr std::pair<CountryVariant, int> MotorcycleTypes[] = {
        {CountryVariant::EU, 4}, {CountryVariant::PL, 4}, {CountryVariant::RUS, 0}};
    // A type of 0 marks a variant without a motorcycle, so RUS gives false for every vehicle type.
    for (const auto &[named, type] : MotorcycleTypes)
        if (named == variant)
            return type != 0 && vehicleType == type;
    return false;
}

int LimitsRegistrationPeriod(int registrationPeriod) {
    return std::clamp(registrationPeriod, 1, PlPeriodCount);
}

QStringList ClassNameList(CountryVariant variant, int registrationPeriod, int languageIndex) {
    QStringList names;
    if (variant == CountryVariant::PL) {
        // The period is clamped, so any stored value selects block 1 or 2. The language index is
        // clamped to the three name columns.
        const auto &block = LimitsPL[LimitsRegistrationPeriod(registrationPeriod) - 1];
        for (const tLimitsPL &entry : block)
            names << QString::fromUtf8(entry.ClassNames[std::clamp(languageIndex, 1, 3) - 1]);
    } else if (variant == CountryVariant::RUS) {
        // The Russian names do not depend on the period or the language.
        for (const tLimitsRus &entry : LimitsRus)
            names << QString::fromUtf8(entry.ClassName);
    }
    // Any variant other than PL and RUS, such as EU, gets an empty list.
    return names;
}
