// Program states for the report tests: the pictures of the build, a decoded test filled by hand.
#pragma once

#include "appstate.h"

#include <memory>

// German, EU variant, a car, pictures from the build's bmps folders.
std::unique_ptr<AppState> MakeReportState();

// Switches the state to the Polish or Russian variant by the language table's content.
void UseVariant(AppState &state, CountryVariant variant);

// A car tested on a lane with every station: header lines, toe, tyres, ABS, brakes on both axles
// and the parking brake, weights, suspension and check remarks.
void FillFullTest(AppState &state);

// Brake sections only: front, rear and parking brake with the given last-point forces (N); every
// pedal value is low enough for the operating point to be the last point.
void FillBrakes(AppState &state, int frontEach, int rearEach, int parkEach);
