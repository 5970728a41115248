// Reset of the decoded test, clearing of the numeric tables, and the small decoders of the
// vehicle class, the total weight and the employee number.
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "decode/textplace.h"
#include "settings/limitstables.h"
#include "settings/reportcontext.h"

#include <limits>

// Every flag, header, toe, tyre and weight line goes back to its empty state here, so a decoder
// that later finds no block leaves these defaults in place.
void ResetDecodedTest(LoadedTest &test, const ReportContext &context) {
    DecodedTest &d = test.decoded;
    for (bool *flag :
         {&d.ToeFound, &d.ToeFrontPresent, &d.ToeRearPresent, &d.TyreFound, &d.TyreFrontOk,
          &d.TyreRearOk, &d.BrakeTestOk, &d.SpeedOk, &d.BrakeNotOk, &d.SpeedLow, &d.BrakeChecked,
          &d.AbsFound, &d.AbsOk, &d.BrakeSectionsFound, &d.FrontBrakePresent, &d.RearBrakePresent,
          &d.ParkingBrakePresent, &d.WeightFound, &d.SuspensionFound})
        *flag = false;

    for (QString *line : {&d.HeaderOrder,         &d.HeaderTime,         &d.HeaderDate,
                          &d.HeaderCustomerTitle, &d.HeaderVehicleTitle, &d.HeaderSpare,
                          &d.HeaderName,          &d.HeaderStreet,       &d.HeaderTown,
                          &d.HeaderPhone,         &d.HeaderPlate,        &d.HeaderMake,
                          &d.HeaderModel,         &d.HeaderChassis,      &d.HeaderMileage,
                          &d.HeaderInspection,    &d.HeaderEmission,     &d.HeaderService,
                          &d.ToeFrontValueLine,   &d.ToeFrontTargetLine, &d.ToeFrontSpeedLine,
                          &d.ToeRearValueLine,    &d.ToeRearTargetLine,  &d.ToeRearSpeedLine,
                          &d.ToeFrontMinText,     &d.ToeFrontMaxText,    &d.ToeRearMinText,
                          &d.ToeRearMaxText,      &d.TyreFrontLine,      &d.TyreFrontTargetLine,
                          &d.TyreRearLine,        &d.TyreRearTargetLine, &d.AxleWeightLine1,
                          &d.AxleWeightLine2,     &d.AxleWeightLine3,    &d.AxleWeightLine4,
                          &d.TotalWeightText})
        line->clear();
    // Only the first suspension block's amplitudes are cleared here; DecodeSuspension clears every
    // block itself whenever it runs.
    for (QString &amplitude : d.Suspension[0].Left)
        amplitude.clear();
    for (QString &amplitude : d.Suspension[0].Right)
        amplitude.clear();

    // Each label field is paired with its language row, so a new label needs one entry here; the
    // loop below looks each row up in the current language and passes it through TextLine.
    const std::pair<QString *, LangRow> labels[] = {
        {&d.ToeTitle, txtToeTest},
        {&d.BrakeTableTitle, txtBrkTestValues},
        {&d.FrontAxleLabel, txtBrkFrontAxle},
        {&d.RearAxleLabel, txtBrkRearAxle},
        {&d.ParkingBrakeLabel, txtBrkParkingBrake},
        {&d.BrakeTestLabel1, txtBrkTitle1},
        {&d.BrakeTestLabel2, txtBrkTitle2},
        {&d.LeftLabel, txtBrkColLeft},
        {&d.DiffLabel, txtBrkColDiff},
        {&d.PedalLabel, txtBrkColPedal},
        {&d.RightLabel, txtBrkColRight},
        {&d.DecelerationLimitLabel, txtDecelLimit},
        {&d.ServiceBrakeLabel, txtServiceBrake},
        {&d.BrakePowerTitle, txtBrakeForce},
        {&d.DistributionLabel, txtDistribution},
        {&d.AxleWeightTitle1, txtAxleWeight1},
        {&d.AxleWeightTitle2, txtAxleWeight2},
        {&d.TotalWeightTitle, txtTotalWeight},
        {&d.SuspensionTitle, txtSuspension},
        {&d.SuspensionLeftLabel, txtSuspLeft},
        {&d.SuspensionAmplitudeLabel, txtSuspAmplitude},
        {&d.SuspensionRightLabel, txtSuspRight},
    };
    for (const auto &[field, row] : labels)
        *field = TextLine(context.Text(row));
    // This is the same title that DecodeCheckList1 sets before it reads the $32 block.
    d.CheckTitle = QStringLiteral("Check 1");
    d.BrakeForceSums.fill(0.0);
}

