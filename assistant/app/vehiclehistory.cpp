// Reading and judging a vehicle's tests for its history.
#include "app/vehiclehistory.h"

#include "settings/say.h"
#include "statistics/keptresults.h"

#include <algorithm>

namespace {

// Turns retestDays into seconds for the window in earlierTest.
constexpr qint64 SecondsPerDay = 24 * 60 * 60;

// Better when the later judgement passes where the earlier failed.
HistoryChange ChangeOf(bool earlierOk, bool laterOk) {
    // Equal judgements are Same; earlier false and later true gives Better, the reverse Worse.
    if (earlierOk == laterOk)
        return HistoryChange::Same;
    return laterOk ? HistoryChange::Better : HistoryChange::Worse;
}

// Ranks NotOk below AtLimit below OK so RankChange can compare bands; NotOk and any other value
// rank 0.
int BandRank(DiffBand band) {
    switch (band) {
    case DiffBand::OK:
        return 2;
    case DiffBand::AtLimit:
        return 1;
    case DiffBand::NotOk:
        break;
    }
    return 0;
}

HistoryChange RankChange(int earlier, int later) {
    if (earlier == later)
        return HistoryChange::Same;
    return later > earlier ? HistoryChange::Better : HistoryChange::Worse;
}

int VerdictRank(HistoryVerdict verdict) {
    // Every verdict but Passed ranks 0; retestChanges compares only when neither test is
    // NotJudged.
    return verdict == HistoryVerdict::Passed ? 1 : 0;
}

} // namespace

bool RetestChanges::anyChange() const {
    // EarlierIndex is not compared; only the judgements count.
    bool any = Verdict != HistoryChange::Same || ServiceDecel != HistoryChange::Same ||
               ParkDecel != HistoryChange::Same;
    for (const HistoryChange change : Bands)
        any = any || change != HistoryChange::Same;
    return any;
}

VehicleHistory::VehicleHistory(KovaDatabase &database, const ReportContext &context,
                               const QString &registration, int retestDays)
    : m_kept(std::make_unique<KeptResults>(database, context)),
      m_registration(HistoryRegistration(registration)), m_retestDays(retestDays),
      m_rows(ReadVehicleTests(database, registration)), m_figures(m_rows.size()) {}

// Defined here, where KeptResults is a complete type, as unique_ptr's deleter needs.
VehicleHistory::~VehicleHistory() = default;

int VehicleHistory::indexOfId(int32_t id) const {
    // Linear search; the first row with the Id wins.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Id == id)
            return int(i);
    return -1;
}

QDateTime VehicleHistory::storedAt(int index) const {
    const VehicleTestRow &r = row(index);
    if (!r.Datum.isValid())
        return {};
    // Built as UTC so secsTo in earlierTest is not shifted by daylight-saving changes; a missing
    // time counts as midnight.
    return QDateTime(r.Datum, r.Uhrzeit.isValid() ? r.Uhrzeit : QTime(0, 0), Qt::UTC);
}

const HistoryFigures &VehicleHistory::figures(int index) {
    // Read in blocks: the window shows a screenful, kovactl every test.
    constexpr int Block = 100;
    // at() throws for an index outside the history; later slots use [] since the loop stays below
    // size().
    if (!m_figures.at(size_t(index))) {
        std::vector<int> indexes;
        // Gathers up to 100 unread tests from index towards older ones, skipping read ones: with
        // 300 tests and 10..14 read, index 5 reads 5..9 and 15..109.
        for (int i = index; i < size() && int(indexes.size()) < Block; ++i)
            if (!m_figures[size_t(i)])
                indexes.push_back(i);
        std::vector<int32_t> ids;
        for (const int i : indexes)
            ids.push_back(row(i).Id);
        // The answer runs parallel to ids; an empty entry means the test is no longer stored.
        std::vector<std::optional<HistoryFigures>> read = m_kept->figures(ids);
        for (size_t k = 0; k < indexes.size(); ++k) {
            std::optional<HistoryFigures> &slot = m_figures[size_t(indexes[k])];
            if (read[k]) {
                slot = std::move(read[k]);
            } else {
                // The slot is filled with the message, so that test is not asked for again.
                slot = HistoryFigures();
                slot->DecodeError = Say(txtTestNoLongerStored, ids[k]);
            }
        }
    }
    // The reference stays valid: m_figures is never resized after construction.
    return *m_figures[size_t(index)];
}

