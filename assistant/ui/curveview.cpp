/*
 * Builds the curve tab's widgets at fixed layout places and draws the chosen view's brake-force
 * curves into an image, which the paint box only copies. A speed button or ShowCurveTab picks one
 * of four static view descriptions. ShowCurvesNow records that view, decodes the test again
 * through the hook, sets the legend and calls drawChart. drawChart draws the axes, scales and
 * curves through ReportPage and CurveChart onto m_chart and keeps their frame in m_frame. A resize
 * moves the buttons and legend by the window's growth and draws the last view again at the box's
 * new size.
 */
#include "curveview.h"

#include "app/appstate.h"
#include "canvas/paintercanvas.h"
#include "canvas/reportpage.h"
#include "decode/loadtest.h"
#include "errorbox.h"
#include "evaluation/evaluate.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Layout of the tab in a window of the layout's size, pixels. The chart grows to the right and
// down with the window; the speed buttons keep their distance from the right edge, the legend its
// distance from the foot, the test header its place at the top left.
const QRect ChartGeometry(0, 64, 657, 305);
// Buttons stack downwards from here, 52 high with an 8 gap, so button i stands at 64 + 60·i: the
// fourth at 244.
constexpr int ButtonLeft = 672;
constexpr int ButtonTop = 64;
constexpr int ButtonWidth = 104;
constexpr int ButtonHeight = 52;
constexpr int ButtonGap = 8;
const QSize SquareSize(16, 18);
// Legend rows start at 378 and lie 26 apart; resizeEvent shifts both rows down by the window's
// growth.
constexpr int LegendTop = 378;
constexpr int LegendRowHeight = 26;

// Where the legend entries stand: column x of the square, row.
struct LegendPlace {
    int x;
    int row;
    TColor colour;
    const char *name;
    const char *textName;
};
// Indexed by CurveView::Legend, so the order must follow that enum: front left, front right, rear
// left, rear right, pedal. The two rear entries also stand for the parking brake curves, whose
// colours are the same.
constexpr LegendPlace LegendPlaces[CurveView::LegendCount] = {
    {60, 0, Colours::Red, "shVALinks", "laVaLinks"},
    {280, 0, Colours::Green, "shVARechts", "laVARechts"},
    {60, 1, Colours::Fuchsia, "shHALinks", "laHALinks"},
    {280, 1, Colours::Blue, "shHArechts", "laHArechts"},
    {500, 0, Colours::Yellow, "shpedal", "laPedal"},
};

// The curve chart of the tab: distances from the box to the axes, and where the pedal labels end.
constexpr int ChartMarginLeft = 60;
constexpr int ChartMargin = 15;
// The frame ends this far inside the box on the right and at the bottom: a 657 by 305 box gives a
// frame ending at 639 and 302.
constexpr int ChartRightInset = 18;
constexpr int ChartBottomInset = 3;
// Set on the frame only when a pedal axis is drawn.
constexpr int ScreenPedalTickOffset = 4;
// A channel whose highest sample lies below this has no curve; the view stops there.
constexpr double NoCurveBelow = 0.01;

// A page of the screen at its 96 dpi: the chart draws at the preview's scale.
const PrinterInfo ScreenPage{794, 1123, 96, 96};

// One wheel's curve: the section whose maxima scale it, and whether the left or the right maximum
// of that section applies.
struct WheelCurve {
    int channel;
    TColor colour;
    BrakeSection section;
    bool left;
};

} // namespace

// What one of the four views shows.
struct CurveView::ViewContent {
    bool frontShown;                         // front squares and texts
    bool rearShown;                          // rear squares and texts
    LangRow rearLeft, rearRight;             // the rows of the rear texts
    std::vector<BrakeSection> scaleSections; // the largest MaxLeft/MaxRight sets the force axis
    std::vector<WheelCurve> curves;
    std::optional<BrakeSection> pedalSection;
    int pedalChannel;
};

