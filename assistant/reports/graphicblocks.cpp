/*
 * Draws the headings and legends around the charts of the curve and bar reports, and the numeric
 * report's row of bar groups and row of small curve charts. Each text is given a TextSlot in cm
 * that reaches to the next swatch, column rule or rule end, and each block advances LineY by its
 * fixed height before closing with a rule. The bar groups and the small curve charts share
 * BrakePlaces, CurvesOf, the evaluated section maxima and the scale s, so a brake's bars and its
 * curves stand at the same x and use the same force scale.
 */
#include "reports/graphicblocks.h"

#include "charts/chartframe.h"
#include "charts/lGrafik.h"
#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "reports/hprint.h"
#include "settings/reportcontext.h"

#include <algorithm>

namespace {

// Separator between the texts joined into curve titles and parking legend entries.
const QString Blank = QStringLiteral(" ");

// Where the texts of the graphic reports' headings and legends stand and where their room ends
// (cm): at the next swatch or text of the line, a column rule of the bar legend (6.2, 12.4) or the
// end of the rules.
constexpr TextSlot HeadingTitleSlot{0, RuleEnd};
// The curve title starts at 7 cm, right of the selection picture centred at 5.5 cm.
constexpr TextSlot CurveTitleSlot{7, RuleEnd};
// A legend swatch stands this far left of its text (cm).
constexpr double SwatchLead = 0.8;
// Axle captions at 2.2, 9.2 and 16 cm; the first two end at the same 6.2 and 12.4 cm as the legend
// columns below the chart.
constexpr TextSlot BarAxleSlots[] = {{2.2, 6.2}, {9.2, 12.4}, {16, RuleEnd}};
// Bar legend columns: the header and the ranges up to the band words 2 cm further right, the words
// (and a column without words) up to the column's end.
struct BarLegendSlot {
    double x, end;
};
// These x values must equal the ones BarLegendColumns builds its columns at (1.5, 8, 14.5), since
// BarLegendColumnEnd finds a column's end by an exact comparison of x.
constexpr BarLegendSlot BarLegendSlots[] = {{1.5, 6.2}, {8, 12.4}, {14.5, RuleEnd}};
// Example: the column at 8 cm starts its band words and its result heading at 10 cm.
constexpr double BandWordOffset = 2;
// The verdict texts of all three bar groups start at 16 cm; BrakePlaces gives them different
// heights so they stack instead of overlapping.
constexpr TextSlot BarVerdictSlot{16, RuleEnd};

// A curve legend text has the room up to the swatch of the next entry of its row, or up to the
// end of the rules when none follows it there.
TextSlot CurveLegendSlot(const LegendEntry &entry, const std::vector<LegendEntry> &entries) {
    // Example: front left at 2.2 cm shares its row with front right at 8 cm, so its text ends at
    // 7.2 cm; front right ends at 13.0 cm when the pedal entry at 13.8 cm follows, and at RuleEnd
    // otherwise.
    double end = RuleEnd;
    for (const LegendEntry &other : entries)
        if (other.y == entry.y && other.x > entry.x)
            end = std::min(end, other.x - SwatchLead);
    return {entry.x, end};
}

// An x that matches no column gets the room up to RuleEnd.
double BarLegendColumnEnd(double x) {
    for (const BarLegendSlot &slot : BarLegendSlots)
        if (slot.x == x)
            return slot.end;
    return RuleEnd;
}

// The title of the curve report for a selection; empty for a value that names none.
QString CurveTitle(const ReportContext &context, CurveSelection selection) {
    // With both axles, the title is the service brake text followed by the front and rear axle
    // texts, each joined by Blank; the parking title has no service prefix.
    const QString service = context.Text(txtServiceBrake) + Blank;
    switch (selection) {
    case CurveSelection::BothAxles:
        return service + context.Text(txtBrkFrontAxle) + Blank + context.Text(txtBrkRearAxle);
    case CurveSelection::Parking:
        return context.Text(txtBrkParkingBrake);
    case CurveSelection::Front:
        return service + context.Text(txtBrkFrontAxle);
    case CurveSelection::Rear:
        return service + context.Text(txtBrkRearAxle);
    }
    return {};
}

// An unlisted value falls back to the general brake-curves picture, the one the heading also draws
// beside the titles.
QString CurvePicture(CurveSelection selection) {
    switch (selection) {
    case CurveSelection::BothAxles:
        return QStringLiteral("AusdruckVA_HA.bmp");
    case CurveSelection::Parking:
        return QStringLiteral("Feststellbremse.bmp");
    case CurveSelection::Front:
        return QStringLiteral("Ausdruck_VA.bmp");
    case CurveSelection::Rear:
        return QStringLiteral("Ausdruck_HA.bmp");
    }
    return QStringLiteral("Kurven_bremse.bmp");
}

void DrawCurveSwatches(ReportRenderer &renderer, const std::vector<LegendEntry> &entries) {
    // Each slot is computed against the whole list, so an entry's room depends on which other
    // entries share its row.
    for (const LegendEntry &entry : entries)
        renderer.LegendSwatch(entry.colour, entry.text, entry.y, CurveLegendSlot(entry, entries));
}

// Channels and SectionMaxima entry of each brake.
struct BrakeCurves {
    int leftChannel;
    int rightChannel;
    BrakeSection section;
};
// Parking falls out of the switch to the final return, as does any value outside the three, so
// every input yields a channel pair.
BrakeCurves CurvesOf(Brake brake) {
    switch (brake) {
    case Brake::Front:
        return {CurveChannel::FrontLeft, CurveChannel::FrontRight, BrakeSection::Front};
    case Brake::Rear:
        return {CurveChannel::RearLeft, CurveChannel::RearRight, BrakeSection::Rear};
    case Brake::Parking:
        break;
    }
    return {CurveChannel::ParkingLeft, CurveChannel::ParkingRight, BrakeSection::Parking};
}

// Same pattern: anything but Front or Rear reports the parking brake's flag.
bool BrakePresent(const DecodedTest &decoded, Brake brake) {
    switch (brake) {
    case Brake::Front:
        return decoded.FrontBrakePresent;
    case Brake::Rear:
        return decoded.RearBrakePresent;
    case Brake::Parking:
        break;
    }
    return decoded.ParkingBrakePresent;
}

// Where each brake's graphic stands in the numeric report, and the height of its bar text.
struct BrakePlace {
    Brake brake;
    double x;
    double textY;
};
// Groups stand 4.75 cm apart; textY climbs by 0.35 cm per brake because all three verdict texts
// share the x of BarVerdictSlot.
constexpr BrakePlace BrakePlaces[] = {
    {Brake::Front, 2, 2.3}, {Brake::Rear, 6.75, 2.65}, {Brake::Parking, 11.5, 3.0}};

// With the full height of 2.75 cm, every bar frame spans from 0.45 cm to 3.2 cm in the block's y.
constexpr double BarBaseline = 3.2;
constexpr double BarFullHeight = 2.75;

// One bar of a group: a frame of the full height, then the bar itself from the baseline.
void GroupBar(ReportRenderer &renderer, double left, double right, double height, TColor colour) {
    ReportCanvas &canvas = renderer.Canvas();
    const int xl = renderer.XPos(left);
    const int xr = renderer.XPos(right);
    const int yb = renderer.YPos(BarBaseline);
    // The white frame comes first and the coloured bar is drawn over it, so the bar fills the
    // lower part of the frame and the rest stays white.
    canvas.setBrush(Colours::White);
    canvas.rectangle(xl, renderer.YPos(BarBaseline - BarFullHeight), xr, yb);
    canvas.setBrush(colour);
    canvas.rectangle(xl, renderer.YPos(BarBaseline - height), xr, yb);
}

} // namespace

