// Drawing the statistics page: its blocks top down, in centimetres from the page's running
// position, with the report page's texts, rules and swatches.
#include "statistics/statisticspage.h"

#include "canvas/paintercanvas.h"
#include "canvas/reportpage.h"
#include "charts/barchart.h"
#include "reports/reportfile.h"
#include "settings/reportcontext.h"

#include <algorithm>
#include <cmath>

namespace {

// The chart's frame (cm): its axis at the left, its top below the caption, its bars' room.
constexpr double ChartLeft = 1.6;
constexpr double ChartRight = 18.5;
constexpr double ChartTop = 0.9;
constexpr double ChartHeight = 6.5;
// ChartTop plus ChartHeight is 7.4 cm; the remaining 1.2 cm holds the labels under the bars.
constexpr double ChartBlock = 8.6; // the chart's block from caption to labels
// The share of a group's slot that its bar takes.
constexpr double BarShare = 0.7;
// The room a label under a bar needs (cm): a label is drawn under every n-th bar so that none
// runs into the next.
constexpr double LabelRoom = 1.4;

// Indexed by cause bit like StatisticsCounts::Causes, so the order must follow the bit numbers.
const LangRow CauseRows[FailureCauseCount] = {txtStatsCauseFront,     txtStatsCauseRear,
                                              txtStatsCauseParking,   txtStatsCauseService,
                                              txtStatsCauseParkDecel, txtStatsCauseOverall};

// One decimal with a decimal comma; empty when whole is zero or less, so there is no division. For
// example, 1 of 3 gives "33,3 %".
QString Percent(int part, int whole) {
    if (whole <= 0)
        return QString();
    return QString::number(100.0 * part / whole, 'f', 1)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" %");
}