namespace {

const WheelCurve FrontLeft{CurveChannel::FrontLeft, Colours::Red, BrakeSection::Front, true};
const WheelCurve FrontRight{CurveChannel::FrontRight, Colours::Green, BrakeSection::Front, false};
const WheelCurve RearLeft{CurveChannel::RearLeft, Colours::Fuchsia, BrakeSection::Rear, true};
const WheelCurve RearRight{CurveChannel::RearRight, Colours::Blue, BrakeSection::Rear, false};
const WheelCurve ParkingLeft{CurveChannel::ParkingLeft, Colours::Fuchsia, BrakeSection::Parking,
                             true};
const WheelCurve ParkingRight{CurveChannel::ParkingRight, Colours::Blue, BrakeSection::Parking,
                              false};

} // namespace

CurveView::CurveView(AppState &state, const EvaluatedTest &evaluated, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_state(state), m_evaluated(evaluated), m_hooks(std::move(hooks)) {
    // The paint handler draws nothing until a view has been drawn into m_chart.
    m_pbLGrafik = new PaintBox(this);
    m_pbLGrafik->setObjectName(QStringLiteral("pbLGrafik"));
    m_pbLGrafik->setGeometry(ChartGeometry);
    m_pbLGrafik->setPaintHandler([this](QPainter &painter) {
        if (!m_chart.isNull())
            painter.drawImage(0, 0, m_chart);
    });
    // The legend is built last because its ApplyCaptions call also sets the header captions and
    // the button hints, and these must already exist to get their texts.
    buildHeader();
    buildButtons();
    buildLegend();
    // The minimum is the layout's own extent: 672 + 104 + 8 = 784 wide and 378 + 2·26 + 4 = 434
    // high.
    setMinimumSize(ButtonLeft + ButtonWidth + 8, LegendTop + 2 * LegendRowHeight + 4);
}

void CurveView::resizeEvent(QResizeEvent *) {
    const QSize growth = WindowGrowth(*this);
    const QRect chart = ChartGeometry.adjusted(0, 0, growth.width(), growth.height());
    // The chart box depends only on the growth, so an unchanged box means the buttons and legend
    // already stand right and nothing is drawn again.
    if (chart == m_pbLGrafik->geometry())
        return;
    m_pbLGrafik->setGeometry(chart);
    // Buttons keep their distance from the right edge: with 100 pixels of growth the first one
    // moves to x 772.
    for (int i = 0; i < 4; ++i)
        m_buttons[size_t(i)]->move(ButtonLeft + growth.width(),
                                   ButtonTop + i * (ButtonHeight + ButtonGap));
    for (int i = 0; i < LegendCount; ++i) {
        // Legend entries move only vertically and keep their x: row 1 with 50 pixels of growth
        // lands at 378 + 50 + 26 = 454.
        const int y = LegendTop + growth.height() + LegendPlaces[i].row * LegendRowHeight;
        m_squares[size_t(i)]->move(LegendPlaces[i].x, y);
        m_texts[size_t(i)]->move(m_texts[size_t(i)]->x(), y);
    }
    // The chart shown is drawn again at the box's new size, as it was drawn.
    if (!m_chart.isNull())
        RunHandler(this, [this] { drawChart(View(m_shownView)); });
}

void CurveView::buildHeader() {
    // Two rows of caption and value, the order and customer left, registration and date right.
    struct HeaderPlace {
        const char *caption;
        const char *captionName;
        const char *valueName;
        QLabel **value;
        int x, y;
    };
    // Each value label stands 112 to the right of its caption, 262 wide, and is stored through its
    // pointer into the member that SetTestLabels fills.
    const HeaderPlace places[] = {
        {"Auftrag", "Label1", "laAuftrag", &m_laAuftrag, 8, 8},
        {"Kunde", "Label19", "laKunde", &m_laKunde, 8, 34},
        {"Kennzeichen", "Label3", "laKennzeichen", &m_laKennzeichen, 400, 8},
        {"Test Datum", "Label4", "laTestDatum", &m_laTestDatum, 400, 34},
    };
    QFont bold = font();
    bold.setBold(true);
    int i = 0;
    for (const HeaderPlace &place : places) {
        auto *caption = new QLabel(QString::fromUtf8(place.caption), this);
        caption->setObjectName(QLatin1String(place.captionName));
        caption->setGeometry(place.x, place.y, 110, 22);
        m_headerCaptions[size_t(i++)] = caption;
        auto *value = new QLabel(this);
        value->setObjectName(QLatin1String(place.valueName));
        value->setGeometry(place.x + 112, place.y, 262, 22);
        value->setFont(bold);
        *place.value = value;
    }
}

void CurveView::buildButtons() {
    // Pictures of the screen folder; their file names say which brakes they show.
    struct ButtonPlace {
        const char *name;
        const char *picture;
        const char *hint;
        const char *fallback;
    };
    // The order gives the button index used by buttonClicked, by the hints in ApplyCaptions and by
    // ViewIndex: both axles, parking, front, rear.
    const ButtonPlace places[] = {
        {"spbuVAHA", "AusdruckVA_HA.bmp", "Betriebsbremse VA+HA", "VA+HA"},
        {"spbuFeststell", "Feststellbremse.bmp", "Feststellbremse", "FB"},
        {"spbuVA", "Ausdruck_VA.bmp", "Betriebsbremse VA", "VA"},
        {"spbuHA", "Ausdruck_HA.bmp", "Betriebsbremse HA", "HA"},
    };
    const QString folder = m_state.ProgramFolder + QStringLiteral("bmpsScreen/");
    for (int i = 0; i < 4; ++i) {
        const ButtonPlace &place = places[i];
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(place.name));
        button->setCheckable(true);
        button->setToolTip(QString::fromUtf8(place.hint));
        button->setGeometry(ButtonLeft, ButtonTop + i * (ButtonHeight + ButtonGap), ButtonWidth,
                            ButtonHeight);
        const QPixmap picture(folder + QLatin1String(place.picture));
        // A missing picture leaves a text button with the short fallback; a found picture is
        // shrunk to fit 96 by 44 but never enlarged.
        if (picture.isNull()) {
            button->setText(QLatin1String(place.fallback));
        } else {
            button->setIcon(QIcon(picture));
            button->setIconSize(picture.size().boundedTo(QSize(ButtonWidth - 8, ButtonHeight - 8)));
        }
        connect(button, &QToolButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons[size_t(i)] = button;
    }
}

void CurveView::buildLegend() {
    for (int i = 0; i < LegendCount; ++i) {
        const LegendPlace &place = LegendPlaces[i];
        const int y = LegendTop + place.row * LegendRowHeight;
        auto *square = new ShapeBox(place.colour, this);
        square->setObjectName(QLatin1String(place.name));
        square->setGeometry(QRect(QPoint(place.x, y), SquareSize));
        auto *text = new QLabel(this);
        text->setObjectName(QLatin1String(place.textName));
        text->setGeometry(place.x + SquareSize.width() + 6, y, 190, SquareSize.height());
        m_squares[size_t(i)] = square;
        m_texts[size_t(i)] = text;
    }
    // The German texts of the layout, until the captions are applied.
    ApplyCaptions(m_state);
}

void CurveView::ApplyCaptions(const ReportContext &context) {
    // setLegend replaces the two rear texts on each view, putting the parking texts there for the
    // parking view.
    const LangRow legend[LegendCount] = {txtCurveFrontLeft, txtCurveFrontRight, txtCurveRearLeft,
                                         txtCurveRearRight, txtCurvePedalForce};
    // The null checks cover a call made before the widgets exist.
    for (int i = 0; i < LegendCount; ++i)
        if (m_texts[size_t(i)])
            m_texts[size_t(i)]->setText(context.Text(legend[i]));
    const LangRow header[] = {txtCurveOrder, txtCurveCustomer, txtCurveRegNo, txtCurveTestDate};
    for (int i = 0; i < 4; ++i)
        if (m_headerCaptions[size_t(i)])
            m_headerCaptions[size_t(i)]->setText(context.Text(header[i]));
    const LangRow hints[] = {txtHintServiceBoth, txtHintParking, txtHintServiceFront,
                             txtHintServiceRear};
    for (int i = 0; i < 4; ++i)
        if (m_buttons[size_t(i)])
            m_buttons[size_t(i)]->setToolTip(context.Text(hints[i]));
}

void CurveView::SetTestLabels(const TestLabels &labels) {
    m_laAuftrag->setText(labels.laAuftrag);
    m_laKunde->setText(labels.laKunde);
    m_laKennzeichen->setText(labels.laKennzeichen);
    m_laTestDatum->setText(labels.laTestDatum);
}

void CurveView::buttonClicked(int index) {
    // One group: a button pressed down raises the others; pressed again it goes up itself.
    if (m_buttons[size_t(index)]->isChecked())
        for (int i = 0; i < 4; ++i)
            if (i != index)
                m_buttons[size_t(i)]->setChecked(false);
    switch (index) {
    case 0:
        ShowCurvesBothAxles();
        break;
    case 1:
        ShowCurvesParking();
        break;
    case 2:
        ShowCurvesFront();
        break;
    case 3:
        ShowCurvesRear();
        break;
    }
}

const CurveView::ViewContent &CurveView::View(int index) {
    // Built on the first call and shared by every instance; index must be a ViewIndex, as it is
    // not checked. The front and rear views scale the force axis by both axles, as the both-axles
    // view does, and the parking view by its own section. Only the front and rear views have a
    // pedal; pedalChannel -1 is never read because pedalSection is empty there.
    static const ViewContent views[4] = {
        {true,
         true,
         txtCurveRearLeft,
         txtCurveRearRight,
         {BrakeSection::Front, BrakeSection::Rear},
         {FrontLeft, FrontRight, RearLeft, RearRight},
         std::nullopt,
         -1},
        {false,
         true,
         txtCurveParkingLeft,
         txtCurveParkingRight,
         {BrakeSection::Parking},
         {ParkingLeft, ParkingRight},
         std::nullopt,
         -1},
        {true,
         false,
         txtCurveRearLeft,
         txtCurveRearRight,
         {BrakeSection::Front, BrakeSection::Rear},
         {FrontLeft, FrontRight},
         BrakeSection::Front,
         CurveChannel::FrontPedal},
        {false,
         true,
         txtCurveRearLeft,
         txtCurveRearRight,
         {BrakeSection::Front, BrakeSection::Rear},
         {RearLeft, RearRight},
         BrakeSection::Rear,
         CurveChannel::RearPedal},
    };
    return views[index];
}

void CurveView::ShowCurveTab() {
    // The whole sequence runs in a single RunHandler call, so ShowCurvesNow is called directly
    // rather than through ShowCurves.
    RunHandler(this, [this] {
        m_hooks.decodeAgain();
        m_state.TestSelected = true;
        if (!m_state.AutoPrinted)
            m_hooks.renderNumericPreview();
        // Only the both-axles button is set down, whatever view was shown before.
        for (int i = 0; i < 4; ++i)
            m_buttons[size_t(i)]->setChecked(i == ViewBothAxles);
        ShowCurvesNow(ViewBothAxles);
    });
}

void CurveView::ShowCurvesBothAxles() {
    ShowCurves(ViewBothAxles);
}

void CurveView::ShowCurvesParking() {
    ShowCurves(ViewParking);
}

void CurveView::ShowCurvesFront() {
    ShowCurves(ViewFront);
}

void CurveView::ShowCurvesRear() {
    ShowCurves(ViewRear);
}

void CurveView::ShowCurves(int index) {
    RunHandler(this, [this, index] { ShowCurvesNow(index); });
}

void CurveView::ShowCurvesNow(int index) {
    const ViewContent &view = View(index);
    // Recorded before drawing, so a later resize draws this view again even when drawChart stopped
    // early.
    m_shownView = index;
    m_hooks.decodeAgain();
    m_state.TestSelected = true;
    setLegend(view);
    drawChart(view);
}

void CurveView::setLegend(const ViewContent &view) {
    const auto show = [this](Legend entry, bool shown) {
        m_squares[entry]->setVisible(shown);
        m_texts[entry]->setVisible(shown);
    };
    // The pedal entry starts hidden; drawChart shows it only when it draws a pedal axis.
    show(LegendPedal, false);
    show(LegendFrontLeft, view.frontShown);
    show(LegendFrontRight, view.frontShown);
    show(LegendRearLeft, view.rearShown);
    show(LegendRearRight, view.rearShown);
    m_texts[LegendRearLeft]->setText(m_state.Text(view.rearLeft));
    m_texts[LegendRearRight]->setText(m_state.Text(view.rearRight));
}

void CurveView::drawChart(const ViewContent &view) {
    // The box is cleared and drawn anew; a repaint shows the picture drawn here.
    m_chart = ScreenPicture(*m_pbLGrafik, m_pbLGrafik->size());
    m_pbLGrafik->update();
    QPainter painter(&m_chart);
    PainterCanvas canvas(painter);
    ReportPage page;
    page.BeginPage(true, 0, canvas, ScreenPage, m_state.ProgramFolder);
    page.SetFont(10, false);

    // Margins and edges are set anew on each draw; PedalTickOffset keeps its last value until a
    // view with a pedal sets it.
    m_frame.MarginLeft = ChartMarginLeft;
    m_frame.MarginTop = ChartMargin;
    m_frame.MarginBottom = ChartMargin;
    m_frame.MarginRight = ChartMargin;
    m_frame.PedalLabelOffset = ChartMargin;
    m_frame.FrameLeft = 0;
    m_frame.FrameTop = 0;
    m_frame.FrameRight = m_pbLGrafik->width() - ChartRightInset;
    m_frame.FrameBottom = m_pbLGrafik->height() - ChartBottomInset;

    const CurveSet &curves = m_state.curves;
    int largest = 0;
    // The force axis takes the largest left or right maximum over the view's scale sections: front
    // 400 and 420 with rear 300 and 310 give 420.
    for (BrakeSection section : view.scaleSections)
        largest =
            std::max({largest, curves.maxima(section).MaxLeft, curves.maxima(section).MaxRight});
    // A view was chosen: the curves are drawn smoothed.
    CurveChart chart(page, m_frame, {curves, true});
    chart.DrawChartAxes();
    chart.DrawForceAxis(largest);
    for (const WheelCurve &curve : view.curves) {
        // curveMax is an int, so the 0.01 test stops the view at any maximum of 0 or below.
        const int curveMax = m_evaluated.CurveMaxima.at(size_t(curve.channel));
        // A channel without samples ends the view: neither later curves nor the pedal are drawn.
        if (curveMax < NoCurveBelow)
            return;
        const SectionMax &section = curves.maxima(curve.section);
        // Each curve is scaled by the maximum of its own side in its section, set against the
        // channel's own maximum.
        chart.DrawCurve(curve.channel, curve.colour,
                        CurveFactor(curve.left ? section.MaxLeft : section.MaxRight, curveMax));
    }
    if (!view.pedalSection)
        return;
    const SectionMax &pedal = curves.maxima(*view.pedalSection);
    // A section with no pedal maximum gets neither a pedal axis nor a pedal legend entry.
    if (pedal.MaxPedal <= 0)
        return;
    m_squares[LegendPedal]->setVisible(true);
    m_texts[LegendPedal]->setVisible(true);
    m_frame.PedalTickOffset = ScreenPedalTickOffset;
    // The pedal axis is drawn for the vehicle type in the settings.
    chart.DrawPedalAxis(m_state.settings.VehicleType);
    const int pedalMax = m_evaluated.CurveMaxima.at(size_t(view.pedalChannel));
    // The pedal axis and legend entry stay even when the pedal channel has no curve.
    if (pedalMax >= NoCurveBelow)
        chart.DrawPedalCurve(view.pedalChannel, Colours::Yellow,
                             CurveFactor(pedal.MaxPedal * PedalGravity, pedalMax));
}