void CurveReportHeading(ReportRenderer &renderer) {
    const ReportContext &state = renderer.context;
    const CurveSelection selection = renderer.Curves;
    renderer.SetFont(9, true);
    renderer.TextAt(state.Text(txtBrkTitle1), 0.1, HeadingTitleSlot);
    renderer.TextAt(state.Text(txtBrkTitle2), 0.475, HeadingTitleSlot);
    renderer.TextAt(CurveTitle(state, selection), 1.3, CurveTitleSlot);
    renderer.DrawBitmapCentred(QStringLiteral("Kurven_bremse.bmp"), 1.5, 1.7);
    renderer.DrawBitmapCentred(CurvePicture(selection), 1.5, 5.5);
    // The heading takes 2.8 cm: the two title lines, the selection title at 1.3 cm and the
    // pictures at 1.5 cm all sit inside it before the rule.
    renderer.LineY += renderer.YSpan(2.8);
    renderer.HeavyRule();
}

std::vector<LegendEntry> CurveLegendEntries(const ReportContext &state, CurveSelection selection,
                                            bool pedalCurveDrawn) {
    // Fixed grid: front entries on the 0.6 cm row and rear entries on the 1.2 cm row; left
    // channels at 2.2 cm and right channels at 8 cm.
    const LegendEntry frontLeft{Colours::Red, state.Text(txtCurveFrontLeft), 0.6, 2.2};
    const LegendEntry frontRight{Colours::Green, state.Text(txtCurveFrontRight), 0.6, 8};
    const LegendEntry rearLeft{Colours::Fuchsia, state.Text(txtCurveRearLeft), 1.2, 2.2};
    const LegendEntry rearRight{Colours::Blue, state.Text(txtCurveRearRight), 1.2, 8};
    const QString parking = state.Text(txtBarParkingBrake) + Blank;
    switch (selection) {
    case CurveSelection::BothAxles:
        return {frontLeft, frontRight, rearLeft, rearRight};
    case CurveSelection::Parking:
        // Parking curves reuse the rear row and the rear colours, with the parking brake text
        // placed in front of the rear left and rear right words.
        return {{Colours::Fuchsia, parking + state.Text(txtBarRearLeft), 1.2, 2.2},
                {Colours::Blue, parking + state.Text(txtBarRearRight), 1.2, 8}};
    case CurveSelection::Front:
    case CurveSelection::Rear:
        break;
    // Any other selection gets no legend.
    default:
        return {};
    }
    const bool front = selection == CurveSelection::Front;
    std::vector<LegendEntry> entries = front ? std::vector<LegendEntry>{frontLeft, frontRight}
                                             : std::vector<LegendEntry>{rearLeft, rearRight};
    // The pedal force entry joins the drawn axle's row at 13.8 cm, which cuts the right entry's
    // room through CurveLegendSlot.
    if (pedalCurveDrawn)
        entries.push_back({Colours::Navy, state.Text(txtCurvePedalForce), front ? 0.6 : 1.2, 13.8});
    return entries;
}

