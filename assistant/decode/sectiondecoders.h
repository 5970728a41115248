// The section decoders: each finds one block of the lane's printout and fills its fields of the
// decoded test, translating the lane's German words into the current language.
#pragma once

#include "decode/linetext.h"

#include <cstdint>

struct AppState;

// Back to the defaults of a newly loaded test: flags false, header, toe, tyre and weight lines
// empty, labels from the language table, brake-force sums zero. Keeps the toe working values,
// the ABS texts, the check list and the numeric tables.
void ResetDecodedTest(AppState &state);
// Zeroes the curve samples, the section maxima, the brake line table and the three brake tables.
void ClearNumericTables(AppState &state);

void DecodeVehicleClass(AppState &state, const LineText &printData);
void DecodeWeight(AppState &state, const LineText &printData);
// Clears the numeric tables first, then decodes the front ("$20") and rear ("$21") toe blocks.
void DecodeToe(AppState &state, const LineText &printData);
void DecodeTyreProfile(AppState &state, const LineText &printData);
void DecodeAbs(AppState &state, const LineText &printData);
// Section code 0 (front axle), 1 (rear axle) or 16 (parking brake).
void DecodeBrakeSection(AppState &state, const LineText &printData, int sectionCode);
void CopyPedalForRearAxle(AppState &state);
void DecodeBrakeStart(AppState &state, const LineText &printData);
void DecodeSuspension(AppState &state, const LineText &printData);
void DecodeCheckList1(AppState &state, const LineText &printData);
void DecodeCheckList2(AppState &state, const LineText &printData);
void DecodeEmployee(AppState &state, const LineText &printData);

// Left/right difference in whole percent of the larger force (0 when neither is positive).
int32_t DifferencePercentage(const AppState &state, int32_t a, int32_t b);
// Braking ratio of a wheel force in whole percent of the weight force; motorcycles only.
int32_t BrakingRatio(const AppState &state, int32_t force);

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
