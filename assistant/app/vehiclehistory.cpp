// Reading and judging a vehicle's tests for its history.
#include "app/vehiclehistory.h"

#include "decode/decodingsequence.h"
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "decode/textplace.h"
#include "evaluation/evaluate.h"
#include "settings/reportcontext.h"
#include "settings/say.h"

namespace {

constexpr qint64 SecondsPerDay = 24 * 60 * 60;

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

// Better when the later judgement passes where the earlier failed.
HistoryChange ChangeOf(bool earlierOk, bool laterOk) {
    if (earlierOk == laterOk)
        return HistoryChange::Same;
    return laterOk ? HistoryChange::Better : HistoryChange::Worse;
}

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
    return verdict == HistoryVerdict::Passed ? 1 : 0;
}

} // namespace

bool RetestChanges::anyChange() const {
    bool any = Verdict != HistoryChange::Same || ServiceDecel != HistoryChange::Same ||
               ParkDecel != HistoryChange::Same;
    for (const HistoryChange change : Bands)
        any = any || change != HistoryChange::Same;
    return any;
}

HistoryFigures JudgeStoredTest(const StoredTexts &texts, int32_t id, ReportContext &context,
                               LoadedTest &work) {
    // The vehicle class decoder sets the settings' vehicle type; every test starts from the
    // station's own, as the first test loaded after start-up does.
    const Settings settings = context.settings;
    HistoryFigures f;
    ResetDecodedTest(work, context);
    ClearNumericTables(work);
    try {
        RunDecodingSequence(work, context, LineText::FromBlob(texts.PrintData),
                            LineText::FromBlob(texts.CurveData), DecodingRun::Load);
    } catch (const StoredTextError &error) {
        f.DecodeError = error.ofTest(id).said();
    }
    const EvaluatedTest evaluated = Evaluate(work, context);
    context.settings = settings;

    const DecodedTest &d = work.decoded;
    const BrakeVerdicts &v = evaluated.Verdicts;
    const bool present[BrakeCount] = {d.FrontBrakePresent, d.RearBrakePresent,
                                      d.ParkingBrakePresent};
    for (int b = 0; b < BrakeCount; ++b) {
        HistoryBrake &brake = f.Brakes[size_t(b)];
        const SectionMax &max =
            evaluated.BrakeGraphicsMaxima[size_t(SectionCodeOf(BrakeSections[b]))];
        brake.Present = present[b];
        brake.MaxLeft = max.MaxLeft;
        brake.MaxRight = max.MaxRight;
        brake.Diff = d.BrakeTable[size_t(b)].Diff[BrakePoints - 1];
        brake.Band = evaluated.DiffBands[size_t(b)];
    }
    f.BrakeSectionsFound = v.BrakeSectionsFound;
    f.Weighed = v.BrakeSectionsFound && v.WeightPresent;
    f.ServiceDecel = v.ServiceDecel;
    f.ServiceDecelOk = v.ServiceDecelOk;
    f.ParkingMeasured = v.ParkingMeasured;
    f.ParkDecel = v.ParkDecel;
    f.ParkDecelOk = v.ParkDecelOk;
    f.Overall = v.Overall;
    f.ParkDecelBand = evaluated.ParkDecelBand;
    f.Verdict = VerdictOf(f, context.countryVariant);
    return f;
}

VehicleHistory::VehicleHistory(KovaDatabase &database, const ReportContext &context,
                               const QString &registration, int retestDays)
    : m_database(database), m_context(std::make_unique<ReportContext>(context)),
      m_work(std::make_unique<LoadedTest>()), m_registration(HistoryRegistration(registration)),
      m_retestDays(retestDays), m_rows(ReadVehicleTests(database, registration)),
      m_figures(m_rows.size()) {}

VehicleHistory::~VehicleHistory() = default;

int VehicleHistory::indexOfId(int32_t id) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Id == id)
            return int(i);
    return -1;
}

QDateTime VehicleHistory::storedAt(int index) const {
    const VehicleTestRow &r = row(index);
    if (!r.Datum.isValid())
        return {};
    return QDateTime(r.Datum, r.Uhrzeit.isValid() ? r.Uhrzeit : QTime(0, 0), Qt::UTC);
}

const HistoryFigures &VehicleHistory::figures(int index) {
    std::optional<HistoryFigures> &slot = m_figures.at(size_t(index));
    if (!slot) {
        const int32_t id = row(index).Id;
        const std::optional<StoredTexts> texts = ReadStoredTexts(m_database, id);
        if (texts) {
            slot = JudgeStoredTest(*texts, id, *m_context, *m_work);
        } else {
            slot = HistoryFigures();
            slot->DecodeError = Say(txtTestNoLongerStored, id);
        }
    }
    return *slot;
}

int VehicleHistory::earlierTest(int index) const {
    const int earlier = index + 1;
    if (index < 0 || earlier >= size())
        return -1;
    const QDateTime later = storedAt(index);
    const QDateTime before = storedAt(earlier);
    if (!later.isValid() || !before.isValid())
        return -1;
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
    if (before.Verdict != HistoryVerdict::NotJudged && after.Verdict != HistoryVerdict::NotJudged)
        changes.Verdict = RankChange(VerdictRank(before.Verdict), VerdictRank(after.Verdict));
    for (int b = 0; b < BrakeCount; ++b) {
        const HistoryBrake &x = before.Brakes[size_t(b)];
        const HistoryBrake &y = after.Brakes[size_t(b)];
        if (x.Present && y.Present)
            changes.Bands[size_t(b)] = RankChange(BandRank(x.Band), BandRank(y.Band));
    }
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
    return "None";
}

QString HistoryRegistrationOfTest(KovaDatabase &database, int32_t id) {
    const std::optional<QString> stored = id > 0 ? RegistrationOfTest(database, id) : std::nullopt;
    return stored ? HistoryRegistration(*stored) : QString();
}
