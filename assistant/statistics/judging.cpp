// Judging a stored test, and what the judgement depends on.
#include "statistics/judging.h"

#include "decode/decodingsequence.h"
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "decode/textplace.h"
#include "evaluation/evaluate.h"
#include "settings/reportcontext.h"

namespace {

// NotJudged wins over every failure; the deceleration checks count only when the test was weighed,
// and the overall verdict counts only in the Polish variant.
HistoryVerdict VerdictOf(const HistoryFigures &f, CountryVariant variant) {
    if (!f.BrakeSectionsFound || !f.DecodeError.isEmpty())
        return HistoryVerdict::NotJudged;
    bool failed = false;
    for (const HistoryBrake &brake : f.Brakes)
        failed = failed || (brake.Present && brake.Band == DiffBand::NotOk);
    if (f.Weighed) {
        failed = failed || !f.ServiceDecelOk;
        failed = failed || (f.ParkingMeasured && !f.ParkDecelOk);
    }
    if (variant == CountryVariant::PL)
        failed = failed || f.Overall == OverallVerdict::NotAllowed;
    return failed ? HistoryVerdict::Failed : HistoryVerdict::Passed;
}

} // namespace

bool HistoryBrake::operator==(const HistoryBrake &other) const {
    return Present == other.Present && MaxLeft == other.MaxLeft && MaxRight == other.MaxRight &&
           Diff == other.Diff && Band == other.Band;
}

// DecodeError is compared by its English text.
bool HistoryFigures::operator==(const HistoryFigures &other) const {
    return Brakes == other.Brakes && BrakeSectionsFound == other.BrakeSectionsFound &&
           Weighed == other.Weighed && ServiceDecel == other.ServiceDecel &&
           ServiceDecelOk == other.ServiceDecelOk && ParkingMeasured == other.ParkingMeasured &&
           ParkDecel == other.ParkDecel && ParkDecelOk == other.ParkDecelOk &&
           Overall == other.Overall && ParkDecelBand == other.ParkDecelBand &&
           Verdict == other.Verdict && DecodeError.English() == other.DecodeError.English() &&
           VehicleType == other.VehicleType && VehicleTypeNamed == other.VehicleTypeNamed;
}

// Example: a failed test whose front difference is NotOk and whose weighed service deceleration
// falls short gives 1 | 8 = 9.
int FailureCauses(const HistoryFigures &f) {
    if (f.Verdict != HistoryVerdict::Failed)
        return 0;
    int causes = 0;
    // In the order of Brakes: front, rear, parking.
    const int brakeCauses[BrakeCount] = {FailFrontDiff, FailRearDiff, FailParkingDiff};
    for (int b = 0; b < BrakeCount; ++b)
        if (f.Brakes[size_t(b)].Present && f.Brakes[size_t(b)].Band == DiffBand::NotOk)
            causes |= brakeCauses[b];
    if (f.Weighed && !f.ServiceDecelOk)
        causes |= FailServiceDecel;
    if (f.Weighed && f.ParkingMeasured && !f.ParkDecelOk)
        causes |= FailParkDecel;
    if (f.Overall == OverallVerdict::NotAllowed)
        causes |= FailOverall;
    return causes;
}

HistoryFigures JudgeStoredTest(const StoredTexts &texts, int32_t id, ReportContext &context,
                               LoadedTest &work) {
    // The vehicle class decoder sets the settings' vehicle type; every test starts from the
    // station's own, as the first test loaded after start-up does.
    const Settings settings = context.settings;
    HistoryFigures f;
    // Both calls clear what an earlier test left in work, which is reused from test to test.
    ResetDecodedTest(work, context);
    ClearNumericTables(work);
    const LineText printData = LineText::FromBlob(texts.PrintData);
    // A StoredTextError ends the decoding but not the judging: the test is evaluated on what was
    // decoded, and VerdictOf then makes it NotJudged; other exceptions reach the caller.
    try {
        RunDecodingSequence(work, context, printData, LineText::FromBlob(texts.CurveData),
                            DecodingRun::Load);
    } catch (const StoredTextError &error) {
        f.DecodeError = error.ofTest(id).said();
    }
    const EvaluatedTest evaluated = Evaluate(work, context);
    // Read before the settings are restored, since the vehicle class decoder may have changed
    // them.
    f.VehicleType = context.settings.VehicleType;
    f.VehicleTypeNamed = NamedVehicleClass(printData) != 0;
    context.settings = settings;

    // FiguresOfTest makes new figures and does not set the vehicle type, so these three are kept
    // aside and the type fields are put back afterwards.
    const Said decodeError = f.DecodeError;
    const int vehicleType = f.VehicleType;
    const bool vehicleTypeNamed = f.VehicleTypeNamed;
    f = FiguresOfTest(work.decoded, evaluated, context.countryVariant, decodeError);
    f.VehicleType = vehicleType;
    f.VehicleTypeNamed = vehicleTypeNamed;
    return f;
}

