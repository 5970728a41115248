#include "settings/reportcontext.h"

void ReportContext::deriveCountryVariant() {
    countryVariant = DeriveCountryVariant(languageTable);
    GravityFactor = GravityFactorOf(countryVariant);
}
