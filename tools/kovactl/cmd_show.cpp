// kovactl show: a test loaded as the assistant loads it, with its decoded values, scales, limits
// and brake verdicts, as one JSON object.
#include "app/currenttest.h"
#include "app/reportservice.h"
#include "app/vehiclehistory.h"
#include "base/error.h"
#include "evaluation/evaluate.h"
#include "json.h"
#include "kovactl.h"
#include "options.h"
#include "output.h"

#include <QLocale>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

template <class T> Json Nullable(bool computed, T value) {
    return computed ? value : Json::Null();
}

template <class T, size_t N> Json IntArray(const std::array<T, N> &values) {
    Json array = Json::Array();
    for (const T value : values)
        array.push(Int(value));
    return array;
}

template <size_t N> Json TextArray(const std::array<QString, N> &values) {
    Json array = Json::Array();
    for (const QString &value : values)
        array.push(Str(value));
    return array;
}

Json BrakeTableJson(const DecodedTest &d) {
    Json table = Json::Object();
    const char *const names[] = {"Front", "Rear", "Parking"};
    for (int b = 0; b < BrakeCount; ++b) {
        const BrakeTableRecord &r = d.BrakeTable[b];
        table.add(QLatin1String(names[b]), Json::Object()
                                               .add("Ratio", IntArray(r.Ratio))
                                               .add("Left", IntArray(r.Left))
                                               .add("Diff", IntArray(r.Diff))
                                               .add("Pedal", IntArray(r.Pedal))
                                               .add("Right", IntArray(r.Right)));
    }
    return table;
}

