// The history of a vehicle: every stored test of its registration, newest first, each with its kept
// judgement (the same decoding and evaluation as its reports), and the re-test beside the test it
// repeats.
#pragma once

#include "statistics/judging.h"
#include "store/vehicletests.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class KeptResults;
class KovaDatabase;
struct ReportContext;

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

    // The figures of a test: its kept judgement, or judged afresh where that does not hold (and
    // kept again); read on first use together with the tests that follow it. A test deleted
    // since the history was read is not judged and says so.
    const HistoryFigures &figures(int index);
    // How many tests figures() reads (and judges where needed) together, from the one asked for
    // down: a window sets the rows it shows, kovactl keeps the default.
    void setReadBlock(int rows) { m_readBlock = std::max(rows, 1); }
    // The tests whose figures were read or judged so far.
    int figuresRead() const;

    // The test that this one repeats: the next older test of the registration, when it was stored
    // no more than retestDays before it (by date and time; a test without a date repeats none).
    // -1 when there is none. Reads no texts.
    int earlierTest(int index) const;
    // The changes of a re-test against its earlier test; nullopt when the test repeats none.
    std::optional<RetestChanges> retestChanges(int index);

private:
    std::unique_ptr<KeptResults> m_kept;
    QString m_registration;
    int m_retestDays;
    int m_readBlock = 100;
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
