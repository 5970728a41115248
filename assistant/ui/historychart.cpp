// Drawing the history chart through the report canvas and the bar report's bars.
#include "historychart.h"

#include "app/historytable.h"
#include "app/vehiclehistory.h"
#include "canvas/paintercanvas.h"
#include "canvas/reportpage.h"
#include "charts/barchart.h"
#include "errorbox.h"
#include "settings/reportcontext.h"

#include <QPainter>
#include <algorithm>

namespace {

// Centimetres on the screen page: the bars of a test as the bar report places a group (left bar,
// difference bar 2.4 cm after it, right bar 3.2 cm after it), the groups 6 cm apart, the bottom
// of the bars 7.4 cm below the top.
constexpr double FirstGroupX = 1.1;
constexpr double GroupStep = 6.0;
constexpr double DiffBarX = 2.4;
constexpr double RightBarX = 3.2;
constexpr double BarsBottom = 7.6;
constexpr double ChartHeight = 7.9;
constexpr double TitleY = 0.1;

const LangRow BrakeTitles[BrakeCount] = {txtHistoryFrontAxle, txtHistoryRearAxle,
                                         txtHistoryParkingBrake};

} // namespace

HistoryChart::HistoryChart(const ReportContext &context, QWidget *parent)
    : QWidget(parent), m_context(context) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMinimumSize(sizeHint());
}

QSize HistoryChart::sizeHint() const {
    constexpr double pixelsPerCm = 96 / 2.54;
    const double width = FirstGroupX + (TestsShown - 1) * GroupStep + RightBarX + 1.9;
    return QSize(int(width * pixelsPerCm), int(ChartHeight * pixelsPerCm));
}

void HistoryChart::showTests(VehicleHistory *history, int newestIndex, int brake) {
    m_history = history;
    m_newest = newestIndex;
    m_brake = std::clamp(brake, 0, BrakeCount - 1);
    update();
}

std::vector<int> HistoryChart::shownIndexes() const {
    std::vector<int> indexes;
    if (!m_history || m_newest < 0 || m_newest >= m_history->size())
        return indexes;
    // The history runs newest first: the older tests follow the chosen one.
    const int oldest = std::min(m_history->size() - 1, m_newest + TestsShown - 1);
    for (int index = oldest; index >= m_newest; --index)
        indexes.push_back(index);
    return indexes;
}

void HistoryChart::paintEvent(QPaintEvent *) {
    RunHandler(this, [this] { draw(); });
}

void HistoryChart::draw() {
    QPainter painter(this);
    PainterCanvas canvas(painter);
    ReportPage page;
    page.BeginPage(true, 0, canvas, PrinterInfo{width(), height(), 96, 96},
                   m_context.ProgramFolder);
    const bool cyrillic = m_context.countryVariant == CountryVariant::RUS;
    page.SetFont(9, true);
    page.TextAt(m_context.Text(txtHistoryChart) + QStringLiteral(": ") +
                    m_context.Text(BrakeTitles[m_brake]),
                TitleY, 0.2);

    const std::vector<int> indexes = shownIndexes();
    // One scale for every test shown, so that the bars compare.
    int largest = 0;
    for (const int index : indexes) {
        const HistoryBrake &brake = m_history->figures(index).Brakes[size_t(m_brake)];
        if (brake.Present)
            largest = std::max({largest, brake.MaxLeft, brake.MaxRight});
    }
    for (size_t i = 0; i < indexes.size(); ++i) {
        const int index = indexes[i];
        const double x = FirstGroupX + double(i) * GroupStep;
        const HistoryBrake &brake = m_history->figures(index).Brakes[size_t(m_brake)];
        const QString date = HistoryDateText(m_history->row(index));
        if (!brake.Present) {
            page.SetFont(9, true);
            page.TextAt(date, BarsBottom - 7.0, x + 0.2);
            continue;
        }
        const TColor colour = BandColour(brake.Band);
        DrawReportBar(page, cyrillic, colour, largest, brake.MaxLeft, date, true, BarsBottom, x);
        DrawReportDiffBar(page, cyrillic, QString(), true, brake.Diff, BarsBottom, x + DiffBarX);
        DrawReportBar(page, cyrillic, colour, largest, brake.MaxRight, QString(), false, BarsBottom,
                      x + RightBarX);
    }
}