int VehicleHistory::earlierTest(int index) const {
    // Rows are newest first, so index + 1 is the next older test.
    const int earlier = index + 1;
    if (index < 0 || earlier >= size())
        return -1;
    const QDateTime later = storedAt(index);
    const QDateTime before = storedAt(earlier);
    if (!later.isValid() || !before.isValid())
        return -1;
    // Seconds from the earlier test to this one; a negative gap is rejected. With retestDays 7 the
    // limit is 604800 s, so tests 3 days apart pair up.
    const qint64 seconds = before.secsTo(later);
    return seconds >= 0 && seconds <= m_retestDays * SecondsPerDay ? earlier : -1;
}

std::optional<RetestChanges> VehicleHistory::retestChanges(int index) {
    const int earlier = earlierTest(index);
    if (earlier < 0)
        return std::nullopt;
    const HistoryFigures before = figures(earlier);
    const HistoryFigures &after = figures(index);
    RetestChanges changes;
    changes.EarlierIndex = earlier;
    // Left Same unless both tests are judged.
    if (before.Verdict != HistoryVerdict::NotJudged && after.Verdict != HistoryVerdict::NotJudged)
        changes.Verdict = RankChange(VerdictRank(before.Verdict), VerdictRank(after.Verdict));
    for (int b = 0; b < BrakeCount; ++b) {
        const HistoryBrake &x = before.Brakes[size_t(b)];
        const HistoryBrake &y = after.Brakes[size_t(b)];
        // Only a brake present in both tests is compared.
        if (x.Present && y.Present)
            changes.Bands[size_t(b)] = RankChange(BandRank(x.Band), BandRank(y.Band));
    }
    // Service deceleration needs a weight in both tests; parking deceleration also needs a
    // measurement in both.
    if (before.Weighed && after.Weighed) {
        changes.ServiceDecel = ChangeOf(before.ServiceDecelOk, after.ServiceDecelOk);
        if (before.ParkingMeasured && after.ParkingMeasured)
            changes.ParkDecel = ChangeOf(before.ParkDecelOk, after.ParkDecelOk);
    }
    return changes;
}

const char *HistoryVerdictName(HistoryVerdict verdict) {
    switch (verdict) {
    case HistoryVerdict::Passed:
        return "passed";
    case HistoryVerdict::Failed:
        return "failed";
    case HistoryVerdict::NotJudged:
        break;
    }
    // The switch breaks out for NotJudged, so it and any value outside the enum give this text.
    return "not judged";
}

const char *DiffBandName(DiffBand band) {
    switch (band) {
    case DiffBand::OK:
        return "OK";
    case DiffBand::AtLimit:
        return "AtLimit";
    case DiffBand::NotOk:
        break;
    }
    // NotOk and any value outside the enum give "NotOk".
    return "NotOk";
}

const char *HistoryChangeName(HistoryChange change) {
    switch (change) {
    case HistoryChange::Better:
        return "better";
    case HistoryChange::Worse:
        return "worse";
    case HistoryChange::Same:
        break;
    }
    // Same and any value outside the enum give "same".
    return "same";
}

const char *OverallVerdictName(OverallVerdict verdict) {
    switch (verdict) {
    case OverallVerdict::Allowed:
        return "Allowed";
    case OverallVerdict::NotAllowed:
        return "NotAllowed";
    case OverallVerdict::Checked:
        return "Checked";
    case OverallVerdict::None:
        break;
    }
    // None and any value outside the enum give "None".
    return "None";
}

QString HistoryRegistrationOfTest(KovaDatabase &database, int32_t id) {
    // An Id of 0 or below is not looked up and gives an empty registration.
    const std::optional<QString> stored = id > 0 ? RegistrationOfTest(database, id) : std::nullopt;
    return stored ? HistoryRegistration(*stored) : QString();
}
