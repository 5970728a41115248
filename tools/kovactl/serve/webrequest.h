// What a request asks for, read from its method, path and query before any work is done: every
// parameter is checked here (an Id is a number, a registration a short printable text, a kind one
// of three words), so that the station is only reached with values known to be well formed.
#pragma once

#include "app/reportservice.h"
#include "app/vehiclehistory.h"
#include "store/listedtests.h"
#include "webreply.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

class QUrl;

enum class WebRoute {
    TodayPage,       // /
    UnprocessedPage, // /unprocessed
    SearchPage,      // /search?q=
    TestPage,        // /tests/ID
    ChartImage,      // /tests/ID/chart.png
    HistoryPage,     // /vehicles/REG/history
    Report,          // /tests/ID/report.pdf|png, /api/tests/ID/report.pdf|png
    Style,           // /style.css
    ApiTests,        // /api/tests
    ApiTest,         // /api/tests/ID
    ApiHistory,      // /api/vehicles/REG/history
};

// Largest page of /api/tests, and its size when none is asked for.
constexpr int ApiPageMax = 1000;
constexpr int ApiPageDefault = 100;
// Rows of a list page and tests of a history page.
constexpr int PageRows = 50;
constexpr int HistoryPageTests = 20;
// Resolutions of a report PNG on the web (the upper end keeps one request short).
constexpr int WebPngDpiMin = 72;
constexpr int WebPngDpiMax = 300;
constexpr int WebPngDpiDefault = 150;
// Longest text searched for.
constexpr int SearchTextMax = 40;

struct WebRequest {
    WebRoute route = WebRoute::TodayPage;
    bool head = false; // HEAD: the answer's headers only

    int32_t id = 0;       // TestPage, ChartImage, Report, ApiTest
    QString registration; // HistoryPage, ApiHistory
    ReportFileJob report; // Report (no path), ChartImage (curves)

    // Lists and history.
    int32_t before = 0;             // list pages: the tests below this Id
    int from = 0;                   // HistoryPage: the first test shown
    QString search;                 // SearchPage
    QDate since;                    // ApiTests
    std::optional<TestState> state; // ApiTests; none: both
    int32_t after = 0;              // ApiTests: the page after this test
    int limit = ApiPageDefault;     // ApiTests
    int days = RetestWindowDays;    // HistoryPage, ApiHistory: the re-test window
};

// The request, or the error answer for a request that names no route or carries a parameter that
// is missing, unknown, repeated or not well formed. method is the request's method in capitals.
std::variant<WebRequest, WebReply> ReadWebRequest(const QByteArray &method, const QUrl &url);