Json DecodedTestJson(const DecodedTest &d) {
    Json json = Json::Object();
    const auto texts =
        [&json](std::initializer_list<std::pair<const char *, const QString *>> fields) {
            for (const auto &[name, field] : fields)
                json.add(QLatin1String(name), Str(*field));
        };
    const auto flags = [&json](std::initializer_list<std::pair<const char *, bool>> fields) {
        for (const auto &[name, flag] : fields)
            json.add(QLatin1String(name), Bool(flag));
    };
    texts({{"HeaderOrder", &d.HeaderOrder},
           {"HeaderTime", &d.HeaderTime},
           {"HeaderDate", &d.HeaderDate},
           {"HeaderCustomerTitle", &d.HeaderCustomerTitle},
           {"HeaderVehicleTitle", &d.HeaderVehicleTitle},
           {"HeaderSpare", &d.HeaderSpare},
           {"HeaderName", &d.HeaderName},
           {"HeaderStreet", &d.HeaderStreet},
           {"HeaderTown", &d.HeaderTown},
           {"HeaderPhone", &d.HeaderPhone},
           {"HeaderPlate", &d.HeaderPlate},
           {"HeaderMake", &d.HeaderMake},
           {"HeaderModel", &d.HeaderModel},
           {"HeaderChassis", &d.HeaderChassis},
           {"HeaderMileage", &d.HeaderMileage},
           {"HeaderInspection", &d.HeaderInspection},
           {"HeaderEmission", &d.HeaderEmission},
           {"HeaderService", &d.HeaderService}});
    flags({{"ToeFound", d.ToeFound},
           {"ToeFrontPresent", d.ToeFrontPresent},
           {"ToeRearPresent", d.ToeRearPresent}});
    texts({{"ToeTitle", &d.ToeTitle},
           {"ToeFrontValueLine", &d.ToeFrontValueLine},
           {"ToeFrontTargetLine", &d.ToeFrontTargetLine},
           {"ToeFrontSpeedLine", &d.ToeFrontSpeedLine},
           {"ToeRearValueLine", &d.ToeRearValueLine},
           {"ToeRearTargetLine", &d.ToeRearTargetLine},
           {"ToeRearSpeedLine", &d.ToeRearSpeedLine}});
    json.add("ToeFrontVerdict", Int(d.ToeFrontVerdict));
    json.add("ToeRearVerdict", Int(d.ToeRearVerdict));
    texts({{"ToeFrontMinText", &d.ToeFrontMinText},
           {"ToeFrontMaxText", &d.ToeFrontMaxText},
           {"ToeRearMinText", &d.ToeRearMinText},
           {"ToeRearMaxText", &d.ToeRearMaxText}});
    json.add("ToeMin", Dbl(d.ToeMin)).add("ToeMax", Dbl(d.ToeMax)).add("ToeValue", Dbl(d.ToeValue));
    flags({{"TyreFound", d.TyreFound}});
    texts({{"TyreFrontLine", &d.TyreFrontLine},
           {"TyreFrontTargetLine", &d.TyreFrontTargetLine},
           {"TyreRearLine", &d.TyreRearLine},
           {"TyreRearTargetLine", &d.TyreRearTargetLine}});
    flags({{"TyreFrontOk", d.TyreFrontOk},
           {"TyreRearOk", d.TyreRearOk},
           {"BrakeTestOk", d.BrakeTestOk},
           {"SpeedOk", d.SpeedOk},
           {"BrakeNotOk", d.BrakeNotOk},
           {"SpeedLow", d.SpeedLow},
           {"BrakeChecked", d.BrakeChecked},
           {"AbsFound", d.AbsFound}});
    texts({{"AbsTitle", &d.AbsTitle},
           {"AbsCircuitLabel", &d.AbsCircuitLabel},
           {"AbsFrequencies", &d.AbsFrequencies}});
    flags({{"AbsOk", d.AbsOk},
           {"BrakeSectionsFound", d.BrakeSectionsFound},
           {"FrontBrakePresent", d.FrontBrakePresent},
           {"RearBrakePresent", d.RearBrakePresent},
           {"ParkingBrakePresent", d.ParkingBrakePresent}});
    json.add("BrakeTable", BrakeTableJson(d));
    texts({{"BrakeTableTitle", &d.BrakeTableTitle},
           {"FrontAxleLabel", &d.FrontAxleLabel},
           {"RearAxleLabel", &d.RearAxleLabel},
           {"ParkingBrakeLabel", &d.ParkingBrakeLabel},
           {"BrakeTestLabel1", &d.BrakeTestLabel1},
           {"BrakeTestLabel2", &d.BrakeTestLabel2},
           {"LeftLabel", &d.LeftLabel},
           {"DiffLabel", &d.DiffLabel},
           {"PedalLabel", &d.PedalLabel},
           {"RightLabel", &d.RightLabel},
           {"DecelerationLimitLabel", &d.DecelerationLimitLabel},
           {"ServiceBrakeLabel", &d.ServiceBrakeLabel},
           {"BrakePowerTitle", &d.BrakePowerTitle},
           {"DistributionLabel", &d.DistributionLabel}});
    flags({{"WeightFound", d.WeightFound}});
    texts({{"AxleWeightTitle1", &d.AxleWeightTitle1},
           {"AxleWeightTitle2", &d.AxleWeightTitle2},
           {"TotalWeightTitle", &d.TotalWeightTitle},
           {"AxleWeightLine1", &d.AxleWeightLine1},
           {"AxleWeightLine2", &d.AxleWeightLine2},
           {"AxleWeightLine3", &d.AxleWeightLine3},
           {"AxleWeightLine4", &d.AxleWeightLine4},
           {"TotalWeightText", &d.TotalWeightText}});
    json.add("TotalWeight", Dbl(d.TotalWeight));
    flags({{"SuspensionFound", d.SuspensionFound}});
    texts({{"SuspensionTitle", &d.SuspensionTitle},
           {"SuspensionLeftLabel", &d.SuspensionLeftLabel},
           {"SuspensionAmplitudeLabel", &d.SuspensionAmplitudeLabel},
           {"SuspensionRightLabel", &d.SuspensionRightLabel}});
    Json suspension = Json::Array();
    for (const SuspensionBlock &block : d.Suspension)
        suspension.push(
            Json::Object().add("Left", TextArray(block.Left)).add("Right", TextArray(block.Right)));
    json.add("Suspension", suspension);
    texts({{"CheckTitle", &d.CheckTitle}});
    json.add("CheckList", TextArray(d.CheckList));
    json.add("EmployeeNumber", Int(d.EmployeeNumber));
    flags({{"IsMotorcycle", d.IsMotorcycle}});
    texts({{"EmployeeLine", &d.EmployeeLine}});
    Json sums = Json::Array();
    for (const double sum : d.BrakeForceSums)
        sums.push(Dbl(sum));
    json.add("BrakeForceSums", sums);
    return json;
}

