/*
 * Draws the brake part of a test report through the ReportRenderer: BrakeTableBlock prints, for
 * each brake present, its labels on row 0 and its measured values on the rows below, then advances
 * r.LineY and draws a light rule. DecelerationBlock prints total forces, the deceleration ratios
 * against their limits and, for PL, the overall verdict. It also stores the block's top and bottom
 * in r.DecelTop and r.DecelBottom. Both blocks print nothing when the decoded test holds no brake
 * sections. Each coloured text resets the font colour to black afterwards, so later texts start
 * black.
 */
#include "reports/brakesection.h"

#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "evaluation/verdicts.h"
#include "reports/hprint.h"
#include "reports/numbertext.h"
#include "settings/reportcontext.h"

namespace ReportBlocks {

namespace {

constexpr double RowStep = 0.35; // cm between the rows of the brake table and the ratios
// The y of row 0, which holds the labels; row k stands at FirstRow + k * RowStep, e.g. Row(8) =
// 0.1 + 8 * 0.35 = 2.9 cm.
constexpr double FirstRow = 0.1;
constexpr double RusRatioCap = 0.95; // RUS ratios above this print as ">0,95"

double Row(int k) {
    return FirstRow + k * RowStep;
}

// Prints the BrakePoints values right-aligned at x, value k - 1 on row k (y0 + k * dy) for k from
// 1, so row 0 stays free for the labels above them.
void ValueRows(ReportRenderer &r, const std::array<int32_t, BrakePoints> &values, double dy,
               double y0, double x) {
    for (int k = 1; k <= BrakePoints; ++k)
        r.TextRightAt(QString::number(values[k - 1]), y0 + k * dy, x);
}

// Four value columns at x, x + 0.8, x + 1.9 and x + 3.1 (left, difference, pedal, right). For RUS
// a ninth row under the pedal column shows the axle's difference check, e.g. Diff 12 and DiffMax
// 20 print "12%(20%)", green when it passed and red otherwise.
void AxleColumns(ReportRenderer &r, Brake brake, double dy, double y0, double x) {
    const BrakeTableRecord &t = r.test.decoded.brake(brake);
    r.SetFont(9, false);
    ValueRows(r, t.Left, dy, y0, x);
    ValueRows(r, t.Diff, dy, y0, x + 0.8);
    ValueRows(r, t.Pedal, dy, y0, x + 1.9);
    ValueRows(r, t.Right, dy, y0, x + 3.1);
    if (r.context.countryVariant == CountryVariant::RUS) {
        // RusDiffChecks is indexed by the brake's enum value; at() throws when there is no check
        // for it.
        const RusDiffCheck &check = r.evaluated.RusDiffChecks.at(static_cast<int>(brake));
        r.SetFontColour(check.Ok ? Colours::Green : Colours::Red);
        r.TextRightAt(QStringLiteral("%1%(%2%)").arg(check.Diff).arg(check.DiffMax), y0 + 8 * dy,
                      x + 1.9);
        // Colour back to black so the following texts of the report are not tinted.
        r.SetFontColour(Colours::Black);
    }
}

// A motorcycle brake has only one measured column, taken from the Left values.
void ForceOnlyColumn(ReportRenderer &r, Brake brake, double dy, double y0, double x) {
    r.SetFont(9, false);
    ValueRows(r, r.test.decoded.brake(brake).Left, dy, y0, x);
}

// The parking brake has no pedal column: its right values stand at x + 1.9, where an axle has its
// pedal values.
void ParkingColumns(ReportRenderer &r, Brake brake, double dy, double y0, double x) {
    const BrakeTableRecord &t = r.test.decoded.brake(brake);
    r.SetFont(9, false);
    ValueRows(r, t.Left, dy, y0, x);
    ValueRows(r, t.Diff, dy, y0, x + 0.8);
    ValueRows(r, t.Right, dy, y0, x + 1.9);
}

// Where the labels and the value columns of one axle stand (cm), and where the room of each label
// ends: at the next label, or at the column rule after the last. The first label moves left by
// the language's shift; a motorcycle has one force column with its own label.
struct AxleLayout {
    Brake brake;
    double leftLabel, diffLabel, pedalLabel, rightLabel, labelsEnd, values;
    double forceLabel, forceValues;
};
// Front axle: values from x 2.5, so its columns stand at 2.5, 3.3, 4.4 and 5.6 cm; labels end at
// 6.2.
constexpr AxleLayout FrontLayout{Brake::Front, 1.8, 2.85, 3.9, 4.85, 6.2, 2.5, 1.8, 2.5};
// Rear axle: columns at 7.3, 8.1, 9.2 and 10.4 cm; a motorcycle's force column sits at 8.8.
constexpr AxleLayout RearLayout{Brake::Rear, 6.7, 7.75, 8.8, 9.75, 10.9, 7.3, 8.2, 8.8};

// The parking brake's labels (left, difference, right, up to the column rule) and its values.
struct ParkingLayout {
    double leftLabel, diffLabel, rightLabel, labelsEnd, values;
};
// Parking value columns at 12.5, 13.3 and 14.4 cm, ahead of the verdict slot at 16.
constexpr ParkingLayout Parking{11.7, 12.75, 13.8, 15.7, 12.5};

// The labels of the Russian brake table at the left edge: up to the front axle's first label, and
// on the row of the difference check up to the difference column.
constexpr double RusLabelsX = 0.1;
constexpr double RusLabelsEnd = 1.8;
constexpr double RusDiffLimitEnd = 2.85;

// Texts at x 16 run to the end of the rules.
constexpr TextSlot VerdictSlot{16, RuleEnd};

// The deceleration block: labels at the left up to the values of their row; values up to the next
// column rule (the first is left out beside this block); the Polish motorcycle ratio at 3 up to
// the parking ratio at 8.
constexpr double DecelLabelsX = 0.1;
constexpr double DecelValuesX = 5.5;
constexpr double PedalLimitX = 3.5;
constexpr double ServiceValuesEnd = 10.9;
constexpr TextSlot ParkValuesSlot{13, 15.7};
constexpr TextSlot PlMotorcycleServiceRatio{3, 8};
constexpr TextSlot PlMotorcycleParkRatio{8, 10.9};

// Only the first label is moved left by xShift; each label's slot ends where the next label
// starts, so a long text is bounded by its neighbour. A motorcycle gets one label and one column
// and returns early.
void AxleGroup(ReportRenderer &r, const AxleLayout &at, double xShift) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    r.SetFont(9, true);
    if (d.IsMotorcycle) {
        r.TextAt(s.Text(txtBrakeForceShort), FirstRow,
                 TextSlot{at.forceLabel - xShift, at.labelsEnd});
        ForceOnlyColumn(r, at.brake, RowStep, FirstRow, at.forceValues);
        return;
    }
    // PL with vehicle type 6 shows the overrun force text in place of the pedal label;
    // DecelerationBlock uses the same test for its limit label.
    const bool overrun = s.countryVariant == CountryVariant::PL && s.settings.VehicleType == 6;
    r.TextAt(d.LeftLabel, FirstRow, TextSlot{at.leftLabel - xShift, at.diffLabel});
    r.TextAt(d.DiffLabel, FirstRow, TextSlot{at.diffLabel, at.pedalLabel});
    r.TextAt(overrun ? s.Text(txtOverrunForceShort) : d.PedalLabel, FirstRow,
             TextSlot{at.pedalLabel, at.rightLabel});
    r.TextAt(d.RightLabel, FirstRow, TextSlot{at.rightLabel, at.labelsEnd});
    AxleColumns(r, at.brake, RowStep, FirstRow, at.values);
}

void LaneFindings(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    struct Finding {
        bool set;
        LangRow text;
        TColor colour;
        double y;
    };
    // Brake findings print on y 2.35 and speed findings on 2.7, each only when its flag is set, in
    // the verdict slot at x 16 and in its own colour.
    const Finding findings[] = {
        {d.BrakeTestOk, txtBrakeTestOk, Colours::Green, 2.35},
        {d.BrakeNotOk, txtBrakeTestNotOk, Colours::Red, 2.35},
        {d.SpeedOk, txtTestSpeedOk, Colours::Green, 2.7},
        {d.SpeedLow, txtTestSpeedNotOk, Colours::Red, 2.7},
    };
    for (const Finding &f : findings) {
        if (!f.set)
            continue;
        r.SetFont(9, false, f.colour);
        r.TextAt(s.Text(f.text), f.y, VerdictSlot);
    }
}

} // namespace

