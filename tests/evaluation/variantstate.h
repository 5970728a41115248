// A fresh state of one country variant for the evaluation tests.
#pragma once

#include "app/appstate.h"

#include <memory>

// The variant comes from the language table's content, as in an installation whose third
// language is Polish or Russian; a car of registration period 1 unless told otherwise.
inline std::unique_ptr<AppState> VariantState(CountryVariant variant, int vehicleType = 1,
                                              int languageIndex = 1) {
    auto state = std::make_unique<AppState>();
    const char *third = variant == CountryVariant::PL    ? "polnisch"
                        : variant == CountryVariant::RUS ? "russisch"
                                                         : "französisch";
    state->languageTable.setText(txtLangThird, 1, QString::fromUtf8(third));
    state->deriveCountryVariant();
    state->LanguageIndex = languageIndex;
    state->settings.VehicleType = vehicleType;
    state->settings.RegistrationPeriod = 1;
    return state;
}
