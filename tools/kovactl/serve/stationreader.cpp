/*
 * Answers each checked web request from the station's database. answer wraps a local database in
 * one read transaction, and route hands the request to one handler per route; each handler builds
 * an HTML, JSON, CSS, PNG or PDF reply. Handlers that load a single test start from freshState, a
 * copy of the start-up state kept in m_state and overwritten on each call, so nothing one request
 * sets (such as TestSelected) reaches the next. The list, search and history handlers read m_ready
 * directly. CurveChartPng renders the curve report onto an image and cuts the chart out of it.
 */
#include "stationreader.h"

#include "app/appstate.h"
#include "app/currenttest.h"
#include "app/reportservice.h"
#include "app/vehiclehistory.h"
#include "base/error.h"
#include "canvas/paintercanvas.h"
#include "evaluation/evaluate.h"
#include "historyjson.h"
#include "json.h"
#include "output.h"
#include "showjson.h"
#include "store/database.h"
#include "webhtml.h"
#include "webpages.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// Every handler that loads one test uses this: an Id that is not stored gives a 404 answer, not a
// throw.
WebReply NoSuchTestReply(int32_t id) {
    return ErrorReply(404, QStringLiteral("no test has the Id %1").arg(id));
}

// An invalid date gives an empty string. A Next link built from an unset since therefore carries
// an empty since value.
QString IsoDate(const QDate &date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// A missing date, time or Km becomes JSON null. Text columns are always strings, empty or not.
Json ListedTestJson(const ListedTest &t) {
    const auto text = [](const QString &value) { return Str(value); };
    return Json::Object()
        .add("Id", Int(t.Id))
        .add("Kennzeichen", text(t.Kennzeichen))
        .add("Datum", t.Datum.isValid() ? Str(IsoDate(t.Datum)) : Json::Null())
        .add("Uhrzeit", t.Uhrzeit.isValid() ? Str(t.Uhrzeit.toString(QStringLiteral("HH:mm:ss")))
                                            : Json::Null())
        .add("AuftragsNr", text(t.AuftragsNr))
        .add("Km", t.Km ? Number(*t.Km) : Json::Null())
        .add("HU", text(t.HU))
        .add("AU", text(t.AU))
        .add("Bearbeitet", text(t.Bearbeitet));
}

// Newest first, the two lists of a day as one.
std::vector<ListedTest> NewestFirst(std::vector<ListedTest> a, const std::vector<ListedTest> &b,
                                    int limit) {
    // Ordered by descending Id. For example, unprocessed Ids 12 and 9 with filed Ids 11 and 10
    // give 12, 11, 10, 9; a limit of 3 then drops 9.
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(),
              [](const ListedTest &x, const ListedTest &y) { return x.Id > y.Id; });
    // Each input was read with the same limit, so together they can hold twice as many rows.
    // Cutting back to limit keeps listPage's extra-row test exact.
    if (int(a.size()) > limit)
        a.resize(size_t(limit));
    return a;
}

WebReply Image(const QByteArray &png) {
    WebReply reply;
    reply.contentType = "image/png";
    reply.body = png;
    return reply;
}

// A file name in a Content-Disposition header: ASCII as it stands, every other character in the
// UTF-8 form beside it.
QByteArray Disposition(const QString &fileName) {
    // Only printable ASCII is kept. A quote or backslash would end or escape the quoted name, so
    // each becomes '_'. For example, "Prüf.pdf" gives "Pr_f.pdf" here and "Pr%C3%BCf.pdf" in the
    // UTF-8 form.
    QByteArray ascii;
    for (const QChar c : fileName)
        ascii += c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') &&
                         c != QLatin1Char('\\')
                     ? char(c.unicode())
                     : '_';
    // A client that reads filename* gets the exact name; any other client falls back to the ASCII
    // name.
    return "inline; filename=\"" + ascii + "\"; filename*=UTF-8''" +
           QUrl::toPercentEncoding(fileName);
}

} // namespace

