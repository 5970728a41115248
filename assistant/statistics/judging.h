// The judgement of one stored test as histories, lists and statistics show it: its two texts
// decoded as loading decodes them and evaluated by the reports' evaluation, summed up in a few
// figures and a verdict; and what such a judgement depends on besides the texts.
#pragma once

#include "base/said.h"
#include "evaluation/verdicts.h"
#include "store/vehicletests.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct DecodedTest;
struct EvaluatedTest;
struct LoadedTest;
struct ReportContext;

// A test repeats an earlier test of the same registration when it was stored at most this many
// days (of 24 hours) after it.
constexpr int RetestWindowDays = 30;

// The summary of a test: failed when any brake present has a judged difference that is not OK (a
// motorcycle's axles have none), the service brake (with a weight) or the measured parking brake
// (with a weight) falls short of its deceleration, or the Polish verdict does not admit the
// vehicle; passed otherwise. A test without brake sections, or whose texts could not be read to
// the end, is not judged.
enum class HistoryVerdict { NotJudged, Passed, Failed };

// One brake of a test: the largest left and right forces of its section, as the report's brake
// graphics show them, and its last measured difference with that difference's band (OK where the
// difference is not judged: a motorcycle's axles).
struct HistoryBrake {
    bool Present = false;
    int MaxLeft = 0; // N
    int MaxRight = 0;
    int Diff = 0; // per cent
    DiffBand Band = DiffBand::OK;
    bool operator==(const HistoryBrake &other) const;
};

struct HistoryFigures {
    std::array<HistoryBrake, BrakeCount> Brakes{}; // indexed by Brake
    bool BrakeSectionsFound = false;
    bool Weighed = false;    // the decelerations below were computed
    double ServiceDecel = 0; // per cent, or a fraction of the weight force in the Russian variant
    bool ServiceDecelOk = false;
    bool ParkingMeasured = false;
    double ParkDecel = 0;
    bool ParkDecelOk = false;
    OverallVerdict Overall = OverallVerdict::None; // Polish variant only
    // The Russian parking brake's judgement by its ratio (EvaluatedTest::ParkDecelBand); empty in
    // the other variants and without a parking-brake section.
    std::optional<DiffBand> ParkDecelBand;
    HistoryVerdict Verdict = HistoryVerdict::NotJudged;
    // A number in the test's texts that could not be read: the figures hold what was decoded
    // before it.
    Said DecodeError;
    // The vehicle type the test was judged as: the one its vehicle block names, else the
    // settings' type.
    int VehicleType = 0;
    // True when the test's vehicle block names its type, so that the settings' type played no
    // part in the judgement.
    bool VehicleTypeNamed = false;
    bool operator==(const HistoryFigures &other) const;
    bool operator!=(const HistoryFigures &other) const { return !(*this == other); }
};

// What a failed test failed on; a test may fail on several. The front, rear and parking brake's
// difference not OK; the service brake's and the parking brake's deceleration short of its
// minimum; the Polish overall verdict not admitting the vehicle.
enum FailureCause : int {
    FailFrontDiff = 1,
    FailRearDiff = 2,
    FailParkingDiff = 4,
    FailServiceDecel = 8,
    FailParkDecel = 16,
    FailOverall = 32,
};
constexpr int FailureCauseCount = 6;
// The causes as bits (FailureCause); 0 for a test that passed or was not judged.
int FailureCauses(const HistoryFigures &figures);

// The figures of one stored test from its two texts, decoded as loading decodes them (the vehicle
// class of the station's settings to start with) and evaluated by the reports' evaluation.
// context is changed by the decoding (the vehicle class) and restored after it; work is
// overwritten.
HistoryFigures JudgeStoredTest(const StoredTexts &texts, int32_t id, ReportContext &context,
                               LoadedTest &work);

// The figures of a test already decoded and evaluated (a loaded test); decodeError is the error
// that ended its decoding, empty when it was decoded whole.
HistoryFigures FiguresOfTest(const DecodedTest &decoded, const EvaluatedTest &evaluated,
                             CountryVariant variant, const Said &decodeError);

// Bumped whenever decoding or evaluation changes what a stored test is judged to be: every kept
// judgement of an earlier version is then made again.
constexpr int JudgingVersion = 1;

// What a judgement depended on besides the test's texts. Zero stands for "did not matter": the
// settings' vehicle type for a test that names its own, the registration period outside the
// Polish variant.
struct JudgingInputs {
    int Version = JudgingVersion;
    int Variant = 0; // CountryVariant as int
    int VehicleType = 0;
    int RegistrationPeriod = 0;
    int PlateCount = 0;
    bool operator==(const JudgingInputs &other) const;
};

// The inputs a test would be judged with in this context now, every one of them filled.
JudgingInputs CurrentJudgingInputs(const ReportContext &context);
// The inputs a judgement made in context recorded: those that did not matter for it zero.
JudgingInputs RecordedJudgingInputs(const ReportContext &context, const HistoryFigures &figures);
// Whether a judgement that recorded these inputs still holds for the current ones.
bool JudgementCurrent(const JudgingInputs &recorded, const JudgingInputs &current);
