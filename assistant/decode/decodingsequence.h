// The fixed order in which the decoders turn a test's two texts into the decoded test.
#pragma once

#include "decode/linetext.h"

struct LoadedTest;
struct ReportContext;

enum class DecodingRun {
    // A newly loaded test: the vehicle class first, and the brake flags cleared before the brake
    // sections are read.
    Load,
    // The current test decoded again for a view: no vehicle class, brake flags left as they are.
    Repeat,
};

// Vehicle class and weight come before the brake sections (pedal factor, braking ratio); the toe
// decoder clears the numeric tables, so it runs before the brake sections and the curve data;
// the brake sections come before the pedal copy and the curve data (section maxima). A
// conversion error stops the sequence where it happens; what was decoded before stays.
void RunDecodingSequence(LoadedTest &test, ReportContext &context, const LineText &printData,
                         const LineText &curveData, DecodingRun run);
