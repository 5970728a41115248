/*
 * Clamps the language index to 1..3, then derives the country variant and its gravity factor from
 * the language table.
 */
#include "settings/reportcontext.h"

#include <algorithm>

void ReportContext::deriveCountryVariant() {
    countryVariant = DeriveCountryVariant(languageTable);
    GravityFactor = GravityFactorOf(countryVariant);
}

void ReportContext::applyLanguage() {
    LanguageIndex = std::clamp(LanguageIndex, 1, 3);
    deriveCountryVariant();
}