Json LimitSetJson(const LimitSet &limits) {
    return Json::Object()
        .add("ClassName", Str(limits.ClassName))
        .add("DecelMin", Number(limits.DecelMin))
        .add("ParkDecelMin", Number(limits.ParkDecelMin))
        .add("PedalForceMax", Number(limits.PedalForceMax))
        .add("DiffOkMax", Int(limits.DiffOkMax))
        .add("DiffLimitMax", Int(limits.DiffLimitMax))
        .add("ParkDiffOkMax", Int(limits.ParkDiffOkMax))
        .add("ParkDiffLimitMax", Int(limits.ParkDiffLimitMax));
}

// The verdicts as a report computes them; what the rules leave out for this test is null.
Json VerdictsJson(const AppState &state, const EvaluatedTest &evaluated) {
    const BrakeVerdicts &v = evaluated.Verdicts;
    const bool sections = v.BrakeSectionsFound;
    const bool weighed = sections && v.WeightPresent;
    const bool pl = state.countryVariant == CountryVariant::PL;
    // With a weight the Polish rules always settle both checks; a motorcycle's are true.
    const bool plDiffChecks = pl && weighed;

    Json point = Json::Object();
    const char *const axles[] = {"Front", "Rear"};
    for (int axle = 0; axle < 2; ++axle) {
        const OperatingPointValues &p = v.OperatingPoint[axle];
        point.add(QLatin1String(axles[axle]), Json::Object()
                                                  .add("Left", Number(p.Left))
                                                  .add("Right", Number(p.Right))
                                                  .add("Diff", Number(p.Diff))
                                                  .add("Pedal", Number(p.Pedal)));
    }
    Json factors = Json::Object()
                       .add("Front", Dbl(v.ExtrapolationFactor[0]))
                       .add("Rear", Dbl(v.ExtrapolationFactor[1]));

    const DecodedTest &d = state.decoded;
    const std::pair<const char *, bool> present[] = {{"Front", d.FrontBrakePresent},
                                                     {"Rear", d.RearBrakePresent},
                                                     {"Parking", d.ParkingBrakePresent}};
    // The band of each brake's difference (a motorcycle's axles, whose difference is not judged,
    // are OK); the Russian parking brake's ratio has a judgement of its own.
    Json bands = Json::Object();
    for (int b = 0; b < BrakeCount; ++b)
        bands.add(QLatin1String(present[b].first),
                  present[b].second ? Str(QLatin1String(DiffBandName(evaluated.DiffBands[b])))
                                    : Json::Null());
    const std::optional<DiffBand> &parkDecelBand = evaluated.ParkDecelBand;

    return Json::Object()
        .add("OperatingPoint", sections ? point : Json::Null())
        .add("ExtrapolationFactor", sections ? factors : Json::Null())
        .add("Extrapolated", Nullable(sections, Bool(v.Extrapolated)))
        .add("ServiceDecel", Nullable(weighed, Number(v.ServiceDecel)))
        .add("ServiceDecelOk", Nullable(weighed, Bool(v.ServiceDecelOk)))
        .add("ParkingMeasured", Nullable(sections, Bool(v.ParkingMeasured)))
        .add("ParkDecel", Nullable(weighed, Number(v.ParkDecel)))
        .add("ParkDecelOk", Nullable(weighed, Bool(v.ParkDecelOk)))
        .add("FrontDiffOk", Nullable(plDiffChecks, Bool(v.FrontDiffOk)))
        .add("RearDiffOk", Nullable(plDiffChecks, Bool(v.RearDiffOk)))
        .add("OverallVerdict",
             Nullable(sections && pl, Str(QLatin1String(OverallVerdictName(v.Overall)))))
        .add("DiffBand", bands)
        .add("ParkDecelBand",
             parkDecelBand ? Str(QLatin1String(DiffBandName(*parkDecelBand))) : Json::Null());
}

