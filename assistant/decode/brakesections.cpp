// The brake sections of the printout ($00 front axle, $01 rear axle, $10 parking brake): the
// working table of their lines and the seven-point brake table of each axle.
#include "base/rounding.h"
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "settings/reportcontext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

Brake BrakeOfSection(int sectionCode) {
    return sectionCode == 0 ? Brake::Front : sectionCode == 1 ? Brake::Rear : Brake::Parking;
}

bool DecodedTest::*PresentFlag(Brake brake) {
    switch (brake) {
    case Brake::Front:
        return &DecodedTest::FrontBrakePresent;
    case Brake::Rear:
        return &DecodedTest::RearBrakePresent;
    case Brake::Parking:
        break;
    }
    return &DecodedTest::ParkingBrakePresent;
}

// One data line by the column layout of its section. Codes 16..23 (parking brake) never have a
// pedal column and leave Pedal alone.
BrakeLineRecord ParseBrakeLine(const QString &line, int sectionCode, bool pedalColumn,
                               bool motorcycle, const BrakeLineRecord &previous) {
    BrakeLineRecord record = previous;
    const bool parking = sectionCode >= 16 && sectionCode <= 23;
    if (pedalColumn && !parking) {
        record.Left = IntegerField(Columns(line, 1, 4));
        record.Middle = IntegerField(Columns(line, 5, 7));
        record.Pedal = IntegerField(Columns(line, 8, 11));
        record.Right = IntegerField(Columns(line, 12, 16));
    } else {
        record.Left = IntegerField(Columns(line, 1, 5));
        record.Middle = IntegerField(Columns(line, 6, 9));
        record.Right = IntegerField(Columns(line, 11, 16));
    }
    if (motorcycle && sectionCode <= 7) {
        record.Middle = 0;
        record.Pedal = 0;
        record.Right = 0;
    }
    return record;
}

} // namespace

int32_t DifferencePercentage(const ReportContext &context, int32_t a, int32_t b) {
    const double larger = std::max(a, b);
    if (larger <= 0)
        return 0;
    double d = std::fabs(double(a) - double(b)) * 100.0 / larger;
    if (context.countryVariant == CountryVariant::PL)
        d = std::ceil(d);
    return static_cast<int32_t>(RoundHalfEven(d));
}

int32_t BrakingRatio(const LoadedTest &test, const ReportContext &context, int32_t force) {
    const DecodedTest &d = test.decoded;
    if (!d.IsMotorcycle || d.TotalWeight <= 0.01)
        return 0;
    double p = force * 100.0 / (d.TotalWeight * context.GravityFactor);
    if (context.countryVariant == CountryVariant::PL)
        p = static_cast<double>(Truncate(p));
    return static_cast<int32_t>(RoundHalfEven(p));
}

void DecodeBrakeSection(LoadedTest &test, const ReportContext &context, const LineText &printData,
                        int sectionCode) {
    if (sectionCode < 0 || sectionCode >= CurveSet::SectionCount)
        return;
    const int marker = printData.FindBeginning(
        QLatin1Char('$') + QString::number(sectionCode, 16).rightJustified(2, QLatin1Char('0')));
    if (marker < 0)
        return;
    DecodedTest &d = test.decoded;
    const Brake brake = BrakeOfSection(sectionCode);
    d.*PresentFlag(brake) = true;
    d.BrakeSectionsFound = true;
    const bool pedalColumn = printData.Line(marker + 1).contains(QLatin1String("PED"));

    // Every line up to and including the terminator (a "$" line or a blank one; past the end of
    // the text every line reads blank, so the walk always ends).
    auto &records = test.brakeLines[sectionCode];
    std::vector<BrakeLineRecord> lines;
    for (int i = marker + 2;; ++i) {
        const QString &line = printData.Line(i);
        const BrakeLineRecord &previous =
            lines.size() + 1 < BrakeLineRecords ? records[lines.size() + 1] : BrakeLineRecord{};
        lines.push_back(ParseBrakeLine(line, sectionCode, pedalColumn, d.IsMotorcycle, previous));
        if (line.startsWith(QLatin1Char('$')) || line.trimmed().isEmpty())
            break;
    }

    // Records 1..20 hold the section's lines. A section longer than that keeps its first line in
    // record 1 and its last 19 lines in records 2..20, so the brake table below reads the same
    // lines it would read from a short section.
    const int n = static_cast<int>(lines.size());
    const int kept = std::min(n, BrakeLineRecords - 1);
    records[1] = lines[0];
    for (int r = 2; r <= kept; ++r)
        records[r] = lines[n - kept + r - 1];

    // Row 0 from record 1; rows 1..6 from records kept-6 .. kept-1 (records below 1 read zero).
    const auto recordAt = [&](int r) { return r >= 1 ? records[r] : BrakeLineRecord{}; };
    BrakeTableRecord &table = d.brake(brake);
    const int pedalFactor = context.settings.VehicleType == 6 ? 40 : 10;
    for (int row = 0; row < BrakePoints; ++row) {
        const BrakeLineRecord r = recordAt(row == 0 ? 1 : kept - 7 + row);
        table.Left[row] = r.Left;
        table.Right[row] = r.Right;
        table.Pedal[row] = r.Pedal * pedalFactor;
        table.Diff[row] = DifferencePercentage(context, r.Left, r.Right);
        table.Ratio[row] = BrakingRatio(test, context, r.Left);
    }
}

void CopyPedalForRearAxle(LoadedTest &test, const ReportContext &context) {
    if (context.settings.PlateCount == 4)
        test.decoded.brake(Brake::Rear).Pedal = test.decoded.brake(Brake::Front).Pedal;
}