QString Decimal(double value) {
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString ShortDate(const QDate &date) {
    return date.toString(QStringLiteral("dd.MM.yy"));
}

LangRow GroupingRow(StatisticsGrouping grouping) {
    switch (grouping) {
    case StatisticsGrouping::Day:
        return txtStatsPerDay;
    case StatisticsGrouping::Week:
        return txtStatsPerWeek;
    case StatisticsGrouping::Month:
    case StatisticsGrouping::Make:
        break;
    }
    return txtStatsPerMonth;
}

// Each block draws at offsets from LineY and then moves it down by its own height, so the next
// block starts below it.
void Advance(ReportPage &page, double cm) {
    page.LineY += page.YSpan(cm);
}

void DrawHeading(ReportPage &page, const ReportContext &context, const StationStatistics &stats) {
    page.SetFont(14, true);
    page.TextAt(context.Text(txtStatsTitle), 0, 0);
    page.SetFont(9, false);
    // Uses the first company line, so CompanyLines must not be empty.
    page.TextRightAt(context.CompanyLines[0].trimmed(), 0.1, RuleEnd);
    page.SetFont(10, false);
    page.TextAt(QStringLiteral("%1: %2 – %3")
                    .arg(context.Text(txtStatsPeriod), ShortDate(stats.From), ShortDate(stats.To)),
                0.9, 0);
    Advance(page, 1.6);
    page.HeavyRule();
    Advance(page, 0.3);
}

// Tests, passed, failed and not judged in one line, the three with the bars' swatches.
void DrawVerdicts(ReportPage &page, const ReportContext &context, const StatisticsCounts &total) {
    page.SetFont(10, true);
    page.TextAt(QStringLiteral("%1: %2").arg(context.Text(txtStatsTests)).arg(total.Tests), 0, 0);
    page.SetFont(10, false);
    const struct {
        TColor colour;
        LangRow row;
        int count;
        double x;
    } parts[] = {{PassedColour(), txtStatsPassed, total.Passed, 4.6},
                 {FailedColour(), txtStatsFailed, total.Failed, 9.4},
                 {NotJudgedColour(), txtStatsNotJudged, total.NotJudged, 14.4}};
    // Shares are of all tests, not-judged ones included, so the three shares add up to about 100
    // %.
    for (const auto &part : parts) {
        const QString share = Percent(part.count, total.Tests);
        page.LegendSwatch(
            part.colour,
            QStringLiteral("%1: %2%3")
                .arg(context.Text(part.row))
                .arg(part.count)
                .arg(share.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(share)),
            0, TextSlot{part.x, part.x + 4.6});
    }
    Advance(page, 0.8);
}

void DrawChart(ReportPage &page, const ReportContext &context, const StationStatistics &stats) {
    ReportCanvas &canvas = page.Canvas();
    page.SetFont(10, true);
    page.TextAt(QStringLiteral("%1 (%2)").arg(context.Text(txtStatsChart),
                                              context.Text(GroupingRow(stats.Grouping))),
                0, 0);
    int largest = 0;
    for (const StatisticsGroup &group : stats.Groups)
        largest = std::max(largest, group.Counts.Tests);
    const CountScale scale = ChooseCountScale(largest);
    const double bottom = ChartTop + ChartHeight;
    // The count axis with its labels and light grid lines.
    page.SetFont(8, false);
    // A value's height is its fraction of scale.Top: with Top 50, the line for 20 is 2.6 cm above
    // the bottom.
    for (int value = 0; value <= scale.Top; value += scale.Step) {
        const double y = bottom - ChartHeight * value / scale.Top;
        page.TextRightAt(QString::number(value), y - 0.2, ChartLeft - 0.15);
        canvas.setPen(value == 0 ? Colours::Black : 0xC0C0C0, 1, PenStyle::Solid);
        canvas.moveTo(page.XPos(ChartLeft), page.YPos(y));
        canvas.lineTo(page.XPos(ChartRight), page.YPos(y));
    }
    canvas.setPen(Colours::Black, 1, PenStyle::Solid);
    canvas.moveTo(page.XPos(ChartLeft), page.YPos(ChartTop));
    canvas.lineTo(page.XPos(ChartLeft), page.YPos(bottom));

    const std::vector<StackedBar> bars = StatisticsBars(stats, scale);
    if (!bars.empty()) {
        // The slot is the chart width shared out by bar. For example, 31 days give slots of about
        // 0.545 cm, and 1.4 / 0.545 rounds up to 3, so every third bar gets a label.
        const double slot = (ChartRight - ChartLeft) / double(bars.size());
        const int labelEvery = std::max(1, int(std::ceil(LabelRoom / slot)));
        for (size_t i = 0; i < bars.size(); ++i) {
            // Each bar is centred in its slot with 15 % of the slot on either side. A minimum
            // width of 0.02 cm keeps very narrow bars visible.
            const double left = ChartLeft + slot * (double(i) + (1 - BarShare) / 2);
            const double right = left + std::max(slot * BarShare, 0.02);
            double top = bottom;
            // Stacked bottom up as passed, failed, not judged. The shares are fractions of
            // scale.Top, so a stack ends at the height of the group's test count.
            for (const auto &[share, colour] : {std::pair{bars[i].Passed, PassedColour()},
                                                std::pair{bars[i].Failed, FailedColour()},
                                                std::pair{bars[i].NotJudged, NotJudgedColour()}}) {
                if (share <= 0)
                    continue;
                const double height = ChartHeight * share;
                canvas.fillRect(page.XPos(left), page.YPos(top - height), page.XPos(right),
                                page.YPos(top), colour);
                top -= height;
            }
            // bars[i] belongs to Groups[i], because StatisticsBars builds one bar per group in
            // order.
            if (i % size_t(labelEvery) == 0)
                page.TextCentredAt(GroupLabel(stats.Groups[i], stats.Grouping), bottom + 0.1,
                                   (left + right) / 2);
        }
    }
    Advance(page, ChartBlock);
    page.LightRule();
    Advance(page, 0.3);
}

// Failures by cause on the left, re-tests on the right.
void DrawCausesAndRetests(ReportPage &page, const ReportContext &context,
                          const StatisticsCounts &total) {
    constexpr double Line = 0.55;
    page.SetFont(10, true);
    page.TextAt(context.Text(txtStatsFailuresByCause), 0, 0);
    page.TextAt(context.Text(txtStatsRetests), 0, 10.5);
    page.SetFont(9, false);
    for (int c = 0; c < FailureCauseCount; ++c) {
        const double y = 0.7 + c * Line;
        page.TextAt(context.Text(CauseRows[c]), y, TextSlot{0, 6.0});
        page.TextRightAt(QString::number(total.Causes[size_t(c)]), y, 7.3);
        // A test failing on several causes counts under each, so these shares of the failed tests
        // can add up to more than 100 %.
        page.TextRightAt(Percent(total.Causes[size_t(c)], total.Failed), y, 9.3);
    }
    const std::pair<LangRow, QString> retests[] = {
        {txtStatsRetests, QString::number(total.Retests)},
        {txtStatsRetestsAfterFailure, QString::number(total.RetestsAfterFailure)},
        {txtStatsRetestsPassed, QString::number(total.RetestsPassed)},
        {txtStatsRetestDays, total.Retests > 0 ? Decimal(total.AverageRetestDays()) : QString()}};
    for (size_t r = 0; r < std::size(retests); ++r) {
        const double y = 0.7 + double(r) * Line;
        page.TextAt(context.Text(retests[r].first), y, TextSlot{10.5, 16.8});
        page.TextRightAt(retests[r].second, y, RuleEnd);
    }
    // The cause column is the taller of the two: CauseRows holds six rows, while the re-test
    // column has four.
    Advance(page, 0.7 + FailureCauseCount * Line + 0.2);
    page.LightRule();
    Advance(page, 0.3);
}

void DrawMakes(ReportPage &page, const ReportContext &context, const StationStatistics &stats) {
    constexpr double Line = 0.5;
    page.SetFont(10, true);
    page.TextAt(context.Text(txtStatsTopMakes), 0, 0);
    page.SetFont(9, true);
    const double header = 0.7;
    page.TextAt(context.Text(txtStatsMake), header, 0);
    page.TextRightAt(context.Text(txtStatsTests), header, 9.0);
    page.TextRightAt(context.Text(txtStatsFailed), header, 12.5);
    page.TextRightAt(context.Text(txtStatsFailureRate), header, 15.5);
    page.SetFont(9, false);
    for (size_t m = 0; m < stats.TopMakes.size(); ++m) {
        const StatisticsGroup &make = stats.TopMakes[m];
        const double y = header + Line * double(m + 1);
        page.TextAt(make.Key.isEmpty() ? context.Text(txtStatsNoMake) : make.Key, y,
                    TextSlot{0, 7.0});
        page.TextRightAt(QString::number(make.Counts.Tests), y, 9.0);
        page.TextRightAt(QString::number(make.Counts.Failed), y, 12.5);
        // The rate is over judged tests only, like FailureRate, though the column beside it shows
        // all tests.
        page.TextRightAt(Percent(make.Counts.Failed, make.Counts.Passed + make.Counts.Failed), y,
                         15.5);
    }
    Advance(page, header + Line * double(stats.TopMakes.size() + 1));
}

} // namespace

