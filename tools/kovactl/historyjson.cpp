// The JSON of a vehicle's history: a test's verdict, brakes, decelerations and re-test changes.
#include "historyjson.h"

#include "app/vehiclehistory.h"

#include <algorithm>

namespace {

// Indexed the same way as f.Brakes and the Bands of the re-test changes.
const char *const BrakeNames[BrakeCount] = {"Front", "Rear", "Parking"};

// An invalid date gives an empty string, which TestJson's text helper turns into null.
QString DateText(const VehicleTestRow &row) {
    return row.Datum.isValid() ? row.Datum.toString(Qt::ISODate) : QString();
}

QString TimeText(const VehicleTestRow &row) {
    return row.Uhrzeit.isValid() ? row.Uhrzeit.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// Every entry has the same keys: a value that is absent is written as null rather than left out,
// and an empty text field also becomes null.
Json TestJson(VehicleHistory &history, int index, bool polish) {
    const VehicleTestRow &row = history.row(index);
    const HistoryFigures &f = history.figures(index);
    const auto text = [](const QString &value) {
        return value.isEmpty() ? Json::Null() : Str(value);
    };
    Json brakes = Json::Object();
    for (int b = 0; b < BrakeCount; ++b) {
        const HistoryBrake &brake = f.Brakes[size_t(b)];
        brakes.add(QLatin1String(BrakeNames[b]),
                   brake.Present ? Json::Object()
                                       .add("MaxLeft", Int(brake.MaxLeft))
                                       .add("MaxRight", Int(brake.MaxRight))
                                       .add("Diff", Int(brake.Diff))
                                       .add("Band", Str(QLatin1String(DiffBandName(brake.Band))))
                                 : Json::Null());
    }
    // A parking deceleration is reported only when the vehicle was weighed and the parking brake
    // measured; otherwise both parking keys are null.
    const bool park = f.Weighed && f.ParkingMeasured;
    Json json = Json::Object();
    // OverallVerdict is filled only when polish is set and brake sections were found; otherwise it
    // is null.
    json.add("Id", Int(row.Id))
        .add("Kennzeichen", Str(row.Kennzeichen))
        .add("Datum", text(DateText(row)))
        .add("Uhrzeit", text(TimeText(row)))
        .add("AuftragsNr", Str(row.AuftragsNr))
        .add("Bearbeitet", Str(row.Bearbeitet))
        .add("Verdict", Str(QLatin1String(HistoryVerdictName(f.Verdict))))
        .add("Brakes", brakes)
        .add("ServiceDecel", f.Weighed ? Number(f.ServiceDecel) : Json::Null())
        .add("ServiceDecelOk", f.Weighed ? Bool(f.ServiceDecelOk) : Json::Null())
        .add("ParkDecel", park ? Number(f.ParkDecel) : Json::Null())
        .add("ParkDecelOk", park ? Bool(f.ParkDecelOk) : Json::Null())
        .add("OverallVerdict", polish && f.BrakeSectionsFound
                                   ? Str(QLatin1String(OverallVerdictName(f.Overall)))
                                   : Json::Null());
    // RetestOf holds the Id of the earlier test, looked up through the index it names, not that
    // index itself.
    const std::optional<RetestChanges> changes = history.retestChanges(index);
    if (changes) {
        Json changed =
            Json::Object().add("Verdict", Str(QLatin1String(HistoryChangeName(changes->Verdict))));
        for (int b = 0; b < BrakeCount; ++b)
            changed.add(QLatin1String(BrakeNames[b]),
                        Str(QLatin1String(HistoryChangeName(changes->Bands[size_t(b)]))));
        changed.add("ServiceDecel", Str(QLatin1String(HistoryChangeName(changes->ServiceDecel))))
            .add("ParkDecel", Str(QLatin1String(HistoryChangeName(changes->ParkDecel))));
        json.add("RetestOf", Int(history.row(changes->EarlierIndex).Id)).add("Changes", changed);
    } else {
        json.add("RetestOf", Json::Null()).add("Changes", Json::Null());
    }
    // The decode error's English text, or null when it is empty.
    json.add("Error", text(f.DecodeError.English()))
        .add("ParkDecelBand",
             f.ParkDecelBand ? Str(QLatin1String(DiffBandName(*f.ParkDecelBand))) : Json::Null());
    return json;
}

} // namespace

// Returns the slice of entries from first, taking count entries. A negative count runs to the end,
// a negative first starts at 0, and the end is capped at the history's size. For example, with 10
// tests, first 8 and count 5 give entries 8 and 9. A first beyond the end gives an empty array.
Json HistoryJson(VehicleHistory &history, bool polish, int first, int count) {
    const int end = count < 0 ? history.size() : std::min(history.size(), first + count);
    Json tests = Json::Array();
    for (int i = std::max(first, 0); i < end; ++i)
        tests.push(TestJson(history, i, polish));
    return Json::Object()
        .add("Kennzeichen", Str(history.registration()))
        .add("RetestWindowDays", Int(history.retestDays()))
        .add("Tests", tests);
}