void CurveLegend(ReportRenderer &renderer, bool pedalCurveDrawn) {
    renderer.SetFont(10, true);
    // Skips the room the chart already took, so the legend rows at 0.6 and 1.2 cm fall below the
    // chart.
    renderer.LineY += renderer.YSpan(8.5);
    DrawCurveSwatches(renderer,
                      CurveLegendEntries(renderer.context, renderer.Curves, pedalCurveDrawn));
    renderer.LineY += renderer.YSpan(2.8);
    renderer.HeavyRule();
}

void BarReportHeading(ReportRenderer &renderer) {
    const ReportContext &state = renderer.context;
    renderer.SetFont(9, true);
    renderer.TextAt(state.Text(txtBrkTitle1), 0.1, HeadingTitleSlot);
    renderer.TextAt(state.Text(txtBrkColDiffParking), 0.475, HeadingTitleSlot);
    renderer.DrawBitmapCentred(QStringLiteral("Balken_bremse.bmp"), 1.8, 1.7);
    renderer.LineY += renderer.YSpan(2.8);
    renderer.HeavyRule();
}

void BarAxleHeading(ReportRenderer &renderer) {
    const DecodedTest &decoded = renderer.test.decoded;
    renderer.SetFont(9, true);
    renderer.TextAt(decoded.FrontAxleLabel, 0.2, BarAxleSlots[0]);
    renderer.TextAt(decoded.RearAxleLabel, 0.2, BarAxleSlots[1]);
    renderer.TextAt(decoded.ParkingBrakeLabel, 0.2, BarAxleSlots[2]);
    // Each picture is centred 1 cm left of its caption's start: 1.2 against 2.2, 8.2 against 9.2
    // and 15 against 16.
    renderer.DrawBitmapCentred(QStringLiteral("Vorderachse.bmp"), 0.4, 1.2);
    renderer.DrawBitmapCentred(QStringLiteral("HinterAchse.bmp"), 0.4, 8.2);
    renderer.DrawBitmapCentred(QStringLiteral("Feststellbremse.bmp"), 0.4, 15);
    renderer.LineY += renderer.YSpan(0.8);
    renderer.LightRule();
}