// For example, 37 takes 37 steps of 1 and 19 of 2, so step 5 is chosen: 8 steps, Step 5, Top 40. A
// largest of zero or less returns the scale as default-built.
CountScale ChooseCountScale(int largest) {
    CountScale scale;
    if (largest <= 0)
        return scale;
    // The smallest step of 1, 2 or 5 times a power of ten with at most ten steps to the top.
    for (int power = 1;; power *= 10) {
        for (const int factor : {1, 2, 5}) {
            const int step = factor * power;
            const int steps = (largest + step - 1) / step;
            if (steps <= 10) {
                scale.Step = step;
                scale.Top = steps * step;
                return scale;
            }
        }
    }
}

// Each part is a share of scale.Top, not of the group's own tests, so bar heights compare across
// groups. The divisor falls back to 1 when Top is zero.
std::vector<StackedBar> StatisticsBars(const StationStatistics &stats, const CountScale &scale) {
    std::vector<StackedBar> bars;
    for (const StatisticsGroup &group : stats.Groups) {
        const double top = scale.Top > 0 ? scale.Top : 1;
        bars.push_back(
            {group.Counts.Passed / top, group.Counts.Failed / top, group.Counts.NotJudged / top});
    }
    return bars;
}

TColor PassedColour() {
    return BandColour(DiffBand::OK);
}

TColor FailedColour() {
    return BandColour(DiffBand::NotOk);
}

TColor NotJudgedColour() {
    return NeutralBarColour;
}

// A week key like "2026-W10" is labelled "W10"; a make is labelled by its key.
QString GroupLabel(const StatisticsGroup &group, StatisticsGrouping grouping) {
    switch (grouping) {
    case StatisticsGrouping::Day:
        return group.First.toString(QStringLiteral("dd.MM."));
    case StatisticsGrouping::Week:
        return group.Key.mid(group.Key.indexOf(QLatin1Char('W')));
    case StatisticsGrouping::Month:
        return group.First.toString(QStringLiteral("MM/yy"));
    case StatisticsGrouping::Make:
        break;
    }
    return group.Key;
}

// LineY starts 1 cm down the page. The blocks must run in this order, since each one draws below
// the previous one's advance.
void DrawStatisticsPage(ReportPage &page, const ReportContext &context,
                        const StationStatistics &stats) {
    page.LineY = page.YPos(1.0);
    DrawHeading(page, context, stats);
    DrawVerdicts(page, context, stats.Total);
    DrawChart(page, context, stats);
    DrawCausesAndRetests(page, context, stats.Total);
    DrawMakes(page, context, stats);
}

// Draws the one page in WritePageFile's callback on a fresh ReportPage; the pdf flag picks PDF or
// PNG output.
void WriteStatisticsFile(const ReportContext &context, const StationStatistics &stats,
                         const QString &path, bool pdf, int dpi,
                         const QStringList &protectedFiles) {
    WritePageFile(
        [&](ReportCanvas &canvas, const PrinterInfo &printer) {
            ReportPage page;
            page.BeginPage(false, 0, canvas, printer, context.ProgramFolder);
            DrawStatisticsPage(page, context, stats);
        },
        path, pdf ? ReportFileFormat::Pdf : ReportFileFormat::Png, dpi, context.Text(txtStatsTitle),
        protectedFiles);
}
