// Number texts of the reports: printf formats with the decimal comma that the whole process uses,
// as the lane prints it, whatever the machine's locale says.
#pragma once

#include <QString>

constexpr char ReportDecimalSeparator = ',';

// One double through a printf format such as "%5.0f" or "%4.2f", decimal point as a comma.
QString FormatNumber(const char *format, double value);