// DecodeToe calls this first, so any table filled before DecodeToe runs is zeroed again; each
// record goes back to its default-constructed value.
void ClearNumericTables(LoadedTest &test) {
    for (auto &channel : test.curves.CurveSamples)
        channel.fill(0.0);
    test.curves.SectionMaxima.fill(SectionMax{});
    for (auto &code : test.brakeLines)
        code.fill(BrakeLineRecord{});
    test.decoded.BrakeTable.fill(BrakeTableRecord{});
}

// Reads the line right after the first line that begins with "KM:". The type is the keyword's
// position in the list, counted from 1, so a line holding "AUTOBUS" gives 3 and one holding both
// "L K W" and "TRAKTOR" gives 5.
int NamedVehicleClass(const LineText &printData) {
    int named = 0;
    const int marker = printData.FindBeginning("KM:");
    if (marker >= 0) {
        const QString line = printData.Line(marker + 1).trimmed();
        static const char *const classes[] = {"P K W",      "L K W",   "AUTOBUS",
                                              "MOTORCYCLE", "TRAKTOR", "ANHAENGER"};
        // Every keyword is tested; a later match wins.
        for (int type = 1; type <= 6; ++type)
            if (line.contains(QLatin1String(classes[type - 1])))
                named = type;
    }
    return named;
}

// IsMotorcycle is derived from the settings' type even when the print data names no class, so it
// follows whatever type the settings already held.
void DecodeVehicleClass(LoadedTest &test, ReportContext &context, const LineText &printData) {
    const int named = NamedVehicleClass(printData);
    if (named != 0)
        context.settings.VehicleType = named;
    test.decoded.IsMotorcycle =
        IsMotorcycleType(context.countryVariant, context.settings.VehicleType);
}

void DecodeWeight(LoadedTest &test, const ReportContext &context, const LineText &printData) {
    DecodedTest &d = test.decoded;
    // The total and the weight lines are reset before the search, so a printout without the block
    // yields weight 0 and empty lines, while WeightFound is left as it was.
    d.TotalWeight = 0;
    d.AxleWeightTitle1 = TextLine(context.Text(txtAxleWeight1));
    d.AxleWeightTitle2 = TextLine(context.Text(txtAxleWeight2));
    d.TotalWeightTitle = TextLine(context.Text(txtTotalWeight));
    for (QString *line : {&d.AxleWeightLine1, &d.AxleWeightLine2, &d.AxleWeightLine3,
                          &d.AxleWeightLine4, &d.TotalWeightText})
        line->clear();

    const int marker = printData.FindBeginning("  GESAMTGEWICHT");
    if (marker < 0)
        return;
    d.WeightFound = true;
    // The weight stands in columns 5 to 21 of the line after the heading; for "  1450 KG" the
    // first "KG" is dropped and the trimmed "1450" is converted.
    d.TotalWeightText = TextLine(Columns(printData.Line(marker + 1), 5, 21));
    QString weight = d.TotalWeightText;
    const int kg = static_cast<int>(weight.indexOf(QLatin1String("KG")));
    if (kg >= 0)
        weight.remove(kg, 2);
    weight = weight.trimmed();
    // A field that holds only the unit keeps the weight at 0 while WeightFound stays true; a field
    // that fails to convert throws a StoredTextError naming the GESAMTGEWICHT section and the line
    // after the heading.
    if (!weight.isEmpty())
        d.TotalWeight = ConvertAt(StoredText::PrintData, QStringLiteral("  GESAMTGEWICHT"),
                                  printData, marker + 1, [&] { return DecimalField(weight); });
}

void DecodeEmployee(LoadedTest &test, const LineText &printData) {
    DecodedTest &d = test.decoded;
    // Zero is the result when the $31 marker is missing or its next line holds no digits.
    d.EmployeeNumber = 0;
    const int marker = printData.FindBeginning("$31");
    if (marker < 0)
        return;
    const QString digits = DigitsOnly(printData.Line(marker + 1).trimmed());
    if (digits.isEmpty())
        return;
    // Unlike an integer field, an employee number too long for 32 bits still means "someone".
    bool ok = false;
    // For example "4294967296" parses but exceeds the 32-bit maximum, and digits too long for 64
    // bits fail to parse; both give 1.
    const qlonglong value = digits.toLongLong(&ok);
    d.EmployeeNumber =
        ok && value <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(value) : 1;
}
