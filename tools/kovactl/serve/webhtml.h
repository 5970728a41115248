// HTML of the web face: plain pages in the station's language that read without a script and
// fetch nothing from outside; one style sheet of the server's own.
#pragma once

#include "settings/sprachen.h"

#include <QByteArray>
#include <QString>

struct ReportContext;

// The text escaped for HTML; control characters from the lane made visible as kovactl shows
// them.
QString Html(const QString &text);
// A path segment or query value percent-encoded.
QString UrlPart(const QString &text);

// A whole page: title, the navigation (today, unprocessed, search) and the body.
QByteArray Page(const ReportContext &context, const QString &title, const QString &body);
// The style sheet every page links.
QByteArray StyleSheet();
