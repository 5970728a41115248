#include "reports/othersections.h"

#include "base/rounding.h"
#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "reports/hprint.h"
#include "settings/reportcontext.h"

namespace ReportBlocks {

namespace {

// Where the texts of the station blocks stand and where their room ends (cm): at the next text
// of the line, the next picture, a column rule of the results area (6.2, 10.9, 15.7) or the end
// of the rules.
constexpr TextSlot VerdictSlot{16, RuleEnd}; // the verdicts of every station at x 16
constexpr TextSlot HeadingSlots[] = {
    {0.1, 2.6},  // the section title, up to the front axle picture at 3
    {3.5, 6.2},  // front axle
    {7.5, 10.9}, // rear axle
};
constexpr TextSlot ResultsSlot{16.1, RuleEnd};
constexpr TextSlot ParkingHeadingSlot{12.6, 15.7};
constexpr TextSlot TitleSlot{0.1, 6.2};      // a station's title alone on its row
constexpr TextSlot FrontLinesSlot{1.8, 6.2}; // the lines of the front axle (or the only ones)
constexpr TextSlot RearLinesSlot{6.7, 10.9};
// The toe block's row of the widened Polish range, below its three lines (0.45, 0.8, 1.15).
constexpr double AcceptableRow = 1.5;
constexpr TextSlot AbsTitleSlot{0.1, 1.8}; // up to the circuit label of its row
// The distribution: titles up to the front share of their row, the shares up to the rules.
constexpr TextSlot PowerTitleSlot{0.1, 3};
constexpr TextSlot FrontShareSlot{3, 6.2};
constexpr TextSlot RearShareSlot{7.2, 10.9};
// The weights: the title's second line up to the first wheel, the wheels up to the next one.
constexpr TextSlot WeightTitle2Slot{0.1, 2.3};
constexpr TextSlot WeightLineSlots[] = {{2.3, 4.4}, {4.4, 6.2}, {7.1, 9.5}, {9.5, 10.9}};
constexpr TextSlot TotalWeightTitleSlot{11.6, 15.7};
constexpr TextSlot TotalWeightSlot{11.7, 15.7};
// The suspension: three groups, each offset by b, with its labels at 2.1 + b (left), 3.1 + b
// (amplitude) and 4.8 + b (right), each up to the next, the last up to the group's column rule.
struct SuspensionGroup {
    double b, end;
};
constexpr SuspensionGroup SuspensionGroups[] = {{0, 6.2}, {4.7, 10.9}, {9.2, 15.7}};
constexpr double SuspensionLeftX = 2.1;
constexpr double SuspensionAmplitudeX = 3.1;
constexpr double SuspensionRightX = 4.8;
// The check remarks lie below the column rules: four columns 3.5 cm apart, the last up to the
// end of the rules; the title up to the first column.
constexpr double CheckColumnsX = 2.3;
constexpr double CheckColumnStep = 3.5;
constexpr TextSlot CheckTitleSlot{0.1, CheckColumnsX};
constexpr TextSlot RemarkExtrapolatedSlot{5.5, RuleEnd};

TextSlot CheckColumn(int c) {
    const double x = CheckColumnsX + CheckColumnStep * c;
    return {x, c == 3 ? RuleEnd : x + CheckColumnStep};
}

// A verdict line: the text row and its colour.
struct Verdict {
    LangRow text;
    TColor colour;
};

Verdict Judged(bool ok, LangRow okText, LangRow notOkText) {
    return ok ? Verdict{okText, Colours::Green} : Verdict{notOkText, Colours::Red};
}

// Toe verdicts: 0 tested, 1 OK, 2 not OK.
Verdict ToeVerdict(int verdict, LangRow tested, LangRow ok, LangRow notOk) {
    switch (verdict) {
    case 1:
        return {ok, Colours::Green};
    case 2:
        return {notOk, Colours::Red};
    default:
        return {tested, Colours::Black};
    }
}

// The label of a station and its verdict below it, both in the verdict's colour, at x 16.
void LabelledVerdict(ReportRenderer &r, LangRow label, const Verdict &verdict, double y) {
    r.SetFont(9, false, verdict.colour);
    r.TextAt(r.context.Text(label), y, VerdictSlot);
    r.TextAt(r.context.Text(verdict.text), y + 0.35, VerdictSlot);
}

} // namespace

void ResultsHeading(ReportRenderer &r) {
    const ReportContext &s = r.context;
    if (!r.test.decoded.ToeFound)
        return;
    r.SetFont(9, true);
    r.TextAt(s.Text(txtSumTestValues), 0.2, HeadingSlots[0]);
    r.TextAt(s.Text(txtSumFrontAxle), 0.2, HeadingSlots[1]);
    r.TextAt(s.Text(txtSumRearAxle), 0.2, HeadingSlots[2]);
    r.TextAt(s.Text(txtSumResults), 0.2, ResultsSlot);
    r.DrawBitmapCentred(QStringLiteral("Vorderachse.bmp"), 0.4, 3);
    r.DrawBitmapCentred(QStringLiteral("HinterAchse.bmp"), 0.4, 6.8);
    r.LineY += r.YSpan(0.8);
    r.LightRule();
}

void ToeBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    if (!d.ToeFound)
        return;
    r.SetFont(9, true);
    r.TextAt(d.ToeTitle, 0.1, TitleSlot);