// m_ready is held by reference, so ready must outlive the reader. m_state starts as a copy that
// freshState overwrites.
StationReader::StationReader(const QString &workDir, const AppState &ready)
    : m_database(OpenStationDatabase(workDir, DatabaseAccess::ReadOnly)), m_ready(ready),
      m_state(std::make_unique<AppState>(ready)) {}

StationReader::~StationReader() = default;

// The same AppState object is reused by assignment. Whatever the previous request left in it, such
// as decoded data or TestSelected, is replaced by the start-up state.
AppState &StationReader::freshState() {
    *m_state = m_ready;
    return *m_state;
}

WebReply StationReader::answer(const WebRequest &request) {
    // On the local file every statement outside a transaction takes and drops the file's read
    // lock and looks for a journal; one read transaction a request does that once, and the
    // request sees one state of the station throughout. (The server's read-only session needs
    // none: a statement that fails there would end a transaction.)
    if (!m_database->isLocal())
        return route(request);
    // A 404 or other error reply returns normally and still commits. Only an exception rolls back,
    // and it is then rethrown so the caller can drop this reader.
    m_database->transaction();
    try {
        WebReply reply = route(request);
        m_database->commit();
        return reply;
    } catch (...) {
        m_database->rollback();
        throw;
    }
}

WebReply StationReader::route(const WebRequest &request) {
    switch (request.route) {
    case WebRoute::Style: {
        WebReply reply;
        reply.contentType = "text/css; charset=utf-8";
        reply.body = StyleSheet();
        // The style sheet is fixed text, so browsers may keep it for an hour.
        reply.headers.emplace_back("Cache-Control", "max-age=3600");
        return reply;
    }
    case WebRoute::TodayPage:
    case WebRoute::UnprocessedPage:
        return listPage(request);
    case WebRoute::SearchPage:
        return searchPage(request);
    case WebRoute::TestPage:
        return testPage(request);
    case WebRoute::ChartImage:
        return chartImage(request);
    case WebRoute::Report:
        return report(request);
    case WebRoute::HistoryPage:
        return historyPage(request);
    case WebRoute::ApiTests:
        return apiTests(request);
    case WebRoute::ApiTest:
        return apiTest(request);
    case WebRoute::ApiHistory:
        return apiHistory(request);
    }
    // Reached only when request.route holds a value that none of the cases above names.
    return ErrorReply(404, QStringLiteral("no such route"));
}

WebReply StationReader::listPage(const WebRequest &request) {
    const AppState &state = m_ready;
    const bool today = request.route == WebRoute::TodayPage;
    std::vector<ListedTest> tests;
    // Today's page merges unprocessed and filed tests of the current date. The unprocessed page
    // lists unprocessed tests of any date.
    if (today) {
        const QDate day = QDate::currentDate();
        tests = NewestFirst(
            ReadTestsOfDay(*m_database, TestState::Unprocessed, day, request.before, PageRows + 1),
            ReadTestsOfDay(*m_database, TestState::Filed, day, request.before, PageRows + 1),
            PageRows + 1);
    } else {
        tests =
            ReadTestsNewestFirst(*m_database, TestState::Unprocessed, request.before, PageRows + 1);
    }
    // One row more than the page tells whether there is a next page.
    QString more;
    // With PageRows at 50, for example, 51 rows read means 50 are shown. The next page's before
    // value is the Id of the 50th row.
    if (int(tests.size()) > PageRows) {
        tests.resize(PageRows);
        more = QStringLiteral("%1?before=%2")
                   .arg(today ? QStringLiteral("/") : QStringLiteral("/unprocessed"))
                   .arg(tests.back().Id);
    }
    const QString title = state.Text(today ? txtWebToday : txtButtonUnprocessed);
    return HtmlReply(Page(state, title, TestListBody(state, tests, more)));
}

WebReply StationReader::searchPage(const WebRequest &request) {
    const AppState &state = m_ready;
    // An empty search text reads nothing and shows only the form.
    const std::vector<ListedTest> found = request.search.isEmpty()
                                              ? std::vector<ListedTest>()
                                              : SearchTests(*m_database, request.search, PageRows);
    return HtmlReply(
        Page(state, state.Text(txtWebSearch), SearchBody(state, request.search, found)));
}

