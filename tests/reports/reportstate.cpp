/*
 * Prepares report states and renders them for report tests. MakeReportState gives a default test
 * state with two plates; FillFullTest then sets every header, section and label of the decoded
 * test to fixed German texts, using FillBrakes to give the three brake tables synthetic points
 * whose last point carries the given forces. RecordedReport::render evaluates the state and draws
 * one report into a RecordingCanvas at preview or printer resolution, and text() looks up what was
 * drawn there.
 */
#include "reportstate.h"

#include "testsupport.h"

#include <stdexcept>

const PrinterInfo Printer600{4960, 7016, 600, 600};

std::unique_ptr<AppState> MakeReportState() {
    auto state = MakeTestState();
    state->settings.PlateCount = 2;
    return state;
}

namespace {

// Left rises in equal integer steps up to each at the last index; Right lags by 10 per point, so
// Right[0] equals Left[0] and the gap grows to 10 × (BrakePoints − 1). Diff and Ratio are the
// index; Pedal starts at 50 and adds 40 per point.
void FillBrake(BrakeTableRecord &brake, int each) {
    for (int k = 0; k < BrakePoints; ++k) {
        brake.Left[k] = each * (k + 1) / BrakePoints;
        brake.Right[k] = each * (k + 1) / BrakePoints - 10 * k;
        brake.Diff[k] = k;
        brake.Pedal[k] = 50 + 40 * k;
        brake.Ratio[k] = k;
    }
}

} // namespace

void FillBrakes(AppState &state, int frontEach, int rearEach, int parkEach) {
    DecodedTest &d = state.decoded;
    d.BrakeSectionsFound = true;
    // A brake with force 0 is marked absent, but its table is still filled: all Left values 0 and
    // Right values −10 × k.
    d.FrontBrakePresent = frontEach > 0;
    d.RearBrakePresent = rearEach > 0;
    d.ParkingBrakePresent = parkEach > 0;
    FillBrake(d.brake(Brake::Front), frontEach);
    FillBrake(d.brake(Brake::Rear), rearEach);
    FillBrake(d.brake(Brake::Parking), parkEach);
    // The last point carries exactly the given forces.
    for (auto [brake, each] : {std::pair{Brake::Front, frontEach}, std::pair{Brake::Rear, rearEach},
                               std::pair{Brake::Parking, parkEach}}) {
        // Left and right are equal at index 6, while Diff[6] keeps the index value set by
        // FillBrake.
        d.brake(brake).Left[6] = each;
        d.brake(brake).Right[6] = each;
    }
    d.BrakeTableTitle = QStringLiteral("Bremsen-Test");
    d.FrontAxleLabel = QStringLiteral("Vorderachse");
    d.RearAxleLabel = QStringLiteral("Hinterachse");
    d.ParkingBrakeLabel = QStringLiteral("Feststellbremse");
    d.BrakeTestLabel1 = QStringLiteral("Bremsen-");
    d.BrakeTestLabel2 = QStringLiteral("Test");
    d.LeftLabel = QStringLiteral("Links");
    d.DiffLabel = QStringLiteral("Diff%");
    d.PedalLabel = QStringLiteral("Pedal");
    d.RightLabel = QStringLiteral("Rechts");
    d.DecelerationLimitLabel = QStringLiteral("Verzögerung (Sollwert)");
    d.ServiceBrakeLabel = QStringLiteral("Betriebsbremse");
    d.BrakePowerTitle = QStringLiteral("Bremskraft");
    d.DistributionLabel = QStringLiteral("Verteilung");
}

