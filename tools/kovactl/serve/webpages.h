// The bodies of the web face's pages, made from what the library read and judged: lists of tests,
// a test with its vehicle, verdicts and figures, and a vehicle's history with its re-tests.
#pragma once

#include "store/listedtests.h"

#include <QString>
#include <vector>

struct AppState;
struct EvaluatedTest;
struct LoadedTestInfo;
struct ReportContext;
class VehicleHistory;

// A table of tests, each row leading to its page; "no tests" when empty; a link to the next page
// when moreLink is not empty.
QString TestListBody(const ReportContext &context, const std::vector<ListedTest> &tests,
                     const QString &moreLink);
// The search form with the text, and the tests found.
QString SearchBody(const ReportContext &context, const QString &text,
                   const std::vector<ListedTest> &found);
// A loaded test: vehicle and customer, verdicts, the figures of the numeric report, the curve
// chart and the links to every report.
QString TestBody(const AppState &state, const EvaluatedTest &evaluated,
                 const LoadedTestInfo &loaded);
// The tests [from, from + count) of the history, each re-test beside the test it repeats.
QString HistoryBody(const ReportContext &context, VehicleHistory &history, int from, int count);