WebReply StationReader::testPage(const WebRequest &request) {
    AppState &state = freshState();
    CurrentTest current(state, *m_database);
    const std::optional<LoadedTestInfo> loaded = current.load(request.id);
    if (!loaded)
        return NoSuchTestReply(request.id);
    // For example "<test no. text> 1234 – <registration>", with an en dash.
    const QString title = QStringLiteral("%1 %2 \u2013 %3")
                              .arg(state.Text(txtWebTestNo))
                              .arg(request.id)
                              .arg(loaded->labels.laKennzeichen);
    return HtmlReply(Page(state, title, TestBody(state, current.evaluated(), *loaded)));
}

WebReply StationReader::chartImage(const WebRequest &request) {
    AppState &state = freshState();
    CurrentTest current(state, *m_database);
    const std::optional<LoadedTestInfo> loaded = current.load(request.id);
    if (!loaded)
        return NoSuchTestReply(request.id);
    // CurveChartPng smooths the curves when TestSelected is set, matching the printed report.
    state.TestSelected = true;
    return Image(CurveChartPng(state, current.evaluated(), request.report.curves));
}

WebReply StationReader::report(const WebRequest &request) {
    AppState &state = freshState();
    CurrentTest current(state, *m_database);
    const std::optional<LoadedTestInfo> loaded = current.load(request.id);
    if (!loaded)
        return NoSuchTestReply(request.id);
    // A report of a test only partly decoded would mislead, as kovactl report refuses it.
    if (loaded->decodeError)
        return ErrorReply(422, loaded->decodeError->English());
    // Printing counts as picking the test: the curves are drawn smoothed.
    state.TestSelected = true;
    // All report parameters from the request are kept; only the title is replaced.
    ReportFileJob job = request.report;
    job.title = PrintJobTitle(loaded->labels.laKennzeichen);
    WebReply reply;
    reply.body = ReportDocument(state, current.evaluated(), job);
    const bool pdf = job.format == ReportFileFormat::Pdf;
    reply.contentType = pdf ? "application/pdf" : "image/png";
    QString name = PdfFileName(loaded->labels.laKennzeichen);
    // The last four characters of the PDF name are dropped and ".png" is added.
    if (!pdf)
        name = name.left(name.size() - 4) + QStringLiteral(".png");
    reply.headers.emplace_back("Content-Disposition", Disposition(name));
    return reply;
}

WebReply StationReader::historyPage(const WebRequest &request) {
    const AppState &state = m_ready;
    // request.days bounds the history read. historyPage shows HistoryPageTests rows from
    // request.from, and HistoryBody adds the link to the following rows.
    VehicleHistory history(*m_database, state, request.registration, request.days);
    const QString title =
        QStringLiteral("%1 \u2013 %2").arg(state.Text(txtHistoryTitle), history.registration());
    return HtmlReply(
        Page(state, title, HistoryBody(state, history, request.from, HistoryPageTests)));
}

