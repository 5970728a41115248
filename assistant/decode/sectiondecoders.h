// The section decoders: each finds one block of the lane's printout and fills its fields of the
// decoded test, translating the lane's German words into the current language.
#pragma once

#include "decode/linetext.h"

#include <cstdint>

struct LoadedTest;
struct ReportContext;

// The decoders read the report context for the current language and country variant; the
// vehicle class decoder also sets its VehicleType.

// Back to the defaults of a newly loaded test: flags false, header, toe, tyre and weight lines
// empty, labels from the language table, brake-force sums zero. Keeps the toe working values,
// the ABS texts, the check list and the numeric tables.
void ResetDecodedTest(LoadedTest &test, const ReportContext &context);
// Zeroes the curve samples, the section maxima, the brake line table and the three brake tables.
void ClearNumericTables(LoadedTest &test);

void DecodeVehicleClass(LoadedTest &test, ReportContext &context, const LineText &printData);
// The vehicle type (1..6) that the print data's vehicle block names, 0 when it names none: the
// settings' type then stays as it was.
int NamedVehicleClass(const LineText &printData);
void DecodeWeight(LoadedTest &test, const ReportContext &context, const LineText &printData);
// Clears the numeric tables first, then decodes the front ("$20") and rear ("$21") toe blocks.
void DecodeToe(LoadedTest &test, const ReportContext &context, const LineText &printData);
void DecodeTyreProfile(LoadedTest &test, const ReportContext &context, const LineText &printData);
void DecodeAbs(LoadedTest &test, const ReportContext &context, const LineText &printData);
// Section code 0 (front axle), 1 (rear axle) or 16 (parking brake).
void DecodeBrakeSection(LoadedTest &test, const ReportContext &context, const LineText &printData,
                        int sectionCode);
void CopyPedalForRearAxle(LoadedTest &test, const ReportContext &context);
void DecodeBrakeStart(LoadedTest &test, const LineText &printData);
void DecodeSuspension(LoadedTest &test, const ReportContext &context, const LineText &printData);
void DecodeCheckList1(LoadedTest &test, const LineText &printData);
void DecodeCheckList2(LoadedTest &test, const LineText &printData);
void DecodeEmployee(LoadedTest &test, const LineText &printData);

// Left/right difference in whole percent of the larger force (0 when neither is positive).
int32_t DifferencePercentage(const ReportContext &context, int32_t a, int32_t b);
// Braking ratio of a wheel force in whole percent of the weight force; motorcycles only.
int32_t BrakingRatio(const LoadedTest &test, const ReportContext &context, int32_t force);

// Walks a block line by line from index `from`: calls visit(index, line) for each line, and ends
// after a line that is blank once trimmed (or, with endAtDollar, one that begins with "$").
// The last line of the text is never visited. visit may return false to end the walk early.
template <class Visit>
void WalkBlock(const LineText &text, int from, bool endAtDollar, Visit visit) {
    for (int i = from; i >= 0 && i < text.Last(); ++i) {
        const QString &line = text.Line(i);
        if (!visit(i, line))
            return;
        if (line.trimmed().isEmpty() || (endAtDollar && line.startsWith(QLatin1Char('$'))))
            return;
    }
}
