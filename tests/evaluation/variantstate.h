// A fresh state of one country variant for the evaluation tests.
#pragma once

#include "teststate.h"

#include <memory>

// The variant comes from the language table's content, as in an installation whose third
// language is Polish or Russian; a car of registration period 1 unless told otherwise.
inline std::unique_ptr<AppState> VariantState(CountryVariant variant, int vehicleType = 1,
                                              int languageIndex = 1) {
    auto state = MakeTestState(variant, languageIndex);
    state->settings.VehicleType = vehicleType;
    return state;
}
