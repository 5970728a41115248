// The JSON object of a vehicle's history as kovactl history --json prints it (and the web face's
// history route answers): every test newest first with its verdict, figures and re-test changes.
#pragma once

#include "json.h"

class VehicleHistory;

// The tests at indexes [first, first + count) of the history (all when count is negative).
Json HistoryJson(VehicleHistory &history, bool polish, int first = 0, int count = -1);
