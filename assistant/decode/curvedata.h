// The curve samples of the current test rebuilt from the stored curve text, and their scales.
#pragma once

#include "decode/curveset.h"
#include "decode/linetext.h"

#include <cstdint>

struct LoadedTest;

// Zeroes all samples and maxima, reads every 33-line block of curveData into its channel, then
// computes the section maxima. An empty sample entry ends the reading at once, leaving the maxima
// at zero; a block for a channel the set cannot hold (above 95) is skipped whole. A header or
// sample that is not a number throws KovaError naming it; the samples read before it stay.
void DecodeCurveData(LoadedTest &test, const LineText &curveData);

// For each brake section code 0..31, the largest Left, Pedal and Right of its line records
// (never below 0). Codes 32..47 are left as they are.
void ComputeSectionMaxima(LoadedTest &test);

// Brake section codes 0..31 carry maxima of their line records.
constexpr int BrakeSectionCodes = 32;
// The largest Left, Pedal and Right of one section code's line records (never below 0).
SectionMax BrakeLineMaxima(const BrakeLineTable &brakeLines, int code);

// The largest sample of a channel among samples 5..505, each rounded to a whole number first;
// never below 0. The first five and the last six samples are not looked at.
int32_t CurveMax(const CurveSet &curves, int channel);