HistoryFigures FiguresOfTest(const DecodedTest &d, const EvaluatedTest &evaluated,
                             CountryVariant variant, const Said &decodeError) {
    HistoryFigures f;
    f.DecodeError = decodeError;
    const BrakeVerdicts &v = evaluated.Verdicts;
    const bool present[BrakeCount] = {d.FrontBrakePresent, d.RearBrakePresent,
                                      d.ParkingBrakePresent};
    for (int b = 0; b < BrakeCount; ++b) {
        HistoryBrake &brake = f.Brakes[size_t(b)];
        // The maxima are indexed by section code, not by brake.
        const SectionMax &max =
            evaluated.BrakeGraphicsMaxima[size_t(SectionCodeOf(BrakeSections[b]))];
        brake.Present = present[b];
        brake.MaxLeft = max.MaxLeft;
        brake.MaxRight = max.MaxRight;
        // The last of the BrakePoints measured differences.
        brake.Diff = d.BrakeTable[size_t(b)].Diff[BrakePoints - 1];
        brake.Band = evaluated.DiffBands[size_t(b)];
    }
    f.BrakeSectionsFound = v.BrakeSectionsFound;
    // Without brake sections no deceleration counts as computed, whatever the weight.
    f.Weighed = v.BrakeSectionsFound && v.WeightPresent;
    f.ServiceDecel = v.ServiceDecel;
    f.ServiceDecelOk = v.ServiceDecelOk;
    f.ParkingMeasured = v.ParkingMeasured;
    f.ParkDecel = v.ParkDecel;
    f.ParkDecelOk = v.ParkDecelOk;
    f.Overall = v.Overall;
    f.ParkDecelBand = evaluated.ParkDecelBand;
    // Computed last, from the fields set above.
    f.Verdict = VerdictOf(f, variant);
    return f;
}

// Every field counts, zero included; StartBackgroundJudging uses this to tell two sets of current
// inputs apart.
bool JudgingInputs::operator==(const JudgingInputs &other) const {
    return Version == other.Version && Variant == other.Variant &&
           VehicleType == other.VehicleType && RegistrationPeriod == other.RegistrationPeriod &&
           PlateCount == other.PlateCount;
}

// Version is left at JudgingVersion.
JudgingInputs CurrentJudgingInputs(const ReportContext &context) {
    JudgingInputs inputs;
    inputs.Variant = int(context.countryVariant);
    inputs.VehicleType = context.settings.VehicleType;
    inputs.RegistrationPeriod = context.settings.RegistrationPeriod;
    inputs.PlateCount = context.settings.PlateCount;
    return inputs;
}

// Example: a Polish test that names its own type, judged with settings type 3 and period 2,
// records type 0 and period 2; outside the Polish variant it would record period 0 as well.
JudgingInputs RecordedJudgingInputs(const ReportContext &context, const HistoryFigures &figures) {
    JudgingInputs inputs = CurrentJudgingInputs(context);
    if (figures.VehicleTypeNamed)
        inputs.VehicleType = 0;
    // Only the Polish limits come in two registration periods.
    if (context.countryVariant != CountryVariant::PL)
        inputs.RegistrationPeriod = 0;
    return inputs;
}

// A zero in recorded matches any current value, while Version, Variant and PlateCount must match
// exactly. Example: recorded type 0 with current 3 still holds, but recorded 2 with current 3 does
// not. KeptResults::CurrentCondition states the same test in SQL.
bool JudgementCurrent(const JudgingInputs &recorded, const JudgingInputs &current) {
    return recorded.Version == current.Version && recorded.Variant == current.Variant &&
           (recorded.VehicleType == 0 || recorded.VehicleType == current.VehicleType) &&
           (recorded.RegistrationPeriod == 0 ||
            recorded.RegistrationPeriod == current.RegistrationPeriod) &&
           recorded.PlateCount == current.PlateCount;
}
