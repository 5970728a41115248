/*
 * Sets the country variant from the language table, then the gravity factor for that variant.
 */
#include "appstate.h"

void AppState::deriveCountryVariant() {
    countryVariant = DeriveCountryVariant(languageTable);
    GravityFactor = GravityFactorOf(countryVariant);
}
