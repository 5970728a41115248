// The station as the web face reads it: one read-only connection to the station's database and
// one application state per worker thread, and the answer to every route made with the same
// library calls as kovactl show, history and report.
#pragma once

#include "webreply.h"
#include "webrequest.h"

#include <QString>
#include <memory>

class KovaDatabase;
struct AppState;

class StationReader {
public:
    // ready is the state after start-up (settings, language, company address and employee lines);
    // every request starts from a copy of it, as a kovactl command does. The database is opened
    // read-only: no request can change the station.
    StationReader(const QString &workDir, const AppState &ready);
    ~StationReader();
    StationReader(const StationReader &) = delete;
    StationReader &operator=(const StationReader &) = delete;

    // The answer to a checked request. Errors of the engine throw (the caller drops this reader,
    // so that the next request connects anew); a test that is not there is a 404 answer.
    WebReply answer(const WebRequest &request);

private:
    WebReply route(const WebRequest &request);
    AppState &freshState();
    WebReply listPage(const WebRequest &request);
    WebReply searchPage(const WebRequest &request);
    WebReply testPage(const WebRequest &request);
    WebReply chartImage(const WebRequest &request);
    WebReply report(const WebRequest &request);
    WebReply historyPage(const WebRequest &request);
    WebReply apiTests(const WebRequest &request);
    WebReply apiTest(const WebRequest &request);
    WebReply apiHistory(const WebRequest &request);

    std::unique_ptr<KovaDatabase> m_database;
    const AppState &m_ready;
    std::unique_ptr<AppState> m_state;
};

// The curve chart of a loaded test as a PNG: the chart and its legend as the curve report prints
// them, cut from the report's page.
QByteArray CurveChartPng(const AppState &state, const struct EvaluatedTest &evaluated,
                         CurveSelection curves);
