// The brake test section of the numeric report: the table of the seven measuring points per brake
// and the deceleration block with the braking ratios and, in Poland, the overall verdict.
#pragma once

#include "settings/sprachen.h"

#include <QString>

class ReportRenderer;

// Report blocks live in their own namespace: a block shares its name with a record of the decoded
// test (SuspensionBlock).
namespace ReportBlocks {

void BrakeTableBlock(ReportRenderer &r);
// Judges the brakes (operating point, ratios, verdict), keeps the operating-point forces in
// DecodedTest::BrakeForceSums for the distribution and prints the results.
void DecelerationBlock(ReportRenderer &r);

// The ratio text of the service brake (service true) or the parking brake: ratio d against the
// limit m; reached is the verdict (d >= m). Per cent in EU and PL, a fraction of the weight force
// in RUS, with the decimal comma.
QString RatioText(CountryVariant variant, bool service, bool extrapolated, bool reached, double d,
                  double m);

} // namespace ReportBlocks
