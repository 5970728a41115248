/*
 * Draws the brake-force bar report and supplies the colour and scale rules its bars use.
 * DrawReportBarChart walks the front, rear and parking groups, drawing a left force bar with scale
 * labels, a difference bar, and a right force bar on the same scale. Both kinds of bar go through
 * DrawBarBody for the frame, labels, caption, unit and fill. The bar's value is then written in a
 * box above the frame, condensed with FittingFont only when it overruns the box. These steps
 * change the canvas's font, pen and brush, and the figure's font is what the canvas keeps at the
 * end.
 */
#include "charts/barchart.h"

#include "canvas/textfit.h"

#include "canvas/reportpage.h"
#include "charts/chartframe.h"
#include "settings/reportcontext.h"

#include <algorithm>
#include <vector>

TColor BandColour(DiffBand band) {
    switch (band) {
    case DiffBand::OK:
        return Colours::Green;
    case DiffBand::AtLimit:
        return Colours::Yellow;
    case DiffBand::NotOk:
        break;
    }
    // NotOk leaves the switch and comes here, and so does any value outside the enum, so both draw
    // red.
    return Colours::Red;
}

BarValues GroupValues(const LoadedTest &test, BarGroupKind group) {
    // The group's enum value is the index of its brake table, so the enum order must match the
    // table order.
    const BrakeTableRecord &table = test.decoded.BrakeTable[static_cast<int>(group)];
    return {table.Left[6], table.Diff[6], table.Right[6]};
}

std::array<TColor, BarGroupCount> BarColours(const EvaluatedTest &evaluated) {
    std::array<TColor, BarGroupCount> colours{};
    for (int g = 0; g < BarGroupCount; ++g)
        colours[g] =
            evaluated.DiffJudged[g] ? BandColour(evaluated.ChartBarBands[g]) : NeutralBarColour;
    return colours;
}

std::array<int, 3> ForceScaleLabels(int fullScale) {
    // Every full-scale step divides by 3, so the thirds are exact: 2100 gives 700, 1400 and 2100.
    const int third = fullScale / 3;
    return {RoundToInt(1.0 * third), RoundToInt(2.0 * third), RoundToInt(3.0 * third)};
}

namespace {

// The height of the bars' frame above their bottom, and how far above it the texts stand.
constexpr double BarFrameHeight = 5.5;
constexpr double CaptionAbove = 7.0;
constexpr double UnitAbove = 5.9;
// The figure box runs from 6.0 to 6.5 cm above the bar's bottom, with its text centred at 6.3. It
// stands clear of the frame's top at 5.5.
constexpr double FigureBoxBottom = 6.0;
constexpr double FigureBoxTop = 6.5;
constexpr double FigureCentre = 6.3;
constexpr int TickLength = 5;

// Geometry and look of one bar of the report.
struct ReportBarLook {
    double widthCm;
    int fullScale;
    std::vector<int> labels; // scale labels above "0"
    double captionX;         // offsets from the bar's left edge, cm
    double unitX;
    QString unit;
    TColor colour;
};

void SetChartFont(ReportPage &page, bool cyrillic) {
    page.SetFont(9, true);
    if (cyrillic) {
        CanvasFont font = page.Canvas().font();
        // The flag only switches the character set to the Cyrillic one; the face and size from
        // SetFont stay.
        font.charset = 204;
        page.Canvas().setFont(font);
    }
}

// Draws frame, labels, caption, unit and the bar; returns the bar's right edge.
int DrawBarBody(ReportPage &page, bool cyrillic, const ReportBarLook &look, int value,
                const QString &caption, bool withLabels, double bottomY, double leftX) {
    ReportCanvas &canvas = page.Canvas();
    SetChartFont(page, cyrillic);
    canvas.setBrush(Colours::White);
    canvas.setPen(Colours::Black, page.Scaled(3), PenStyle::Solid);

    const int yb = page.YPos(bottomY);
    const int yt = page.YPos(bottomY - BarFrameHeight);
    const int xl = page.XPos(leftX);
    const int xr = page.XPos(leftX + look.widthCm);
    const double base = yb;
    // A value v is drawn at base + v * step, so 0 sits at the frame's bottom and fullScale at its
    // top.
    const double step = (yt - yb) / static_cast<double>(look.fullScale);

    if (withLabels) {
        const QString zero = QStringLiteral("0");
        // "0" stands with its bottom on the baseline, and its right end stays two blanks left of
        // the frame.
        canvas.textOut(xl - canvas.textWidth(zero + QStringLiteral("  ")),
                       RoundToInt(base) - canvas.textHeight(zero), zero);
        for (int label : look.labels) {
            const QString text = QString::number(label);
            const int y = RoundToInt(label * step + base);
            // The other labels are centred on their height, and each gets a tick running out to
            // the frame.
            canvas.textOut(xl - canvas.textWidth(text + QStringLiteral("  ")),
                           y - canvas.textHeight(text) / 2, text);
            canvas.moveTo(xl - TickLength, y);
            canvas.lineTo(xl, y);
        }
    }
    canvas.rectangle(xl, yt, xr, yb);
    page.TextAt(caption, bottomY - CaptionAbove, leftX + look.captionX);
    page.TextAt(look.unit, bottomY - UnitAbove, leftX + look.unitX);

    canvas.setBrush(look.colour);
    // The fill runs from the value's height down to the bottom, in the bar's colour.
    canvas.rectangle(xl, RoundToInt(value * step + base), xr, yb);
    // The brush goes back to white so the figure box drawn next is not filled in the bar's colour.
    canvas.setBrush(Colours::White);
    return xr;
}

// The figure's empty box, and the font the figure is written in.
void PrepareFigure(ReportPage &page, int xl, int xr, double bottomY) {
    ReportCanvas &canvas = page.Canvas();
    CanvasFont font;
    font.face = QStringLiteral("LiquidCrystal");
    font.pointSize = page.Scaled(9);
    font.bold = true;
    font.colour = Colours::Red;
    // The charset is copied from the canvas, so the Cyrillic setting carries into the figure font.
    font.charset = canvas.font().charset;
    canvas.setFont(font);
    // The box is drawn with the white brush that DrawBarBody restored.
    canvas.rectangle(xl, page.YPos(bottomY - FigureBoxTop), xr,
                     page.YPos(bottomY - FigureBoxBottom));
}

// A figure wider than its box (a two- or three-digit difference in the narrow difference box) is
// condensed into the box between its frame and the figure's right end, a gap of about one blank
// left at the frame.
void FitFigure(ReportPage &page, const QString &figure, int xl, int figureRight) {
    ReportCanvas &canvas = page.Canvas();
    // The room leaves a gap of 0.1 cm at the frame; MinPoints stops the figure from shrinking
    // below the smallest readable size.
    canvas.setFont(
        FittingFont(canvas, figure, figureRight - xl - page.XSpan(0.1), page.MinPoints()));
}

int FigureTop(ReportPage &page, const QString &text, double bottomY) {
    return page.YPos(bottomY - FigureCentre) - page.Canvas().textHeight(text) / 2;
}

} // namespace

