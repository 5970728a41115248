// The history of a vehicle: every stored test of its registration, newest first, each judged by
// the same decoding and evaluation as its reports, and the re-test beside the test it repeats.
#pragma once

#include "base/said.h"
#include "evaluation/verdicts.h"
#include "store/vehicletests.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class KovaDatabase;
struct LoadedTest;
struct ReportContext;

// A test repeats an earlier test of the same registration when it was stored at most this many
// days (of 24 hours) after it.
constexpr int RetestWindowDays = 30;

// The history's summary of a test: failed when any brake present has a judged difference that is
// not OK (a motorcycle's axles have none), the service brake (with a weight) or the measured
// parking brake (with a weight) falls short of its deceleration, or the Polish verdict does not
// admit the vehicle; passed otherwise. A test without brake sections, or whose texts could not be
// read to the end, is not judged.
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
};

// How a judgement went from the earlier test to the re-test.
enum class HistoryChange { Same, Better, Worse };

// What a re-test changed against the test it repeats. Judgements that only one of the two tests
// has (a brake measured once, a weight missing once) stay Same.
struct RetestChanges {
    int EarlierIndex = -1; // index of the earlier test in the history
    HistoryChange Verdict = HistoryChange::Same;
    std::array<HistoryChange, BrakeCount> Bands{};
    HistoryChange ServiceDecel = HistoryChange::Same;
    HistoryChange ParkDecel = HistoryChange::Same;
    bool anyChange() const;
};

// The figures of one stored test from its two texts, decoded as loading decodes them (the vehicle
// class of the station's settings to start with) and evaluated by the reports' evaluation.
// context is changed by the decoding (the vehicle class) and restored after it; work is
// overwritten.
HistoryFigures JudgeStoredTest(const StoredTexts &texts, int32_t id, ReportContext &context,
                               LoadedTest &work);

// The registration of the stored test with this Id as the history compares it (see
// HistoryRegistration); empty when no test has this Id.
QString HistoryRegistrationOfTest(KovaDatabase &database, int32_t id);

class VehicleHistory {
public:
    // Reads the rows of every stored test of the registration (see ReadVehicleTests); no test's
    // texts are read until its figures are asked for. The context is copied: the history judges
    // by the settings and language of the moment it was read.
    VehicleHistory(KovaDatabase &database, const ReportContext &context,
                   const QString &registration, int retestDays = RetestWindowDays);
    ~VehicleHistory();
    VehicleHistory(const VehicleHistory &) = delete;
    VehicleHistory &operator=(const VehicleHistory &) = delete;

    const QString &registration() const { return m_registration; }
    int retestDays() const { return m_retestDays; }
    int size() const { return int(m_rows.size()); }
    const VehicleTestRow &row(int index) const { return m_rows.at(size_t(index)); }
    // Index of the test with this Id; -1 when it is not in the history.
    int indexOfId(int32_t id) const;
    // When the test was stored; invalid without a date.
    QDateTime storedAt(int index) const;

    // The figures of a test, read, decoded and judged on first use and kept. A test deleted since
    // the history was read is not judged and says so.
    const HistoryFigures &figures(int index);

    // The test that this one repeats: the next older test of the registration, when it was stored
    // no more than retestDays before it (by date and time; a test without a date repeats none).
    // -1 when there is none. Reads no texts.
    int earlierTest(int index) const;
    // The changes of a re-test against its earlier test; nullopt when the test repeats none.
    std::optional<RetestChanges> retestChanges(int index);

private:
    KovaDatabase &m_database;
    std::unique_ptr<ReportContext> m_context;
    std::unique_ptr<LoadedTest> m_work;
    QString m_registration;
    int m_retestDays;
    std::vector<VehicleTestRow> m_rows;
    std::vector<std::optional<HistoryFigures>> m_figures;
};

// Text of a verdict, a band and a change for files and scripts: "passed", "failed", "not judged";
// "OK", "AtLimit", "NotOk"; "same", "better", "worse".
const char *HistoryVerdictName(HistoryVerdict verdict);
const char *DiffBandName(DiffBand band);
const char *HistoryChangeName(HistoryChange change);
// "Allowed", "NotAllowed", "Checked", "None".
const char *OverallVerdictName(OverallVerdict verdict);
