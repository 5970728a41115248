// The JSON object of a loaded test as kovactl show prints it (and the web face's test route
// answers): the stored row, the decoded test, maxima, limits and verdicts.
#pragma once

#include "json.h"

struct AppState;
struct EvaluatedTest;
struct StoredTestRow;

Json ShowJson(const AppState &state, const EvaluatedTest &evaluated, const StoredTestRow &test);
