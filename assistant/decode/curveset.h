// The brake-force and pedal-force curves of a test, and the per-section maxima. The capture writes
// the samples as they arrive; decoding rebuilds them from the stored curve text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct SectionMax {
    int32_t MaxLeft = 0;
    int32_t MaxPedal = 0;
    int32_t MaxRight = 0;
};

// The brake sections the reports judge, by their section code in the printout ("$00", "$01",
// "$10"), which is also their entry in SectionMaxima.
enum class BrakeSection { Front = 0, Rear = 1, Parking = 16 };
constexpr BrakeSection BrakeSections[] = {BrakeSection::Front, BrakeSection::Rear,
                                          BrakeSection::Parking};
constexpr int SectionCodeOf(BrakeSection section) {
    return static_cast<int>(section);
}

struct CurveSet {
    static constexpr int ChannelCount = 96;
    static constexpr int SampleCount = 512;
    static constexpr int SectionCount = 48;

    std::array<std::array<double, SampleCount>, ChannelCount> CurveSamples{};
    std::array<SectionMax, SectionCount> SectionMaxima{};

    const SectionMax &maxima(BrakeSection section) const {
        return SectionMaxima[size_t(SectionCodeOf(section))];
    }
};

// Working table of the brake sections: for each section code 0..47, records 0..20 of the four
// columns of a brake data line. Records 1..20 take the lines of a section; record 0 stays zero.
struct BrakeLineRecord {
    int32_t Left = 0;
    int32_t Middle = 0;
    int32_t Pedal = 0;
    int32_t Right = 0;
};
constexpr int BrakeLineRecords = 21;
using BrakeLineTable =
    std::array<std::array<BrakeLineRecord, BrakeLineRecords>, CurveSet::SectionCount>;
