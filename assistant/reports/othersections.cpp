#include "reports/othersections.h"

#include "base/rounding.h"
#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "reports/hprint.h"
#include "settings/reportcontext.h"

namespace ReportBlocks {

namespace {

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
    r.TextAt(r.context.Text(label), y, 16);
    r.TextAt(r.context.Text(verdict.text), y + 0.35, 16);
}

} // namespace

void ResultsHeading(ReportRenderer &r) {
    const ReportContext &s = r.context;
    if (!r.test.decoded.ToeFound)
        return;
    r.SetFont(9, true);
    r.TextAt(s.Text(txtSumTestValues), 0.2, 0.1);
    r.TextAt(s.Text(txtSumFrontAxle), 0.2, 3.5);
    r.TextAt(s.Text(txtSumRearAxle), 0.2, 7.5);
    r.TextAt(s.Text(txtSumResults), 0.2, 16.1);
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
    r.TextAt(d.ToeTitle, 0.1, 0.1);

    r.SetFont(9, false);
    const double rows[] = {0.45, 0.8, 1.15};
    const QString *front[] = {&d.ToeFrontValueLine, &d.ToeFrontTargetLine, &d.ToeFrontSpeedLine};
    const QString *rear[] = {&d.ToeRearValueLine, &d.ToeRearTargetLine, &d.ToeRearSpeedLine};
    for (int k = 0; k < 3; ++k) {
        r.TextAt(*front[k], rows[k], 1.8);
        r.TextAt(*rear[k], rows[k], 6.7);
    }
    // Widened Polish limits: the acceptable range goes onto the row of the third line.
    if (s.countryVariant == CountryVariant::PL && d.ToeMax - d.ToeMin > 3.01) {
        const QString acceptable = s.Text(txtAcceptable) + QStringLiteral("    ");
        r.TextAt(acceptable + d.ToeFrontMinText + QStringLiteral("..") + d.ToeFrontMaxText, 1.15,
                 1.8);
        r.TextAt(acceptable + d.ToeRearMinText + QStringLiteral("..") + d.ToeRearMaxText, 1.15,
                 6.7);
    }

    if (d.ToeFrontPresent) {
        const Verdict v =
            ToeVerdict(d.ToeFrontVerdict, txtToeFrontTested, txtToeFrontOk, txtToeFrontNotOk);
        r.SetFont(9, false, v.colour);
        r.TextAt(s.Text(v.text), 0.8, 16);
    }
    if (d.ToeRearPresent) {
        const Verdict v =
            ToeVerdict(d.ToeRearVerdict, txtToeRearTested, txtToeRearOk, txtToeRearNotOk);
        r.SetFont(9, false, v.colour);
        r.TextAt(s.Text(v.text), 1.4, 16);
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
    r.TextAt(s.Text(txtTyreProfileFront), 0.1, 0.1);
    r.SetFont(9, false);
    r.TextAt(d.TyreFrontLine, 0.7, 1.8);
    r.TextAt(d.TyreFrontTargetLine, 1.05, 1.8);
    r.TextAt(d.TyreRearLine, 0.7, 6.7);
    r.TextAt(d.TyreRearTargetLine, 1.05, 6.7);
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
    r.TextAt(d.AbsTitle, 0.1, 0.1);
    r.TextAt(d.AbsCircuitLabel, 0.1, 1.8);
    r.SetFont(9, false);
    r.TextAt(d.AbsFrequencies, 0.7, 1.8);
    LabelledVerdict(r, txtAbsFunction, Judged(d.AbsOk, txtAbsCheckedOk, txtAbsCheckedNotOk), 0.3);
    r.DrawBitmapCentred(QStringLiteral("ABS.bmp"), 1.2, 0.7);
    r.LineY += r.YSpan(2.0);
    r.HeavyRule();
}

void BrakeSectionHeading(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    r.SetFont(9, true);
    r.TextAt(d.BrakeTableTitle, 0.2, 0.1);
    r.TextAt(d.FrontAxleLabel, 0.2, 3.5);
    r.TextAt(d.RearAxleLabel, 0.2, 7.5);
    if (!d.IsMotorcycle)
        r.TextAt(d.ParkingBrakeLabel, 0.2, 12.6);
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
        r.TextAt(d.BrakePowerTitle, 0.1, 0.1);
        r.TextAt(d.DistributionLabel, 0.45, 0.1);
        const int p = int(RoundHalfEven(front * 100 / total));
        r.SetFont(9, false);
        r.TextAt(QString::asprintf("%4d %%", p), 0.1, 3);
        r.TextAt(QString::asprintf("%4d %%", 100 - p), 0.1, 7.2);
    }
    r.LineY += r.YSpan(0.9);
    r.LightRule();
}

void WeightBlock(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    if (!d.WeightFound)
        return;
    r.SetFont(9, true);
    r.TextAt(d.AxleWeightTitle1, 0.1, 0.1);
    r.TextAt(d.AxleWeightTitle2, 0.45, 0.1);
    r.TextAt(d.TotalWeightTitle, 0.1, 11.6);
    r.SetFont(9, false);
    r.TextAt(d.AxleWeightLine1, 0.45, 2.3);
    r.TextAt(d.AxleWeightLine2, 0.45, 4.4);
    r.TextAt(d.AxleWeightLine3, 0.45, 7.1);
    r.TextAt(d.AxleWeightLine4, 0.45, 9.5);
    r.TextAt(d.TotalWeightText, 0.45, 11.7);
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
    r.TextAt(d.SuspensionTitle, 0.1, 0.1);
    const double groupOffsets[] = {0, 4.7, 9.2};
    for (int g = 0; g < 3; ++g) {
        const double b = groupOffsets[g];
        r.TextAt(d.SuspensionLeftLabel, 0.1, 2.1 + b - xShift);
        r.TextAt(d.SuspensionAmplitudeLabel, 0.1, 3.1 + b);
        r.TextAt(d.SuspensionRightLabel, 0.1, 4.8 + b);
        for (int k = 0; k < 3; ++k) {
            const double y = 0.45 + 0.35 * k;
            r.TextRightAt(d.Suspension[g].Left[k], y, 2.8 + b);
            r.TextRightAt(QStringLiteral("%1.").arg(k + 1), y, 4.1 + b);
            r.TextRightAt(d.Suspension[g].Right[k], y, 5.4 + b);
        }
    }
    r.SetFont(9, false);
    r.TextAt(s.Text(txtSuspensionTested), 1.6, 16);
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
        r.TextAt(d.CheckTitle, 0.1, 0.1);
    // Twenty entries in four columns of five, filled column by column.
    r.SetFontColour(Colours::Red);
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 5; ++row)
            r.TextAt(d.CheckList[5 * c + row], 0.1 + 0.35 * row, 2.3 + 3.5 * c);
    r.SetFontColour(Colours::Black);
    if (pl)
        r.TextAt(s.Text(txtRemarkExtrapolated), 1.85, 5.5);
    r.DrawBitmapCentred(QStringLiteral("check_1.bmp"), 1.2, 0.7);
    r.LineY += r.YSpan(2.25);
    r.HeavyRule();
    r.ColumnRulesNumeric();
}

} // namespace ReportBlocks