void DrawReportBar(ReportPage &page, bool cyrillic, TColor colour, int largest, int value,
                   const QString &caption, bool withLabels, double bottomY, double leftX) {
    // Both force bars of a group get the group's largest force, so their scales match.
    const int fullScale = ChooseFullScale(largest);
    const auto thirds = ForceScaleLabels(fullScale);
    const ReportBarLook look{
        1.6, fullScale, {thirds.begin(), thirds.end()}, 0.2, 0.6, QStringLiteral("N"), colour};
    const int xr = DrawBarBody(page, cyrillic, look, value, caption, withLabels, bottomY, leftX);
    const int xl = page.XPos(leftX);
    PrepareFigure(page, xl, xr, bottomY);
    const QString figure = QString::number(value);
    ReportCanvas &canvas = page.Canvas();
    // A force figure ends two blanks left of the frame's right edge.
    const int figureRight = xr - canvas.textWidth(QStringLiteral("  "));
    if (canvas.textWidth(figure) > figureRight - xl)
        FitFigure(page, figure, xl, figureRight);
    // Placement is measured in whatever font is now set, so a condensed figure still ends two
    // blanks from the edge.
    canvas.textOut(xr - canvas.textWidth(figure + QStringLiteral("  ")),
                   FigureTop(page, figure, bottomY), figure);
}

void DrawReportDiffBar(ReportPage &page, bool cyrillic, const QString &caption, bool withLabels,
                       int value, double bottomY, double leftX) {
    // Differences are percentages, so the scale is fixed at 0..100 with a label every 20.
    const ReportBarLook look{
        0.6, 100, {20, 40, 60, 80, 100}, 0.0, 0.2, QStringLiteral("%"), Colours::Blue};
    const int xr = DrawBarBody(page, cyrillic, look, value, caption, withLabels, bottomY, leftX);
    const int xl = page.XPos(leftX);
    PrepareFigure(page, xl, xr, bottomY);
    const QString figure = QString::number(value);
    ReportCanvas &canvas = page.Canvas();
    // The difference box is only 0.6 cm wide, so its figure ends just 0.1 cm inside the frame.
    const int figureRight = xr - page.XSpan(0.1);
    if (canvas.textWidth(figure) > figureRight - xl)
        FitFigure(page, figure, xl, figureRight);
    canvas.textOut(figureRight - canvas.textWidth(figure), FigureTop(page, figure, bottomY),
                   figure);
}

void DrawReportBarChart(ReportPage &page, const ReportContext &context, const LoadedTest &test,
                        const EvaluatedTest &evaluated) {
    const auto colours = BarColours(evaluated);
    const bool cyrillic = context.countryVariant == CountryVariant::RUS;
    const int axleLargest = evaluated.AxleLargestForce;
    const int parkingLargest = evaluated.ParkingLargestForce;
    const QString leftCaption = context.Text(txtBarFrontLeft);
    const QString diffCaption = context.Text(txtBarFrontDiff);
    const QString rightCaption = context.Text(txtBarFrontRight);
    constexpr double bottom = 7.4;

    struct GroupPlace {
        BarGroupKind group;
        double left, diff, right; // left edges, cm
    };
    // Within each group the difference bar is 2.4 cm right of the left bar (2.4 in the parking
    // group too). The right bar follows the 0.6 cm difference bar after a small gap.
    const GroupPlace places[] = {{BarGroupKind::Front, 0.9, 3.3, 4.1},
                                 {BarGroupKind::Rear, 7.2, 9.6, 10.4},
                                 {BarGroupKind::Parking, 13.6, 16.0, 16.9}};
    for (const GroupPlace &place : places) {
        const int index = static_cast<int>(place.group);
        // Front and rear share the axle maximum, so the axle bars are comparable; the parking
        // brake uses its own maximum.
        const int largest = place.group == BarGroupKind::Parking ? parkingLargest : axleLargest;
        const BarValues values = GroupValues(test, place.group);
        DrawReportBar(page, cyrillic, colours[index], largest, values.left, leftCaption, true,
                      bottom, place.left);
        DrawReportDiffBar(page, cyrillic, diffCaption, true, values.diff, bottom, place.diff);
        // Only the left bar carries labels, since the right one uses the same scale.
        DrawReportBar(page, cyrillic, colours[index], largest, values.right, rightCaption, false,
                      bottom, place.right);
    }
}
