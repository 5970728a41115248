/*
 * Formats a double through printf, then turns every '.' into the report's separator.
 */
#include "reports/numbertext.h"

QString FormatNumber(const char *format, double value) {
    QString text = QString::asprintf(format, value);
    // Example: "%4.2f" with 3.14159 gives "3.14", then "3,14"; any literal dot in the format
    // changes too.
    text.replace(QLatin1Char('.'), QLatin1Char(ReportDecimalSeparator));
    return text;
}