WebReply StationReader::apiTests(const WebRequest &request) {
    std::optional<ListCursor> after;
    // An after of 0 or less means no cursor. A cursor must name a stored test with a date, because
    // the listing is ordered by date and then Id.
    if (request.after > 0) {
        after = CursorOfTest(*m_database, request.after);
        if (!after)
            return ErrorReply(400,
                              QStringLiteral("after names no stored test: %1").arg(request.after));
        if (!after->Datum.isValid())
            return ErrorReply(400, QStringLiteral("the test %1 has no date").arg(request.after));
    }
    std::vector<ListedTest> tests;
    // Each state is read with limit + 1 rows and the parts are merged oldest first. For example,
    // with limit 2 and three rows from each state, the six rows are sorted, cut to two, and more
    // is true.
    for (const TestState state : {TestState::Unprocessed, TestState::Filed}) {
        if (request.state && *request.state != state)
            continue;
        const std::vector<ListedTest> part =
            ReadTestsSince(*m_database, state, request.since, after, request.limit + 1);
        tests.insert(tests.end(), part.begin(), part.end());
    }
    std::sort(tests.begin(), tests.end(), [](const ListedTest &x, const ListedTest &y) {
        return x.Datum != y.Datum ? x.Datum < y.Datum : x.Id < y.Id;
    });
    const bool more = int(tests.size()) > request.limit;
    if (more)
        tests.resize(size_t(request.limit));
    Json list = Json::Array();
    for (const ListedTest &t : tests)
        list.push(ListedTestJson(t));
    // The names are indexed by the integer value of request.state; no state filter is written as
    // "all".
    static const char *const states[] = {"unprocessed", "filed"};
    Json next = Json::Null();
    // The link repeats since, state and limit, and takes the last returned test's Id as after, so
    // the next call resumes just past it.
    if (more)
        next = Str(QStringLiteral("/api/tests?since=%1&state=%2&limit=%3&after=%4")
                       .arg(IsoDate(request.since), request.state
                                                        ? QLatin1String(states[int(*request.state)])
                                                        : QLatin1String("all"))
                       .arg(request.limit)
                       .arg(tests.back().Id));
    // The reply is an object with "Tests", the list, and "Next", a link or null.
    return JsonReply(Json::Object().add("Tests", list).add("Next", next).render().toUtf8());
}

WebReply StationReader::apiTest(const WebRequest &request) {
    AppState &state = freshState();
    CurrentTest current(state, *m_database);
    const std::optional<LoadedTestInfo> loaded = current.load(request.id);
    if (!loaded)
        return NoSuchTestReply(request.id);
    // ShowJson builds the same object that kovactl show prints for this test.
    Json json = ShowJson(state, current.evaluated(), loaded->row);
    // What was decoded before the line that could not be read, with the error, as kovactl show
    // prints it.
    if (loaded->decodeError)
        json.add("Error", Str(loaded->decodeError->English()));
    return JsonReply(json.render().toUtf8());
}

WebReply StationReader::apiHistory(const WebRequest &request) {
    const AppState &state = m_ready;
    VehicleHistory history(*m_database, state, request.registration, request.days);
    // The second argument is true only for the PL country variant.
    return JsonReply(
        HistoryJson(history, state.countryVariant == CountryVariant::PL).render().toUtf8());
}

QByteArray CurveChartPng(const AppState &state, const EvaluatedTest &evaluated,
                         CurveSelection curves) {
    // The curve report as printed at a screen's resolution; the chart with its legend is cut
    // from it by the frame the report drew the chart in.
    constexpr int Dpi = 110;
    // An A4 page of 21 × 29.7 cm at 110 dpi: lround(909.45) = 909 by lround(1286.22) = 1286
    // pixels.
    const PrinterInfo page{int(std::lround(21.0 / 2.54 * Dpi)), int(std::lround(29.7 / 2.54 * Dpi)),
                           Dpi, Dpi};
    QImage image(page.PageWidth, page.PageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    ReportRenderer renderer(state, state, evaluated);
    renderer.Curves = curves;
    renderer.SmoothCurves = state.TestSelected;
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, ReportKind::Curves, canvas, page);
    }
    const ChartFrame &frame = renderer.CurveFrame;
    // cm is lround(110 / 2.54) = 43 px. The top is then FrameTop − 12 px (43·3/10 in integers),
    // and the bottom is FrameBottom + 107 px (43·5/2).
    const int cm = int(std::lround(Dpi / 2.54));
    // From just above the force axis's top label to just below the legend.
    const int top = frame.FrameTop - cm * 3 / 10;
    QRect chart(0, top, page.PageWidth, frame.FrameBottom + cm * 5 / 2 - top);
    // The cut is clipped to the page. If less than 2 cm (86 px) of it remains, for instance when
    // the frame lies off the page, the whole page is returned instead.
    chart = chart.intersected(image.rect());
    if (chart.height() < 2 * cm)
        chart = image.rect();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The KovaError propagates out of answer like any engine error.
    if (!image.copy(chart).save(&buffer, "PNG"))
        throw KovaError(QStringLiteral("the curve chart could not be encoded as PNG"));
    return png;
}
