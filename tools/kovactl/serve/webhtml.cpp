/*
 * Builds the frame shared by every web page. Html and UrlPart escape text for markup and URLs.
 * Page wraps a body in the document head, the navigation bar and a heading, and StyleSheet serves
 * the embedded CSS that pages link as /style.css. Page escapes the title and every navigation text
 * itself but inserts the body as given, so callers must escape what they put there.
 */
#include "webhtml.h"

#include "base/controltext.h"
#include "settings/reportcontext.h"

#include <QUrl>

namespace {

// Small screens first: tables scroll inside their box, texts wrap; on a desk the content is
// held to a readable width.
const char *const Css = R"css(
:root { color-scheme: light; --line: #c8ccd2; --head: #1f3a5f; }
* { box-sizing: border-box; }
body { margin: 0; font: 16px/1.45 "Liberation Sans", Arial, Helvetica, sans-serif; color: #111;
       background: #f4f5f7; }
header { background: var(--head); color: #fff; padding: .5rem 1rem; }
header .brand { font-weight: bold; margin-right: 1rem; }
nav { display: flex; flex-wrap: wrap; gap: .5rem 1rem; align-items: center; }
nav a { color: #fff; }
nav form { display: flex; gap: .3rem; flex: 1 1 16rem; }
input[type=search] { flex: 1; min-width: 0; padding: .35rem; font-size: 1rem; }
button { padding: .35rem .8rem; font-size: 1rem; }
main { max-width: 84rem; margin: 0 auto; padding: .8rem 1rem 2rem; }
h1 { font-size: 1.4rem; margin: .4rem 0 .8rem; }
h2 { font-size: 1.15rem; margin: 1.4rem 0 .5rem; }
.box { overflow-x: auto; background: #fff; border: 1px solid var(--line); border-radius: 4px; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: .35rem .6rem; border-bottom: 1px solid var(--line); text-align: left;
         white-space: nowrap; }
th { background: #e9ecf0; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
.lines { background: #fff; border: 1px solid var(--line); border-radius: 4px; padding: .5rem .8rem;
         white-space: pre-wrap; font-family: "Liberation Mono", monospace; font-size: .95rem; }
.pass { color: #0a6b16; font-weight: bold; }
.fail { color: #c00; font-weight: bold; }
.limit { color: #a25b00; font-weight: bold; }
.better { background: #c8f0c8; }
.worse { background: #f8c8c8; }
.verdict { font-size: 1.2rem; }
.grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(18rem, 1fr)); gap: .8rem; }
img.chart { width: 100%; height: auto; background: #fff; border: 1px solid var(--line); }
ul.links { padding-left: 1.2rem; }
.more { margin-top: .8rem; display: inline-block; }
.empty { color: #555; }
)css";

} // namespace

QString Html(const QString &text) {
    // Control characters are first turned into their visible form, and the result is then
    // HTML-escaped. Any &, <, > or " in that visible form is therefore escaped too.
    return EscapeControls(text).toHtmlEscaped();
}

QString UrlPart(const QString &text) {
    // Only unreserved characters are left unencoded, so the result is pure ASCII and fromLatin1
    // loses nothing. For example, "AB/12" becomes "AB%2F12", which stays a single path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QByteArray Page(const ReportContext &context, const QString &title, const QString &body) {
    static const char *const languages[] = {"de", "en", "fr"};
    // LanguageIndex is clamped to 1..3 before indexing, so 0 gives "de" and 5 gives "fr". No index
    // can fall outside the array.
    const QString language = QLatin1String(languages[std::clamp(context.LanguageIndex, 1, 3) - 1]);
    QString html;
    html.reserve(body.size() + 2048);
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                           "<meta name=\"viewport\" content=\"width=device-width, "
                           "initial-scale=1\"><title>%2 - KOVA Assistant</title>"
                           "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>\n")
                .arg(language, Html(title));
    // The search hint fills both the placeholder and the aria-label, so both use %3.
    html += QStringLiteral("<header><nav><span class=\"brand\">KOVA Assistant</span>"
                           "<a href=\"/\">%1</a><a href=\"/unprocessed\">%2</a>"
                           "<form action=\"/search\" method=\"get\" role=\"search\">"
                           "<input type=\"search\" name=\"q\" maxlength=\"40\" "
                           "placeholder=\"%3\" aria-label=\"%3\"><button>%4</button></form>"
                           "</nav></header>\n<main>\n<h1>%5</h1>\n")
                .arg(Html(context.Text(txtWebToday)), Html(context.Text(txtButtonUnprocessed)),
                     Html(context.Text(txtWebSearchHint)), Html(context.Text(txtWebSearch)),
                     Html(title));
    html += body;
    html += QStringLiteral("\n</main></body></html>\n");
    return html.toUtf8();
}

QByteArray StyleSheet() {
    // trimmed drops the newlines around the raw string literal, and exactly one newline ends the
    // served sheet.
    return QByteArray(Css).trimmed() + '\n';
}
