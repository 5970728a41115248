// The current test as loading and decoding produce it: the decoded values, the curves and the
// working table of the brake lines. Replaced by the next test loaded.
#pragma once

#include "decode/curveset.h"
#include "decode/decodedtest.h"

// Large (the curve samples alone are 96 x 512 doubles): keep it on the heap.
struct LoadedTest {
    DecodedTest decoded;
    CurveSet curves;
    BrakeLineTable brakeLines{};
    // The code of the test's journal entry that reports print at their foot; empty when the
    // station prints none.
    QString VerificationCode;
};
