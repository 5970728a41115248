/*
 * Turns a request's method and URL into a WebRequest or an error answer. ReadWebRequest refuses
 * methods other than GET and HEAD, splits the path with Segments, and Read matches the segments
 * against each route, reading that route's query through Parameters. Any check that fails throws a
 * Refusal holding its ErrorReply. ReadWebRequest catches it and returns that reply, so no
 * half-read request leaves this file.
 */
#include "webrequest.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <limits>

namespace {

// A wrong request: the answer names what is wrong.
struct Refusal {
    WebReply reply;
};

// Throwing carries the answer from whichever helper found the fault straight to ReadWebRequest's
// catch, so the checks below go on as if the value were good and need no error returns.
[[noreturn]] void Refuse(int status, const QString &text) {
    throw Refusal{ErrorReply(status, text)};
}

// The query's parameters, each given at most once and each one this route takes.
class Parameters {
public:
    // Every item is checked here, so a route that passes an empty list refuses any query at all:
    // /style.css?x=1 gives 400 "unknown parameter". Keys and values are fully decoded first, and
    // an unknown key is reported before a repeated one.
    Parameters(const QUrl &url, const QStringList &allowed) {
        const QUrlQuery query(url);
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (!allowed.contains(key))
                Refuse(400, QStringLiteral("unknown parameter \"%1\"").arg(Printable(key)));
            if (m_values.contains(key))
                Refuse(400, QStringLiteral("the parameter \"%1\" is given twice").arg(key));
            m_values.insert(key, value);
        }
    }
    // An absent key gives none, but "q=" is present and gives an empty string.
    std::optional<QString> value(const QString &key) const {
        const auto found = m_values.constFind(key);
        if (found == m_values.cend())
            return std::nullopt;
        return *found;
    }
    // A whole number from min to max, or fallback when the parameter is not given.
    int number(const QString &key, int min, int max, int fallback) const {
        const std::optional<QString> text = value(key);
        // The fallback is not range-checked, so it can stand for "not given": before falls back to
        // 0 although its minimum is 1.
        return text ? Number(key, *text, min, max) : fallback;
    }
    static int Number(const QString &what, const QString &text, int min, int max) {
        // The pattern admits one to ten digits with no sign, so any match fits in qint64 before
        // the range check, and int(value) is only reached once value lies in [min, max]. For
        // example, "-5" and "1e3" fail the pattern, "007" gives 7, and "9999999999" parses but
        // exceeds the int32 maximum.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
        bool ok = digits.match(text).hasMatch();
        const qint64 value = ok ? text.toLongLong(&ok) : 0;
        if (!ok || value < min || value > max)
            Refuse(400, QStringLiteral("%1 takes a number from %2 to %3, not \"%4\"")
                            .arg(what)
                            .arg(min)
                            .arg(max)
                            .arg(Printable(text)));
        return int(value);
    }
    // One of the words, as its index; fallback when the parameter is not given.
    int choice(const QString &key, const QStringList &words, int fallback) const {
        const std::optional<QString> text = value(key);
        if (!text)
            return fallback;
        // The match is exact and case-sensitive, so "Numeric" is refused where "numeric" is taken.
        const qsizetype index = words.indexOf(*text);
        if (index < 0)
            Refuse(400, QStringLiteral("%1 takes %2, not \"%3\"")
                            .arg(key, words.join(QStringLiteral(", ")), Printable(*text)));
        return int(index);
    }
    // Shown in an error without control characters and cut to a sensible length.
    static QString Printable(const QString &text) {
        // A 50-character text shows as its first 40 characters, with each control character
        // replaced by U+FFFD, followed by "...".
        QString shown = text.left(40);
        for (QChar &c : shown)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                c = QChar(0xfffd);
        return text.size() > 40 ? shown + QStringLiteral("...") : shown;
    }

private:
    QHash<QString, QString> m_values;
};

// Ids run from 1 to the int32 maximum, so "0" is refused.
int32_t TestId(const QString &segment) {
    return Parameters::Number(QStringLiteral("a test Id"), segment, 1,
                              std::numeric_limits<int32_t>::max());
}

// A registration as it stands in a path: printable, at most as long as the field.
QString Registration(const QString &segment) {
    constexpr int FieldLength = 20;
    // A registration of only spaces is refused, but surrounding spaces are kept in the returned
    // value, since the segment itself is returned untrimmed.
    if (segment.trimmed().isEmpty() || segment.size() > FieldLength)
        Refuse(400, QStringLiteral("a registration has 1 to %1 characters").arg(FieldLength));
    for (const QChar c : segment)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            Refuse(400, QStringLiteral("a registration holds no control character"));
    return segment;
}