    r.SetFont(9, false);
    const double rows[] = {0.45, 0.8, 1.15};
    const QString *front[] = {&d.ToeFrontValueLine, &d.ToeFrontTargetLine, &d.ToeFrontSpeedLine};
    const QString *rear[] = {&d.ToeRearValueLine, &d.ToeRearTargetLine, &d.ToeRearSpeedLine};
    for (int k = 0; k < 3; ++k) {
        r.TextAt(*front[k], rows[k], FrontLinesSlot);
        r.TextAt(*rear[k], rows[k], RearLinesSlot);
    }
    // Widened Polish limits: the acceptable range goes onto a row of its own below the speed
    // line, which it would otherwise overprint.
    if (s.countryVariant == CountryVariant::PL && d.ToeMax - d.ToeMin > 3.01) {
        const QString acceptable = s.Text(txtAcceptable) + QStringLiteral("    ");
        r.TextAt(acceptable + d.ToeFrontMinText + QStringLiteral("..") + d.ToeFrontMaxText,
                 AcceptableRow, FrontLinesSlot);
        r.TextAt(acceptable + d.ToeRearMinText + QStringLiteral("..") + d.ToeRearMaxText,
                 AcceptableRow, RearLinesSlot);
    }

    if (d.ToeFrontPresent) {
        const Verdict v =
            ToeVerdict(d.ToeFrontVerdict, txtToeFrontTested, txtToeFrontOk, txtToeFrontNotOk);
        r.SetFont(9, false, v.colour);
        r.TextAt(s.Text(v.text), 0.8, VerdictSlot);
    }
    if (d.ToeRearPresent) {
        const Verdict v =
            ToeVerdict(d.ToeRearVerdict, txtToeRearTested, txtToeRearOk, txtToeRearNotOk);
        r.SetFont(9, false, v.colour);
        r.TextAt(s.Text(v.text), 1.4, VerdictSlot);
    }
    r.DrawBitmapCentred(QStringLiteral("Spurtest.bmp"), 1.2, 0.7);
    r.LineY += r.YSpan(2.0);
    r.HeavyRule();
}

void TyreBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    if (!d.TyreFound)
        return;
    r.SetFont(9, true);
    r.TextAt(s.Text(txtTyreProfileFront), 0.1, TitleSlot);
    r.SetFont(9, false);
    r.TextAt(d.TyreFrontLine, 0.7, FrontLinesSlot);
    r.TextAt(d.TyreFrontTargetLine, 1.05, FrontLinesSlot);
    r.TextAt(d.TyreRearLine, 0.7, RearLinesSlot);
    r.TextAt(d.TyreRearTargetLine, 1.05, RearLinesSlot);
    // Both axles carry the same "profile" label above their verdicts.
    LabelledVerdict(r, txtTyreProfileFront,
                    Judged(d.TyreFrontOk, txtTyreFrontOk, txtTyreFrontNotOk), 0.3);
    LabelledVerdict(r, txtTyreProfileFront, Judged(d.TyreRearOk, txtTyreRearOk, txtTyreRearNotOk),
                    1.0);
    r.DrawBitmapCentred(QStringLiteral("Reifenprofil.bmp"), 1.2, 0.7);
    r.LineY += r.YSpan(2.0);
    r.HeavyRule();
}

void AbsBlock(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    if (!d.AbsFound)
        return;
    r.SetFont(9, true);
    r.TextAt(d.AbsTitle, 0.1, AbsTitleSlot);
    r.TextAt(d.AbsCircuitLabel, 0.1, FrontLinesSlot);
    r.SetFont(9, false);
    r.TextAt(d.AbsFrequencies, 0.7, FrontLinesSlot);
    LabelledVerdict(r, txtAbsFunction, Judged(d.AbsOk, txtAbsCheckedOk, txtAbsCheckedNotOk), 0.3);
    r.DrawBitmapCentred(QStringLiteral("ABS.bmp"), 1.2, 0.7);
    r.LineY += r.YSpan(2.0);
    r.HeavyRule();
}

