// Ready states for the tests, built by the application's own factory: no file read, the
// pictures of the build, one country variant chosen by the language table's content.
#pragma once

#include "app/readystate.h"
#include "evaluation/evaluate.h"

#include <memory>

// German (or the language given), a car of registration period 1; the variant comes from the
// third language of the table, as in an installation whose third language is Polish or Russian.
std::unique_ptr<AppState> MakeTestState(CountryVariant variant = CountryVariant::EU,
                                        int languageIndex = 1);

// Switches the state to a variant by the language table's content.
void UseVariant(AppState &state, CountryVariant variant);

// The realistic car test of tests/fixtures decoded as a loaded test is, German, EU variant, the
// test selected (curves drawn smoothed).
std::unique_ptr<AppState> RealisticTestState();

// The state's test evaluated in its context.
inline EvaluatedTest EvaluateState(const AppState &state) {
    return Evaluate(state, state);
}