Json ShowJson(const AppState &state, const EvaluatedTest &evaluated, const StoredTestRow &test) {
    const QDate &date = test.Datum;
    const QTime &time = test.Uhrzeit;
    Json json = Json::Object();
    json.add("Id", Int(test.Id))
        .add("Kennzeichen", Str(test.Kennzeichen))
        .add("Datum", date.isValid() ? Str(date.toString(Qt::ISODate)) : Json::Null())
        .add("Uhrzeit",
             time.isValid() ? Str(time.toString(QStringLiteral("HH:mm:ss"))) : Json::Null())
        .add("AuftragsNr", Str(test.AuftragsNr))
        .add("Km", test.KmText.trimmed().isEmpty() ? Json::Null() : Number(test.Km))
        .add("HU", Str(test.HU))
        .add("AU", Str(test.AU))
        .add("Bearbeitet", Str(test.Bearbeitet))
        .add("LanguageIndex", Int(state.LanguageIndex))
        .add("CountryVariant", Str(QLatin1String(CountryVariantName(state.countryVariant))))
        .add("GravityFactor", Dbl(state.GravityFactor))
        .add("VehicleType", Int(state.settings.VehicleType))
        .add("IsMotorcycle", Bool(state.decoded.IsMotorcycle))
        .add("PlateCount", Int(state.settings.PlateCount))
        .add("DecodedTest", DecodedTestJson(state.decoded));

    Json maxima = Json::Object();
    for (const BrakeSection section : BrakeSections) {
        const SectionMax &max = state.curves.maxima(section);
        maxima.add(QString::number(SectionCodeOf(section)),
                   Json::Object()
                       .add("MaxLeft", Int(max.MaxLeft))
                       .add("MaxPedal", Int(max.MaxPedal))
                       .add("MaxRight", Int(max.MaxRight)));
    }
    json.add("SectionMaxima", maxima);
    Json curveMax = Json::Object();
    for (const int channel : {0, 8, 1, 9, 16, 24, 40, 41})
        curveMax.add(QString::number(channel), Int(evaluated.CurveMaxima.at(channel)));
    json.add("CurveMax", curveMax);

    json.add("LimitSet", LimitSetJson(evaluated.Limits));
    json.add("Verdicts", VerdictsJson(state, evaluated));
    return json;
}

int RunShow(KovactlContext &context, const QStringList &args) {
    if (args.size() != 1)
        throw UsageError("show takes one test Id");
    const int32_t id = TestIdArgument(args.first());

    AppState &state = context.prepareState();
    KovaDatabase &database = context.openDatabase();
    CurrentTest current(state, database);
    const auto loaded = current.load(id);
    if (!loaded)
        throw NoSuchTest(id);
    if (loaded->labels.vehicleRowSkipped)
        NoticeVehicleRowSkipped(database.filePath(), loaded->labels.laKennzeichen);
    Json json = ShowJson(state, current.evaluated(), loaded->row);
    if (!loaded->decodeError) {
        PrintLine(json.render());
        return 0;
    }
    // What was decoded before the line that could not be read, with the error (in English, as
    // every value of the output); the command still fails.
    json.add("Error", Str(loaded->decodeError->English()));
    PrintLine(json.render());
    throw KovaError(*loaded->decodeError);
}

const KovactlRegistration registration({
    "show",
    "show ID",
    "load a test as the assistant does and print it with its verdicts as JSON",
    &RunShow,
});

} // namespace