void FillFullTest(AppState &state) {
    state.CompanyLines = {QStringLiteral("Autohaus Berger GmbH"),
                          QStringLiteral("Industriestraße 12"),
                          QStringLiteral("83022 Rosenheim"),
                          QStringLiteral("Prüfstraße 2"),
                          QStringLiteral("Tel. 08031 40 77 0"),
                          QStringLiteral("Fax 08031 40 77 99"),
                          QStringLiteral("service@berger-rosenheim.de"),
                          QStringLiteral("www.berger-rosenheim.de")};
    state.EmployeeTexts[2] = QStringLiteral("Geprüft von: M. Huber, Kfz-Meister");

    DecodedTest &d = state.decoded;
    d.HeaderOrder = QStringLiteral("Auftrag Nr.: 4711");
    d.HeaderTime = QStringLiteral("14:05:33");
    d.HeaderDate = QStringLiteral("Datum: 15.12.26");
    d.HeaderCustomerTitle = QStringLiteral("Kunde");
    d.HeaderVehicleTitle = QStringLiteral("KFZ");
    d.HeaderName = QStringLiteral("Maria Schneider");
    d.HeaderStreet = QStringLiteral("Am Anger 5");
    d.HeaderTown = QStringLiteral("83022 Rosenheim");
    d.HeaderPhone = QStringLiteral("08031 123456");
    d.HeaderPlate = QStringLiteral("Kennzeichen  : RO-MS 412");
    d.HeaderMake = QStringLiteral("Fabrikat     : Volkswagen");
    d.HeaderModel = QStringLiteral("Modell    :Golf VII 1.6 TDI");
    d.HeaderChassis = QStringLiteral("Fahrgest.Nr. : WVWZZZAUZFW123456");
    d.HeaderMileage = QStringLiteral("Kilometer    : 123456");
    d.HeaderInspection = QStringLiteral("TüV: 06.2027");
    d.HeaderEmission = QStringLiteral("AU : 06.2027");
    d.HeaderService = QStringLiteral("Ölw/Insp. : 03.2027");

    // The front and rear verdicts differ, so both verdict values appear in one report.
    d.ToeFound = d.ToeFrontPresent = d.ToeRearPresent = true;
    d.ToeTitle = QStringLiteral("Spurtest");
    d.ToeFrontValueLine = QStringLiteral("Plus    1.2 m/km");
    d.ToeFrontTargetLine = QStringLiteral("Soll -1.0..+2.0");
    d.ToeFrontSpeedLine = QStringLiteral("Speed  4.1 km/h");
    d.ToeRearValueLine = QStringLiteral("Minus   3.4 m/km");
    d.ToeRearTargetLine = QStringLiteral("Soll -1.0..+2.0");
    d.ToeRearSpeedLine = QStringLiteral("Speed  4.0 km/h");
    d.ToeFrontVerdict = 1;
    d.ToeRearVerdict = 2;

    d.TyreFound = true;
    d.TyreFrontLine = QStringLiteral("VL 5.5 mm  VR 5.1 mm");
    d.TyreFrontTargetLine = QStringLiteral("Soll min. 1.6 mm");
    // The rear tread depths are below the 1.6 mm in the target line, which matches TyreRearOk
    // being false.
    d.TyreRearLine = QStringLiteral("HL 2.1 mm  HR 1.4 mm");
    d.TyreRearTargetLine = QStringLiteral("Soll min. 1.6 mm");
    d.TyreFrontOk = true;
    d.TyreRearOk = false;

    d.AbsFound = true;
    d.AbsTitle = QStringLiteral("ABS Test");
    d.AbsCircuitLabel = QStringLiteral("ABS-Kreis");
    d.AbsFrequencies = QStringLiteral("VL 6.2 Hz  VR 6.1 Hz");
    d.AbsOk = true;

    FillBrakes(state, 3000, 2000, 1500);
    d.BrakeTestOk = true;
    d.SpeedOk = true;

    d.WeightFound = true;
    // Matches the four axle lines: 418 + 402 + 305 + 295 = 1420.
    d.TotalWeight = 1420;
    d.AxleWeightTitle1 = QStringLiteral("Achsen-");
    d.AxleWeightTitle2 = QStringLiteral("gewicht");
    d.TotalWeightTitle = QStringLiteral("Gesamtgewicht");
    d.AxleWeightLine1 = QStringLiteral("VL 418 kg");
    d.AxleWeightLine2 = QStringLiteral("VR 402 kg");
    d.AxleWeightLine3 = QStringLiteral("HL 305 kg");
    d.AxleWeightLine4 = QStringLiteral("HR 295 kg");
    d.TotalWeightText = QStringLiteral("1420 kg");

    d.SuspensionFound = true;
    d.SuspensionTitle = QStringLiteral("Fahrwerk");
    d.SuspensionLeftLabel = QStringLiteral("Links");
    d.SuspensionAmplitudeLabel = QStringLiteral("Amplitude");
    d.SuspensionRightLabel = QStringLiteral("Rechts");
    // Three groups of three values: left 60 to 68, right 58 to 64, each distinct within its group.
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 3; ++k) {
            d.Suspension[g].Left[k] = QString::number(60 + 3 * g + k);
            d.Suspension[g].Right[k] = QString::number(58 + 2 * g + k);
        }

    d.CheckTitle = QStringLiteral("Prüfhinweise");
    // Twenty hints, numbered "Hinweis 1" to "Hinweis 20".
    for (int i = 0; i < 20; ++i)
        d.CheckList[i] = QStringLiteral("Hinweis %1").arg(i + 1);
    d.EmployeeNumber = 3;
}

void RecordedReport::render(bool preview, int scroll, const PrinterInfo &printer, ReportKind kind) {
    // Re-evaluated on every call, so changes made to the state since the last render are seen;
    // evaluated is set before the renderer that takes it.
    evaluated = EvaluateState(*state);
    renderer = std::make_unique<ReportRenderer>(*state, *state, evaluated);
    // A preview is drawn at 96 dots per inch, a print at the printer's vertical resolution.
    canvas = std::make_unique<RecordingCanvas>(preview ? 96 : printer.DpiY);
    renderer->RenderReport(preview, scroll, kind, *canvas, printer);
}

// Throws with the missing text instead of returning null, so a failing test names what was not
// drawn.
const RecordedText &RecordedReport::text(const QString &t) const {
    const RecordedText *found = canvas->findText(t);
    if (!found)
        throw std::runtime_error("not drawn: " + t.toStdString());
    return *found;
}