// The path's segments, each percent-decoded on its own, so that an encoded "/" stays inside its
// segment. Empty segments (a doubled or trailing "/") make no route.
QStringList Segments(const QUrl &url) {
    // The path is taken still encoded so that %2F does not split it: /vehicles/AB%2F12/history
    // gives three segments, the second "AB/12". The encoded path is ASCII, so toLatin1 loses
    // nothing before each segment is decoded.
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1Char('/')))
        Refuse(400, QStringLiteral("the path must begin with /"));
    // The root yields no segments, which Read maps to TodayPage.
    if (path == QLatin1String("/"))
        return {};
    QStringList segments;
    for (const QString &encoded : path.mid(1).split(QLatin1Char('/'))) {
        const QString segment = QUrl::fromPercentEncoding(encoded.toLatin1());
        // "/tests//5" or "/tests/5/" has an empty segment, so it gets a 404 here before any route
        // is tried.
        if (segment.isEmpty())
            Refuse(404,
                   QStringLiteral("no page or interface at %1").arg(Parameters::Printable(path)));
        segments << segment;
    }
    return segments;
}

void ReadReportOptions(WebRequest &request, const QUrl &url, const QString &file) {
    // dpi is accepted only for PNG, so a PDF request carrying dpi gets 400 for an unknown
    // parameter.
    const bool png = file == QLatin1String("report.png");
    const Parameters p(url,
                       png ? QStringList{"kind", "curves", "dpi"} : QStringList{"kind", "curves"});
    // kind is required, unlike curves and dpi; without this check choice's fallback would pick
    // numeric without a word.
    if (!p.value(QStringLiteral("kind")))
        Refuse(400, QStringLiteral("kind is needed: numeric, curves or bars"));
    // The word's index is added to Numeric, so the order of these words must follow the order of
    // ReportKind's values from Numeric on.
    request.report.kind =
        ReportKind(int(ReportKind::Numeric) +
                   p.choice(QStringLiteral("kind"), {"numeric", "curves", "bars"}, 0));
    request.report.curves = CurveSelection(p.number(QStringLiteral("curves"), 1, 4, 1));
    request.report.format = png ? ReportFileFormat::Png : ReportFileFormat::Pdf;
    // A PDF always gets 300; only a PNG reads its resolution from the query.
    request.report.dpi =
        png ? p.number(QStringLiteral("dpi"), WebPngDpiMin, WebPngDpiMax, WebPngDpiDefault) : 300;
}