QString BandRangeText(int from, int to) {
    return QString::asprintf(" %2d -%3d", from, to);
}

std::vector<BarLegendColumn> BarLegendColumns(const ReportContext &state, const LimitSet &limits) {
    const bool rus = state.countryVariant == CountryVariant::RUS;
    // A band column has green from 0 to OkMax, yellow from OkMax+1 to LimitMax and red from
    // LimitMax+1 to 100, each with its band word at the same height.
    auto bandColumn = [&](double x, BandLimits bands) {
        BarLegendColumn column{x, {}, {}};
        const double wordX = x + BandWordOffset;
        column.swatches.push_back({Colours::Green, BandRangeText(0, bands.OkMax), 0.5, x});
        column.words.push_back({Colours::Black, state.Text(txtVerdictOk), 0.5, wordX});
        // The Russian variant drops the yellow row and moves the red row up to 1.0 cm.
        if (!rus) {
            column.swatches.push_back(
                {Colours::Yellow, BandRangeText(bands.OkMax + 1, bands.LimitMax), 1.0, x});
            column.words.push_back({Colours::Black, state.Text(txtVerdictAtLimit), 1.0, wordX});
        }
        const double redY = rus ? 1.0 : 1.5;
        column.swatches.push_back({Colours::Red, BandRangeText(bands.LimitMax + 1, 100), redY, x});
        column.words.push_back({Colours::Black, state.Text(txtVerdictNotOk), redY, wordX});
        return column;
    };
    std::vector<BarLegendColumn> columns{bandColumn(1.5, BandLimitsOf(limits, Brake::Front)),
                                         bandColumn(8, BandLimitsOf(limits, Brake::Rear))};
    // In RUS, the parking column shows three coloured ratio texts and no words; BarLegend
    // recognises this column by its empty word list.
    if (rus) {
        const double x = 14.5;
        columns.push_back({x,
                           {{Colours::Green, state.Text(txtParkDecelAbove), 0.5, x},
                            {Colours::Red, state.Text(txtParkDecelBelow), 1.0, x},
                            {Colours::Yellow, state.Text(txtNoWeight), 1.5, x}},
                           {}});
    } else {
        columns.push_back(bandColumn(14.5, BandLimitsOf(limits, Brake::Parking)));
    }
    return columns;
}

void BarLegend(ReportRenderer &renderer) {
    const ReportContext &state = renderer.context;
    renderer.SetFont(10, true);
    // Skips the 8 cm that the bar chart takes above the legend.
    renderer.LineY += renderer.YSpan(8.0);
    for (const BarLegendColumn &column : BarLegendColumns(state, renderer.evaluated.Limits)) {
        const double wordX = column.x + BandWordOffset;
        const double end = BarLegendColumnEnd(column.x);
        // Row 0 of a column holds its headings: the difference heading reaches up to the band
        // words, and the result heading runs from there to the column's end.
        renderer.TextAt(state.Text(txtDiffPct), 0, TextSlot{column.x, wordX});
        renderer.TextAt(state.Text(txtResult), 0, TextSlot{wordX, end});
        // Without band words (the Russian parking column) the swatch texts have the column.
        const double swatchEnd = column.words.empty() ? end : wordX;
        for (const LegendEntry &entry : column.swatches)
            renderer.LegendSwatch(entry.colour, entry.text, entry.y, TextSlot{entry.x, swatchEnd});
        for (const LegendEntry &word : column.words)
            renderer.TextAt(word.text, word.y, TextSlot{word.x, end});
    }
    renderer.LineY += renderer.YSpan(2.2);
    // ResultsBottom is taken at the legend's bottom, before the rules are drawn.
    renderer.ResultsBottom = renderer.LineY;
    renderer.HeavyRule();
    renderer.ColumnRulesBars();
}