// RUS gives the ratio with two decimals, capped as ">" plus 0.95 above the cap, followed by m in
// brackets. Other variants show percentages: reached gives ">= m%", with prefix "* >= " for a
// starred value and " >= " for service. Not reached gives "d% (m%)", e.g. d 45.3 and m 50 print 45
// and 50 in 3-wide fields.
QString RatioText(CountryVariant variant, bool service, bool extrapolated, bool reached, double d,
                  double m) {
    if (variant == CountryVariant::RUS) {
        const QString ratio = d > RusRatioCap
                                  ? QLatin1Char('>') + FormatNumber("%4.2f", RusRatioCap)
                                  : FormatNumber("%4.2f", d);
        return ratio + QStringLiteral(" (") + FormatNumber("%4.2f", m) + QLatin1Char(')');
    }
    // The star marks an extrapolated service value, and only in the PL variant.
    const bool starred = service && extrapolated && variant == CountryVariant::PL;
    if (reached) {
        const QString prefix = starred   ? QStringLiteral("* >= ")
                               : service ? QStringLiteral(" >= ")
                                         : QStringLiteral(">= ");
        return prefix + FormatNumber("%3.0f", m) + QLatin1Char('%');
    }
    return (starred ? QStringLiteral(" * ") : QString()) + FormatNumber("%3.0f", d) +
           QStringLiteral("% (") + FormatNumber("%3.0f", m) + QStringLiteral("%)");
}

void BrakeTableBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    if (!d.BrakeSectionsFound)
        return;
    const bool rus = s.countryVariant == CountryVariant::RUS;
    // The language's shift moves the first label of each group left, and for RUS also ends the row
    // labels at the edge earlier.
    const double xShift = LayoutOfLanguage(s.LanguageIndex).FirstLabelShift;

    r.SetFont(9, true);
    // RUS adds row labels at the left edge: two brake test labels on rows 0 and 1, and the
    // difference limit on row 8 beside the axle checks.
    if (rus) {
        r.TextAt(d.BrakeTestLabel1, Row(0), TextSlot{RusLabelsX, RusLabelsEnd - xShift});
        r.TextAt(d.BrakeTestLabel2, Row(1), TextSlot{RusLabelsX, RusLabelsEnd - xShift});
        r.TextAt(s.Text(txtDiffLimit), Row(8), TextSlot{RusLabelsX, RusDiffLimitEnd});
    }
    if (d.FrontBrakePresent)
        AxleGroup(r, FrontLayout, xShift);
    if (d.RearBrakePresent)
        AxleGroup(r, RearLayout, xShift);
    // The parking brake uses the same left, difference and right labels as the axles, at its own
    // positions.
    if (d.ParkingBrakePresent) {
        r.SetFont(9, true);
        r.TextAt(d.LeftLabel, FirstRow, TextSlot{Parking.leftLabel - xShift, Parking.diffLabel});
        r.TextAt(d.DiffLabel, FirstRow, TextSlot{Parking.diffLabel, Parking.rightLabel});
        r.TextAt(d.RightLabel, FirstRow, TextSlot{Parking.rightLabel, Parking.labelsEnd});
        ParkingColumns(r, Brake::Parking, RowStep, FirstRow, Parking.values);
    }
    // The lane findings need the weight and are left out for PL, which prints its overall verdict
    // in DecelerationBlock instead.
    if (d.WeightFound && s.countryVariant != CountryVariant::PL)
        LaneFindings(r);
    r.DrawBitmapCentred(QStringLiteral("Bremsentest.bmp"), 1.55, 0.7);
    // RUS needs 3.4 cm for its extra difference-check row, the others 3.05; the rule then
    // separates the table from what follows.
    r.LineY += r.YSpan(rus ? 3.4 : 3.05);
    r.LightRule();
}

void DecelerationBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    // Top and bottom are both set before the early return, so a test without brake sections leaves
    // a block of zero height at LineY.
    r.DecelTop = r.DecelBottom = r.LineY;
    if (!d.BrakeSectionsFound)
        return;
    const LimitSet &limits = r.evaluated.Limits;
    const BrakeVerdicts &v = r.evaluated.Verdicts;
    const OperatingPointValues &front = v.OperatingPoint[0];
    const OperatingPointValues &rear = v.OperatingPoint[1];
    r.LightRule();

    const CountryVariant variant = s.countryVariant;
    const bool pl = variant == CountryVariant::PL;
    const int vehicleType = s.settings.VehicleType;
    // With a weight, row 1 holds the deceleration ratios and the service label moves down to row
    // 2.
    const int serviceRow = v.WeightPresent ? 2 : 1;

    // PL vehicle type 4 prints its ratios in the narrower slots at 3 and 8.
    const bool plMotorcycle = pl && vehicleType == 4;
    // The pedal force limit is shown for every variant but EU, and never for a motorcycle; it
    // shares the service row and shortens that label's slot to end at 3.5.
    const bool pedalLimit = variant != CountryVariant::EU && !d.IsMotorcycle;
    const TextSlot serviceRatio =
        plMotorcycle ? PlMotorcycleServiceRatio : TextSlot{DecelValuesX, ServiceValuesEnd};

    r.SetFont(9, true);
    r.TextAt(s.Text(txtTotalBrakeForce), Row(0), TextSlot{DecelLabelsX, DecelValuesX});
    if (v.WeightPresent)
        r.TextAt(d.DecelerationLimitLabel, Row(1), TextSlot{DecelLabelsX, serviceRatio.x});
    r.TextAt(d.ServiceBrakeLabel + (v.Extrapolated ? QStringLiteral(" *") : QString()),
             Row(serviceRow), TextSlot{DecelLabelsX, pedalLimit ? PedalLimitX : ServiceValuesEnd});

    r.SetFont(9, false);
    // Sum of the left and right forces of both axles at their operating points, printed with no
    // decimals, e.g. 1200 + 1180 + 900 + 880 gives 4160 N.
    const double total = front.Left + front.Right + rear.Left + rear.Right;
    r.TextAt(FormatNumber("%5.0f", total) + QStringLiteral(" N"), Row(0),
             TextSlot{DecelValuesX, ServiceValuesEnd});
    if (v.WeightPresent) {
        r.SetFontColour(v.ServiceDecelOk ? Colours::Green : Colours::Red);
        r.TextAt(RatioText(variant, true, v.Extrapolated, v.ServiceDecelOk, v.ServiceDecel,
                           limits.DecelMin),
                 Row(1), serviceRatio);
        r.SetFontColour(Colours::Black);
    }
    if (pedalLimit) {
        // For PL vehicle type 6 the limit is an overrun force, else a pedal force.
        const LangRow label = pl && vehicleType == 6 ? txtMaxOverrunForce : txtPedalForceLimit;
        r.TextAt(s.Text(label) + FormatNumber(" %4.0f", limits.PedalForceMax) +
                     QStringLiteral(" N"),
                 Row(serviceRow), TextSlot{PedalLimitX, ServiceValuesEnd});
    }

    // Total of the parking forces, on row 0 beside the service total; left out for a motorcycle.
    if (!d.IsMotorcycle)
        r.TextAt(FormatNumber("%5.0f", v.ParkLeft + v.ParkRight) + QStringLiteral(" N"), Row(0),
                 ParkValuesSlot);
    if (v.WeightPresent) {
        r.SetFontColour(v.ParkDecelOk ? Colours::Green : Colours::Red);
        // The parking ratio is never starred: service and extrapolated are passed as false.
        r.TextAt(RatioText(variant, false, false, v.ParkDecelOk, v.ParkDecel, limits.ParkDecelMin),
                 Row(1), plMotorcycle ? PlMotorcycleParkRatio : ParkValuesSlot);
        r.SetFontColour(Colours::Black);
    }

    if (pl) {
        struct Shown {
            LangRow text;
            TColor colour;
        };
        // Allowed prints green, not allowed red; any other verdict prints a neutral "brake
        // checked" in black.
        const Shown shown = v.Overall == OverallVerdict::Allowed ? Shown{txtAllowed, Colours::Green}
                            : v.Overall == OverallVerdict::NotAllowed
                                ? Shown{txtNotAllowed, Colours::Red}
                                : Shown{txtBrakeChecked, Colours::Black};
        r.SetFontColour(shown.colour);
        r.TextAt(s.Text(shown.text), Row(0), VerdictSlot);
        r.SetFontColour(Colours::Black);
    }

    // Advances by 1.2 cm when the ratio row is present, else 0.85, and records the block's end in
    // DecelBottom.
    r.LineY += r.YSpan(v.WeightPresent ? 1.2 : 0.85);
    r.DecelBottom = r.LineY;
}

} // namespace ReportBlocks
