/*
 * Evaluate builds the evaluated test in a fixed order. Limits are selected first because the brake
 * verdicts and every band take them. The operating points then give the brake-force sums, and the
 * graphics maxima, their scale, the curve maxima and the employee line follow. The helpers here
 * read the loaded test and the context without changing them.
 */
#include "evaluation/evaluate.h"

#include "decode/curvedata.h"
#include "settings/reportcontext.h"

#include <algorithm>

namespace {

constexpr int EmployeeLineMax = 128;

// Motorcycles keep the curve set's section maxima; for other vehicles the first BrakeSectionCodes
// entries are replaced by maxima taken from the brake line tables.
std::array<SectionMax, CurveSet::SectionCount> GraphicsMaxima(const LoadedTest &test) {
    auto maxima = test.curves.SectionMaxima;
    if (test.decoded.IsMotorcycle)
        return maxima;
    for (int code = 0; code < BrakeSectionCodes; ++code)
        maxima[code] = BrakeLineMaxima(test.brakeLines, code);
    return maxima;
}

QString EmployeeLineOf(const DecodedTest &decoded, const ReportContext &context) {
    // Only numbers that name one of the employee texts print a line.
    const int number = decoded.EmployeeNumber;
    // Number 1 picks the first employee text; zero, negative numbers and numbers past the list
    // give an empty line, and a text longer than 128 characters is cut.
    if (number < 1 || number > int(context.EmployeeTexts.size()))
        return {};
    return context.EmployeeTexts[number - 1].left(EmployeeLineMax);
}

} // namespace

int AxleLargestForce(const CurveSet &curves) {
    const SectionMax &front = curves.maxima(BrakeSection::Front);
    const SectionMax &rear = curves.maxima(BrakeSection::Rear);
    return std::max({front.MaxLeft, front.MaxRight, rear.MaxLeft, rear.MaxRight});
}

int ParkingLargestForce(const CurveSet &curves) {
    const SectionMax &parking = curves.maxima(BrakeSection::Parking);
    return std::max(parking.MaxLeft, parking.MaxRight);
}

EvaluatedTest Evaluate(const LoadedTest &test, const ReportContext &context) {
    EvaluatedTest e;
    e.Limits = SelectLimits(test, context);
    e.Verdicts = ComputeBrakeVerdicts(test, context, e.Limits);
    // Without brake sections the sums stay as the default-constructed EvaluatedTest holds them.
    if (test.decoded.BrakeSectionsFound) {
        const auto &front = e.Verdicts.OperatingPoint[0];
        const auto &rear = e.Verdicts.OperatingPoint[1];
        e.BrakeForceSums = {front.Left, front.Right, rear.Left, rear.Right};
    }

    const bool rus = context.countryVariant == CountryVariant::RUS;
    for (Brake brake : {Brake::Front, Brake::Rear, Brake::Parking}) {
        const int b = static_cast<int>(brake);
        e.DiffJudged[b] = DifferenceJudged(test, brake);
        e.DiffBands[b] = BrakeDiffBand(test, e.Limits, brake);
        e.ReportBarBands[b] = ReportBarBand(test, context, e.Limits, brake);
        // Only the RUS parking brake takes its band from the last point; every other chart band
        // repeats the difference band.
        e.ChartBarBands[b] = brake == Brake::Parking && rus
                                 ? RusParkingBandFromLastPoint(test, e.Limits)
                                 : e.DiffBands[b];
    }
    if (rus && test.decoded.ParkingBrakePresent)
        e.ParkDecelBand = e.ReportBarBands[static_cast<int>(Brake::Parking)];
    for (Brake axle : {Brake::Front, Brake::Rear})
        e.RusDiffChecks[static_cast<int>(axle)] = RusBrakeTableDiffCheck(test, e.Limits, axle);

    e.BrakeGraphicsMaxima = GraphicsMaxima(test);
    int largest = 0;
    for (BrakeSection section : BrakeSections) {
        const SectionMax &maxima = e.BrakeGraphicsMaxima[size_t(SectionCodeOf(section))];
        largest = std::max({largest, maxima.MaxLeft, maxima.MaxRight});
    }
    // This gives ten percent headroom over the largest force: 4000 gives a scale of 4400, and
    // all-zero maxima give 0.
    e.BrakeGraphicsScale = 1.1 * largest;

    e.AxleLargestForce = AxleLargestForce(test.curves);
    e.ParkingLargestForce = ParkingLargestForce(test.curves);
    for (int channel = 0; channel < CurveSet::ChannelCount; ++channel)
        e.CurveMaxima[channel] = CurveMax(test.curves, channel);

    e.EmployeeLine = EmployeeLineOf(test.decoded, context);
    return e;
}