void BrakeSectionHeading(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    r.SetFont(9, true);
    r.TextAt(d.BrakeTableTitle, 0.2, HeadingSlots[0]);
    r.TextAt(d.FrontAxleLabel, 0.2, HeadingSlots[1]);
    r.TextAt(d.RearAxleLabel, 0.2, HeadingSlots[2]);
    if (!d.IsMotorcycle)
        r.TextAt(d.ParkingBrakeLabel, 0.2, ParkingHeadingSlot);
    r.DrawBitmapCentred(QStringLiteral("Vorderachse.bmp"), 0.4, 3);
    r.DrawBitmapCentred(QStringLiteral("HinterAchse.bmp"), 0.4, 6.8);
    if (!d.IsMotorcycle)
        r.DrawBitmapCentred(QStringLiteral("Feststellbremse.bmp"), 0.4, 11.6);
    r.LineY += r.YSpan(0.8);
    r.LightRule();
}

void DistributionBlock(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    const auto &sums = r.evaluated.BrakeForceSums;
    r.LightRule();
    const double front = sums[0] + sums[1];
    const double rear = sums[2] + sums[3];
    if (front < 0.01 && rear < 0.01)
        return;
    const double total = front + rear;
    if (total > 0.01) {
        r.SetFont(9, true);
        r.TextAt(d.BrakePowerTitle, 0.1, PowerTitleSlot);
        r.TextAt(d.DistributionLabel, 0.45, TitleSlot);
        const int p = int(RoundHalfEven(front * 100 / total));
        r.SetFont(9, false);
        r.TextAt(QString::asprintf("%4d %%", p), 0.1, FrontShareSlot);
        r.TextAt(QString::asprintf("%4d %%", 100 - p), 0.1, RearShareSlot);
    }
    r.LineY += r.YSpan(0.9);
    r.LightRule();
}

void WeightBlock(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    if (!d.WeightFound)
        return;
    r.SetFont(9, true);
    r.TextAt(d.AxleWeightTitle1, 0.1, TitleSlot);
    r.TextAt(d.AxleWeightTitle2, 0.45, WeightTitle2Slot);
    r.TextAt(d.TotalWeightTitle, 0.1, TotalWeightTitleSlot);
    r.SetFont(9, false);
    const QString *wheels[] = {&d.AxleWeightLine1, &d.AxleWeightLine2, &d.AxleWeightLine3,
                               &d.AxleWeightLine4};
    for (int k = 0; k < 4; ++k)
        r.TextAt(*wheels[k], 0.45, WeightLineSlots[k]);
    r.TextAt(d.TotalWeightText, 0.45, TotalWeightSlot);
    r.LineY += r.YSpan(0.9);
    r.HeavyRule();
}

void SuspensionBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    if (!d.SuspensionFound)
        return;
    const double xShift = LayoutOfLanguage(s.LanguageIndex).FirstLabelShift;
    r.SetFont(9, true);
    r.TextAt(d.SuspensionTitle, 0.1, TextSlot{0.1, SuspensionLeftX - xShift});
    for (int g = 0; g < 3; ++g) {
        const SuspensionGroup &group = SuspensionGroups[g];
        const double b = group.b;
        r.TextAt(d.SuspensionLeftLabel, 0.1,
                 TextSlot{SuspensionLeftX + b - xShift, SuspensionAmplitudeX + b});
        r.TextAt(d.SuspensionAmplitudeLabel, 0.1,
                 TextSlot{SuspensionAmplitudeX + b, SuspensionRightX + b});
        r.TextAt(d.SuspensionRightLabel, 0.1, TextSlot{SuspensionRightX + b, group.end});
        for (int k = 0; k < 3; ++k) {
            const double y = 0.45 + 0.35 * k;
            r.TextRightAt(d.Suspension[g].Left[k], y, 2.8 + b);
            r.TextRightAt(QStringLiteral("%1.").arg(k + 1), y, 4.1 + b);
            r.TextRightAt(d.Suspension[g].Right[k], y, 5.4 + b);
        }
    }
    r.SetFont(9, false);
    r.TextAt(s.Text(txtSuspensionTested), 1.6, VerdictSlot);
    r.DrawBitmapCentred(QStringLiteral("Fahrwerktest.bmp"), 1.15, 0.7);
    r.LineY += r.YSpan(1.95);
    r.LightRule();
}

void CheckRemarksBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    const bool pl = s.countryVariant == CountryVariant::PL;
    r.ResultsBottom = r.LineY;
    r.SetFont(9, true);
    if (!pl)
        r.TextAt(d.CheckTitle, 0.1, CheckTitleSlot);
    // Twenty entries in four columns of five, filled column by column.
    r.SetFontColour(Colours::Red);
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 5; ++row)
            r.TextAt(d.CheckList[5 * c + row], 0.1 + 0.35 * row, CheckColumn(c));
    r.SetFontColour(Colours::Black);
    if (pl)
        r.TextAt(s.Text(txtRemarkExtrapolated), 1.85, RemarkExtrapolatedSlot);
    r.DrawBitmapCentred(QStringLiteral("check_1.bmp"), 1.2, 0.7);
    r.LineY += r.YSpan(2.25);
    r.HeavyRule();
    r.ColumnRulesNumeric();
}

} // namespace ReportBlocks