BarGroupVerdict BarGroupVerdictOf(const ReportContext &context, const EvaluatedTest &evaluated,
                                  Brake brake) {
    const bool parking = brake == Brake::Parking;
    // textRows is laid out front, rear, parking, so a brake's integer value must follow that order
    // to pick its row and to index the band arrays.
    const int b = static_cast<int>(brake);
    BarGroupVerdict verdict;
    // The band that picks the text comes from DiffBands and the bar colour comes from
    // ReportBarBands; the two are read from separate arrays.
    verdict.band = evaluated.DiffBands[b];
    verdict.colour = BandColour(evaluated.ReportBarBands[b]);
    // Only the EU variant prints a parking verdict text; front and rear always get one.
    verdict.withText = !(parking && context.countryVariant != CountryVariant::EU);
    // The difference text of each brake (front, rear, parking) by band: OK, at limit, not OK.
    static const LangRow textRows[BrakeCount][3] = {
        {txtDiffFrontOk, txtDiffFrontAtLimit, txtDiffFrontNotOk},
        {txtDiffRearOk, txtDiffRearAtLimit, txtDiffRearNotOk},
        {txtDiffParkingOk, txtDiffParkingAtLimit, txtDiffParkingNotOk}};
    verdict.textRow = textRows[static_cast<int>(brake)][static_cast<int>(verdict.band)];
    verdict.textColour = verdict.band == DiffBand::OK      ? Colours::Green
                         : verdict.band == DiffBand::NotOk ? Colours::Red
                                                           : Colours::Black;
    return verdict;
}

void BarGroup(ReportRenderer &renderer, const BarGroupVerdict &verdict, int d, int maxLeft,
              int maxRight, double s, double x, double textY) {
    // Every force height divides by s, so a scale below 0.01 in size skips the whole group,
    // verdict text included.
    if (std::abs(s) < 0.01)
        return;
    ReportCanvas &canvas = renderer.Canvas();
    canvas.setPen(Colours::Black, renderer.Scaled(3), PenStyle::Solid);
    // Example: maxLeft 2400 with s 4000 gives 0.6 × 2.75 = 1.65 cm; a difference d of 20 gives 0.2
    // × 2.75 = 0.55 cm for the narrower blue middle bar.
    GroupBar(renderer, x, x + 1.0, maxLeft / s * BarFullHeight, verdict.colour);
    GroupBar(renderer, x + 1.5, x + 2.15, d / 100.0 * BarFullHeight, Colours::Blue);
    GroupBar(renderer, x + 2.7, x + 3.7, maxRight / s * BarFullHeight, verdict.colour);
    // Resetting the brush to white keeps the following shapes from being filled with the last
    // bar's colour.
    canvas.setBrush(Colours::White);
    if (verdict.withText) {
        renderer.SetFont(9, false, verdict.textColour);
        renderer.TextAt(renderer.context.Text(verdict.textRow), textY, BarVerdictSlot);
    }
}

void BrakeBarsBlock(ReportRenderer &renderer) {
    const ReportContext &state = renderer.context;
    // Without brake sections, or for a motorcycle, the block draws nothing and takes no room.
    if (!renderer.test.decoded.BrakeSectionsFound || renderer.test.decoded.IsMotorcycle)
        return;
    const EvaluatedTest &evaluated = renderer.evaluated;
    renderer.SetFont(9, true);
    renderer.DrawBitmapCentred(QStringLiteral("Balken.bmp"), 1.2, 0.7);
    const double s = evaluated.BrakeGraphicsScale;
    for (const BrakePlace &place : BrakePlaces) {
        if (!BrakePresent(renderer.test.decoded, place.brake))
            continue;
        // Forces come from the evaluated maxima of the brake's section; the middle bar takes entry
        // 6 of the decoded brake's Diff.
        const SectionMax &maxima =
            evaluated.BrakeGraphicsMaxima[size_t(SectionCodeOf(CurvesOf(place.brake).section))];
        BarGroup(renderer, BarGroupVerdictOf(state, evaluated, place.brake),
                 renderer.test.decoded.brake(place.brake).Diff[6], maxima.MaxLeft, maxima.MaxRight,
                 s, place.x, place.textY);
    }
    // The row keeps its 3.4 cm even when no brake is present.
    renderer.LineY += renderer.YSpan(3.4);
    renderer.LightRule();
}