WebRequest Read(const QStringList &s, const QUrl &url) {
    WebRequest r;
    // A null word matches any segment, and the counts must be equal: {"tests", nullptr} matches
    // /tests/17 but not /tests/17/chart.png.
    const auto is = [&s](std::initializer_list<const char *> words) {
        if (qsizetype(words.size()) != s.size())
            return false;
        qsizetype i = 0;
        for (const char *word : words) {
            if (word && s[i] != QLatin1String(word))
                return false;
            ++i;
        }
        return true;
    };
    const auto days = [&url](const QStringList &more) {
        return Parameters(url, QStringList{"days"} + more);
    };
    if (s.isEmpty()) {
        r.route = WebRoute::TodayPage;
        r.before = Parameters(url, {"before"})
                       .number(QStringLiteral("before"), 1, std::numeric_limits<int32_t>::max(), 0);
    } else if (is({"unprocessed"})) {
        r.route = WebRoute::UnprocessedPage;
        r.before = Parameters(url, {"before"})
                       .number(QStringLiteral("before"), 1, std::numeric_limits<int32_t>::max(), 0);
    } else if (is({"search"})) {
        r.route = WebRoute::SearchPage;
        // A missing q gives an empty search, and trimming comes before the length check, so "  ab
        // " counts as 2 characters.
        r.search = Parameters(url, {"q"}).value(QStringLiteral("q")).value_or(QString()).trimmed();
        if (r.search.size() > SearchTextMax)
            Refuse(400,
                   QStringLiteral("a search text has at most %1 characters").arg(SearchTextMax));
        for (const QChar c : r.search)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                Refuse(400, QStringLiteral("a search text holds no control character"));
    } else if (is({"style.css"})) {
        r.route = WebRoute::Style;
        // This object is made only for its checks: its constructor refuses any query on this
        // route.
        Parameters(url, {});
    } else if (is({"tests", nullptr})) {
        r.route = WebRoute::TestPage;
        r.id = TestId(s[1]);
        Parameters(url, {});
    } else if (is({"tests", nullptr, "chart.png"})) {
        r.route = WebRoute::ChartImage;
        r.id = TestId(s[1]);
        r.report.curves =
            CurveSelection(Parameters(url, {"curves"}).number(QStringLiteral("curves"), 1, 4, 1));
    } else if (is({"tests", nullptr, nullptr}) || is({"api", "tests", nullptr, nullptr})) {
        // chart.png was taken by the branch above, so only other file names reach this point. Both
        // /tests/ID/FILE and /api/tests/ID/FILE come here, with the Id always second from last.
        const QString file = s.last();
        if (file != QLatin1String("report.pdf") && file != QLatin1String("report.png"))
            Refuse(404, QStringLiteral("no page or interface at %1")
                            .arg(Parameters::Printable(url.path(QUrl::FullyEncoded))));
        r.route = WebRoute::Report;
        r.id = TestId(s[s.size() - 2]);
        ReadReportOptions(r, url, file);
    } else if (is({"vehicles", nullptr, "history"})) {
        r.route = WebRoute::HistoryPage;
        r.registration = Registration(s[1]);
        const Parameters p = days({"from"});
        // days may be 0 to 36500 and from 0 to 100000; both have defaults when they are not given.
        r.days = p.number(QStringLiteral("days"), 0, 36500, RetestWindowDays);
        r.from = p.number(QStringLiteral("from"), 0, 100000, 0);
    } else if (is({"api", "tests"})) {
        r.route = WebRoute::ApiTests;
        const Parameters p(url, {"since", "state", "after", "limit"});
        const std::optional<QString> since = p.value(QStringLiteral("since"));
        if (!since)
            Refuse(400, QStringLiteral("since is needed: a day as YYYY-MM-DD"));
        // The day is parsed first but kept only if it also fits the strict pattern and is valid.
        // The 30th of February fits the pattern but is invalid, so it gets 400.
        r.since = QDate::fromString(*since, Qt::ISODate);
        static const QRegularExpression isoDay(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
        if (!isoDay.match(*since).hasMatch() || !r.since.isValid())
            Refuse(400, QStringLiteral("since takes a day as YYYY-MM-DD, not \"%1\"")
                            .arg(Parameters::Printable(*since)));
        // Index 0 ("all", or no state given) leaves state empty, which stands for both states.
        switch (p.choice(QStringLiteral("state"), {"all", "unprocessed", "filed"}, 0)) {
        case 1:
            r.state = TestState::Unprocessed;
            break;
        case 2:
            r.state = TestState::Filed;
            break;
        default:
            break;
        }
        // An after of 0 stands for "from the first page", since a given value must be at least 1.
        r.after = p.number(QStringLiteral("after"), 1, std::numeric_limits<int32_t>::max(), 0);
        r.limit = p.number(QStringLiteral("limit"), 1, ApiPageMax, ApiPageDefault);
    } else if (is({"api", "tests", nullptr})) {
        r.route = WebRoute::ApiTest;
        r.id = TestId(s[2]);
        Parameters(url, {});
    } else if (is({"api", "vehicles", nullptr, "history"})) {
        r.route = WebRoute::ApiHistory;
        r.registration = Registration(s[2]);
        r.days = days({}).number(QStringLiteral("days"), 0, 36500, RetestWindowDays);
    } else {
        Refuse(404, QStringLiteral("no page or interface at %1")
                        .arg(Parameters::Printable(url.path(QUrl::FullyEncoded))));
    }
    return r;
}

} // namespace

std::variant<WebRequest, WebReply> ReadWebRequest(const QByteArray &method, const QUrl &url) {
    // The method is compared by its name in capitals. Any method outside the names MethodName
    // knows arrives as "OTHER" and is refused here.
    if (method != "GET" && method != "HEAD") {
        WebReply reply = ErrorReply(
            405, QStringLiteral("the station is read-only: only GET and HEAD are answered"));
        reply.headers.emplace_back("Allow", "GET, HEAD");
        return reply;
    }
    try {
        WebRequest request = Read(Segments(url), url);
        // HEAD reads the same route as GET; the flag only keeps the body from being written later.
        request.head = method == "HEAD";
        return request;
    } catch (const Refusal &refusal) {
        return refusal.reply;
    }
}
