// Reading the curve text back into the curve samples; section maxima and curve maxima.
#include "decode/curvedata.h"

#include "base/error.h"
#include "base/rounding.h"
#include "decode/loadedtest.h"
#include "decode/textplace.h"

#include <algorithm>

namespace {

constexpr int BlockLines = 33;
constexpr int DataLines = 32;
constexpr int EntriesPerLine = 16;

// Reads one block's samples into channel; false when an empty entry ended the curve text.
// Runs for every load and every view change, so entries are read in place, without building a
// text for each of the 512 samples.
bool ReadBlock(std::array<double, CurveSet::SampleCount> &channel, const LineText &curveData,
               int header) {
    for (int r = 0; r < DataLines; ++r) {
        const QString &line = curveData.Line(header + 1 + r);
        const int size = static_cast<int>(line.size());
        for (int j = 0; j < EntriesPerLine; ++j) {
            // Columns 3j+1 and 3j+2, blanks around the digits ignored.
            int from = 3 * j;
            int to = std::min(from + 2, size);
            while (from < to && line.at(from).isSpace())
                ++from;
            while (to > from && line.at(to - 1).isSpace())
                --to;
            if (from >= to)
                return false;
            int value = 0;
            for (int i = from; i < to; ++i) {
                const int digit = HexDigitValue(line.at(i));
                if (digit < 0)
                    throw StoredTextError(
                        StoredText::CurveData, curveData.Line(header), header + 1 + r, line,
                        NotAnInteger(QLatin1Char('$') + line.mid(from, to - from)).text());
                value = value * 16 + digit;
            }
            channel[EntriesPerLine * r + j] = value;
        }
    }
    return true;
}

} // namespace

void DecodeCurveData(LoadedTest &test, const LineText &curveData) {
    CurveSet &curves = test.curves;
    curves.SectionMaxima.fill(SectionMax{});
    for (auto &channel : curves.CurveSamples)
        channel.fill(0.0);

    const int last = curveData.Count() - 1;
    for (int b = 0; b < last; b += BlockLines) {
        const QString &header = curveData.Line(b);
        const int32_t channel = ConvertAt(StoredText::CurveData, header, curveData, b,
                                          [&] { return IntegerValue(header); });
        // A channel the set has no place for is skipped whole; the next block is read as usual.
        if (channel < 0 || channel >= CurveSet::ChannelCount)
            continue;
        if (!ReadBlock(curves.CurveSamples[channel], curveData, b))
            return;
    }
    ComputeSectionMaxima(test);
}

SectionMax BrakeLineMaxima(const BrakeLineTable &brakeLines, int code) {
    SectionMax max;
    for (const BrakeLineRecord &record : brakeLines.at(size_t(code))) {
        max.MaxLeft = std::max(max.MaxLeft, record.Left);
        max.MaxPedal = std::max(max.MaxPedal, record.Pedal);
        max.MaxRight = std::max(max.MaxRight, record.Right);
    }
    return max;
}

void ComputeSectionMaxima(LoadedTest &test) {
    for (int code = 0; code < BrakeSectionCodes; ++code)
        test.curves.SectionMaxima[code] = BrakeLineMaxima(test.brakeLines, code);
}

int32_t CurveMax(const CurveSet &curves, int channel) {
    if (channel < 0 || channel >= CurveSet::ChannelCount)
        return 0;
    // Rounding never changes the order of two values, so the largest rounded sample is the
    // largest sample rounded: one rounding instead of one per sample.
    double max = 0;
    const auto &samples = curves.CurveSamples[channel];
    for (int k = 5; k <= 505; ++k)
        max = std::max(max, samples[k]);
    return static_cast<int32_t>(RoundHalfEven(max));
}