ChartFrame MiniCurveChart(ReportRenderer &renderer, Brake brake, double s, double x) {
    ReportCanvas &canvas = renderer.Canvas();
    const int left = renderer.XPos(x);
    const int top = renderer.YPos(0.25);
    const int right = renderer.XPos(x + 3.5);
    const int bottom = renderer.YPos(2.8);
    const int pen = renderer.Scaled(3);
    canvas.setPen(Colours::Black, pen, PenStyle::Solid);
    canvas.setBrush(Colours::White);
    canvas.rectangle(left, top, right, bottom);

    ChartFrame frame;
    const int fullScale = ChooseFullScale(s);
    frame.OriginX = left;
    // SampleStep spreads the curve samples across the frame's width; ForceScale is device units
    // per force unit and is negative because top lies above bottom on the canvas.
    frame.SampleStep = (right - left) / 505.0;
    frame.FullScale = fullScale;
    frame.ZeroY = bottom;
    frame.ForceScale = static_cast<double>(top - bottom) / fullScale;

    // A dotted grid marks the thirds in both directions; 1 and 2 are centred under their lines and
    // the last label ends at the right edge.
    const int thirdX = (right - left) / 3;
    const int thirdY = (bottom - top) / 3;
    canvas.setPen(Colours::Black, 1, PenStyle::Dot);
    for (int k = 1; k <= 2; ++k) {
        canvas.moveTo(left + k * thirdX, top);
        canvas.lineTo(left + k * thirdX, bottom);
        canvas.moveTo(left, top + k * thirdY);
        canvas.lineTo(right, top + k * thirdY);
    }
    const int labelY = bottom + pen;
    canvas.textOut(left, labelY, QStringLiteral("0"));
    for (int k = 1; k <= 2; ++k) {
        const QString second = QString::number(k);
        canvas.textOut(left + k * thirdX - canvas.textWidth(second) / 2, labelY, second);
    }
    canvas.textOut(right - canvas.textWidth(QStringLiteral("3se")), labelY,
                   QStringLiteral("3sec."));

    const BrakeCurves curves = CurvesOf(brake);
    const SectionMax &maxima =
        renderer.evaluated.BrakeGraphicsMaxima[size_t(SectionCodeOf(curves.section))];
    CurveChart chart(renderer, frame, {renderer.test.curves, renderer.SmoothCurves});
    struct Plot {
        int channel;
        int printed;
        TColor colour;
    };
    // The left channel is drawn in CurveColour2 and the right in CurveColour1, matching the key
    // drawn at 2.5 and 3.0 cm.
    for (const Plot &plot : {Plot{curves.leftChannel, maxima.MaxLeft, CurveColour2},
                             Plot{curves.rightChannel, maxima.MaxRight, CurveColour1}}) {
        const int curveMax = renderer.evaluated.CurveMaxima.at(plot.channel);
        // curveMax is an int, so only curves whose maximum is 0 or below are skipped.
        if (curveMax <= 0.01)
            continue;
        chart.DrawCurve(plot.channel, plot.colour, CurveFactor(plot.printed, curveMax));
    }
    return frame;
}

void BrakeCurvesBlock(ReportRenderer &renderer) {
    const ReportContext &state = renderer.context;
    // Unlike the bars, this block does not check for motorcycles; it only needs brake sections.
    if (!renderer.test.decoded.BrakeSectionsFound)
        return;
    renderer.SetFont(9, true);
    renderer.DrawBitmapCentred(QStringLiteral("Kurven.bmp"), 1.2, 0.7);
    const double s = renderer.evaluated.BrakeGraphicsScale;
    bool anyBrake = false;
    for (const BrakePlace &place : BrakePlaces) {
        if (!BrakePresent(renderer.test.decoded, place.brake))
            continue;
        anyBrake = true;
        MiniCurveChart(renderer, place.brake, s, place.x);
    }
    // The key stands at 16 cm, right of the last chart, which ends at 15 cm (11.5 + 3.5); it is
    // drawn only when at least one chart was drawn.
    if (anyBrake) {
        ReportCanvas &canvas = renderer.Canvas();
        renderer.SetFont(9, false);
        struct Key {
            double y;
            TColor colour;
            LangRow text;
        };
        for (const Key &key :
             {Key{2.5, CurveColour2, txtBarRearLeft}, Key{3.0, CurveColour1, txtBarRearRight}}) {
            const int right = renderer.XPos(16.25);
            canvas.fillRect(renderer.XPos(16), renderer.YPos(key.y), right,
                            renderer.YPos(key.y + 0.25), key.colour);
            // The text starts 5 device units right of the swatch, an offset that does not go
            // through the cm conversion.
            canvas.textOut(right + 5, renderer.YPos(key.y), state.Text(key.text));
        }
    }
    // As with the bars, the row takes 3.4 cm even when no brake is present.
    renderer.LineY += renderer.YSpan(3.4);
    renderer.HeavyRule();
}
