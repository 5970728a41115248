/*
 * Builds and draws the bar tab. A stacked widget holds three pages, and only the bar page is
 * shown. That page carries, at fixed design pixels, four header lines and three groups of slots
 * (left, difference, right), with a caption, a read-only figure field and unit, a white background
 * shape and a coloured bar for each slot. A paint box beneath them draws the scales; on each
 * paint, PaintBarTab also resizes the bars and fills the figures from ShowScreenBars. resizeEvent
 * scales the page uniformly through m_design, but the bars are left out of it and mapped by the
 * paint handler itself. The diagnostic page's grid and button call hooks.
 */
#include "barview.h"

#include "app/appstate.h"
#include "canvas/paintercanvas.h"
#include "decode/loadtest.h"
#include "errorbox.h"
#include "evaluation/evaluate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace {

// Layout of the bar page, pixels. The shapes of a group: the left force bar, a gap that holds the
// difference scale's labels, the difference bar, a small gap, the right force bar.
constexpr int GroupLefts[BarGroupCount] = {60, 320, 580};
constexpr int ShapeTop = 224;
constexpr int ShapeHeight = 201;
constexpr int ForceWidth = 57;
constexpr int DiffWidth = 20;
constexpr int DiffGap = 36;
constexpr int RightGap = 12;
constexpr int GroupCaptionY = 74;
constexpr int ColumnCaptionY = 102;
constexpr int ForceFigureY = 126;
constexpr int ForceFigureWidth = 88;
constexpr int DiffFigureY = 170;
constexpr int DiffFigureWidth = 60;
constexpr int FigureHeight = 34;
constexpr int FigurePixels = 24; // height of the seven-segment figures

// Colours the bars have until the first test is shown.
constexpr TColor InitialBarColours[BarGroupCount] = {12615935, 8421376 /* teal */, 16744576};
constexpr TColor FigureBackground = 16777143;

// Object names of the layout, by group (front, rear, parking) and slot (left, difference, right).
const char *const BarNames[BarGroupCount][3] = {{"shbValinks", "shVADiff", "shbVArechts"},
                                                {"shbHAlinks", "shHADiff", "shbHArechts"},
                                                {"shbFBlinks", "shFBDiff", "shbFBrechts"}};
const char *const BackgroundNames[BarGroupCount][3] = {
    {"shbVAlinksMax", "shbVADiffMax", "shbVArechtsMax"},
    {"shbHAlinksMax", "shbHADiffMax", "shbHArechtsMax"},
    {"shbFBlinksMax", "shbFBDiffMax", "shbFBrechtsMax"}};
const char *const FigureNames[BarGroupCount][3] = {{"edVAlinks", "edVAdiff", "edVARechts"},
                                                   {"edHAlinks", "edHAdiff", "edHARechts"},
                                                   {"edFBlinks", "edFBdiff", "edFBRechts"}};
const char *const GroupCaptionNames[BarGroupCount] = {"Label23", "Label24", "Label25"};
const char *const ColumnCaptionNames[BarGroupCount][3] = {{"Label26", "Label27", "Label28"},
                                                          {"Label29", "Label30", "Label31"},
                                                          {"Label32", "Label33", "Label34"}};
const LangRow GroupCaptionRows[BarGroupCount] = {txtBarFrontAxle, txtBarRearAxle,
                                                 txtBarParkingBrake};
const LangRow ColumnCaptionRows[BarGroupCount][3] = {
    {txtBarFrontLeft, txtBarFrontDiff, txtBarFrontRight},
    {txtBarRearLeft, txtBarRearDiff, txtBarRearRight},
    {txtBarParkingLeft, txtBarParkingDiff, txtBarParkingRight}};

ScreenBarShapes BarPageShapes() {
    // Value-initialised, so every field starts at zero before the loop fills it.
    ScreenBarShapes shapes{};
    for (int g = 0; g < BarGroupCount; ++g) {
        const int x = GroupLefts[g];
        const int diffX = x + ForceWidth + DiffGap;
        // For group 0: left slot at x 60, width 57; difference at 60+57+36 = 153, width 20; right
        // at 153+20+12 = 185, width 57, ending at 242.
        shapes[g][SlotLeft] = {x, ShapeTop, ForceWidth, ShapeHeight};
        shapes[g][SlotDiff] = {diffX, ShapeTop, DiffWidth, ShapeHeight};
        shapes[g][SlotRight] = {diffX + DiffWidth + RightGap, ShapeTop, ForceWidth, ShapeHeight};
    }
    return shapes;
}

QRect RectOf(const ScreenShape &shape) {
    return {shape.Left, shape.Top, shape.Width, shape.Height};
}

int CentreOf(const ScreenShape &shape) {
    // Integer halving: a width of 57 puts the centre at Left+28.
    return shape.Left + shape.Width / 2;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, const char *name = nullptr) {
    auto *label = new QLabel(text, parent);
    // Unit labels and scale feet stay unnamed.
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

BarView::BarView(AppState &state, const EvaluatedTest &evaluated, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_state(state), m_evaluated(evaluated), m_hooks(std::move(hooks)),
      m_shapes(BarPageShapes()) {
    // The inner page control: its tab row lies outside the visible area, so only the program
    // chooses the page, and it shows the bar page.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The page is built at its design size; resizeEvent moves and scales it later.
    m_pages->setGeometry(0, 0, PageWidth, PageHeight);
    auto *barPage = new QWidget;
    barPage->setObjectName(QStringLiteral("TabSheet5"));
    auto *diagnosticPage = new QWidget;
    diagnosticPage->setObjectName(QStringLiteral("TabSheet7"));
    auto *emptyPage = new QWidget;
    emptyPage->setObjectName(QStringLiteral("TabSheet8"));
    m_pages->addWidget(barPage);
    m_pages->addWidget(diagnosticPage);
    m_pages->addWidget(emptyPage);
    m_pages->setCurrentIndex(0);
    buildBarPage(barPage);
    buildDiagnosticPage(diagnosticPage);
    // Everything of the bar page scales with the window but the bars, which follow the test.
    std::vector<QWidget *> designed;
    // Only direct children of the bar page count, and any widget held in m_bars is left out.
    for (QWidget *child : barPage->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!std::any_of(m_bars.begin(), m_bars.end(), [child](const auto &group) {
                return std::find(group.begin(), group.end(), child) != group.end();
            }))
            designed.push_back(child);
    // The bars stay out of this set, so PaintBarTab alone decides their geometry.
    m_design.Keep(designed);
    setMinimumSize(PageWidth, PageHeight);
    // The labels are created empty; this gives them their texts in the current language.
    ApplyCaptions(state);
}

void BarView::buildBarPage(QWidget *page) {
    // The paint box lies beneath everything else of the page: its paint event draws the scales.
    m_pbbGrafik = new PaintBox(page);
    m_pbbGrafik->setObjectName(QStringLiteral("pbbGrafik"));
    m_pbbGrafik->setGeometry(0, 0, PageWidth, PageHeight);
    m_pbbGrafik->setPaintHandler([this](QPainter &painter) { PaintBarTab(painter); });

    const char *const captionNames[] = {"Label9", "Label12", "Label13", "Label14"};
    const char *const valueNames[] = {"laBAuftrag", "labKunde", "labKennzeichen", "labTestDatum"};
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 4; ++i) {
        // For i 0 and 1, x is 8; for 2 and 3, x is 400. Even i sit at y 8, odd i at y 34. So the
        // order sits at (8,8) and the registration at (400,8), with each value 112 px right of its
        // caption.
        const QPoint at(i < 2 ? 8 : 400, i % 2 == 0 ? 8 : 34);
        m_headerCaptions[size_t(i)] = MakeLabel(page, QString(), captionNames[i]);
        m_headerCaptions[size_t(i)]->setGeometry(at.x(), at.y(), 110, 22);
        m_headerValues[size_t(i)] = MakeLabel(page, QString(), valueNames[i]);
        m_headerValues[size_t(i)]->setGeometry(at.x() + 112, at.y(), 262, 22);
        m_headerValues[size_t(i)]->setFont(bold);
    }

    QFont figureFont(QStringLiteral("LiquidCrystal"));
    figureFont.setPixelSize(FigurePixels);
    const QColor figureBackground(ToRgb(FigureBackground));
    QFont groupFont = font();
    groupFont.setBold(true);
    for (int g = 0; g < BarGroupCount; ++g) {
        const auto &shapes = m_shapes[g];
        const int groupLeft = shapes[SlotLeft].Left;
        const int groupRight = shapes[SlotRight].Left + shapes[SlotRight].Width;
        m_groupCaptions[size_t(g)] = MakeLabel(page, QString(), GroupCaptionNames[g]);
        // The caption spans the group from the left bar's left edge to the right bar's right edge,
        // widened by 20 px on each side; for group 0 it starts at x 40 and is 222 wide.
        m_groupCaptions[size_t(g)]->setGeometry(groupLeft - 20, GroupCaptionY,
                                                groupRight - groupLeft + 40, 22);
        m_groupCaptions[size_t(g)]->setAlignment(Qt::AlignCenter);
        m_groupCaptions[size_t(g)]->setFont(groupFont);
        for (int s = 0; s < 3; ++s) {
            const ScreenShape &shape = shapes[s];
            const bool diff = s == SlotDiff;
            QLabel *column = MakeLabel(page, QString(), ColumnCaptionNames[g][s]);
            // The caption is 72 wide and centred on its slot; for group 0's left slot the centre
            // is 88, so x is 52.
            column->setGeometry(CentreOf(shape) - 36, ColumnCaptionY, 72, 20);
            column->setAlignment(Qt::AlignCenter);
            m_columnCaptions[size_t(g)][size_t(s)] = column;

            // The figure field with its unit under it.
            const int width = diff ? DiffFigureWidth : ForceFigureWidth;
            // Force figures are 88 wide at y 126, difference figures 60 wide at y 170; both are 34
            // high.
            const int top = diff ? DiffFigureY : ForceFigureY;
            auto *figure = new QLineEdit(page);
            figure->setObjectName(QLatin1String(FigureNames[g][s]));
            figure->setReadOnly(true);
            figure->setFocusPolicy(Qt::NoFocus);
            figure->setFont(figureFont);
            figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            figure->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: %1; "
                                                 "border: 1px solid gray; padding: 0 2px; }")
                                      .arg(figureBackground.name()));
            // Centred on the slot: group 0's left figure starts at 88-44 = 44.
            figure->setGeometry(CentreOf(shape) - width / 2, top, width, FigureHeight);
            m_figures[size_t(g)][size_t(s)] = figure;
            // Force figures are in N, differences in percent.
            QLabel *unit = MakeLabel(page, diff ? QStringLiteral("%") : QStringLiteral("N"));
            unit->setGeometry(CentreOf(shape) - 10, top + FigureHeight + 1, 20, 16);
            unit->setAlignment(Qt::AlignCenter);

            // The white background shape, the bar in front of it, and "0 _" at the scale's foot.
            auto *background = new ShapeBox(Colours::White, page);
            background->setObjectName(QLatin1String(BackgroundNames[g][s]));
            background->setGeometry(RectOf(shape));
            auto *bar = new ShapeBox(diff ? Colours::Blue : InitialBarColours[g], page);
            bar->setObjectName(QLatin1String(BarNames[g][s]));
            // The bar starts at zero height at the slot's bottom; PaintBarTab gives it its real
            // size.
            bar->setGeometry(shape.Left, shape.bottom(), shape.Width, 0);
            m_bars[size_t(g)][size_t(s)] = bar;
            // The "0 _" mark sits 31 px left of the left and difference slots, beside their
            // bottoms; the right slot gets none.
            if (s != SlotRight) {
                QLabel *foot = MakeLabel(page, QStringLiteral("0 _"));
                foot->setGeometry(shape.Left - 31, shape.bottom() - 14, 30, 16);
                foot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
}

void BarView::resizeEvent(QResizeEvent *) {
    // The page at the largest uniform scale that fits the room the window gives beyond its
    // layout's size, in the middle of that room.
    const QSize growth = WindowGrowth(*this);
    // The room is the design size plus what the window has grown beyond its layout's size.
    const QSizeF room(PageWidth + growth.width(), PageHeight + growth.height());
    // Example: room 1.5 times wider and 1.2 times taller than the design gives factor 1.2, and the
    // spare width is split evenly on both sides.
    const double factor = std::min(room.width() / PageWidth, room.height() / PageHeight);
    const QSize page(int(std::lround(PageWidth * factor)), int(std::lround(PageHeight * factor)));
    m_pages->setGeometry(
        QRect(QPoint(int(room.width() - page.width()) / 2, int(room.height() - page.height()) / 2),
              page));
    // Children are rescaled only when the factor changes; otherwise the page is only moved.
    if (factor != m_design.factor()) {
        m_design.Apply(factor, QPoint());
        // The repaint draws the scales and maps the bars at the new factor.
        m_pbbGrafik->update();
    }
}

void BarView::buildDiagnosticPage(QWidget *page) {
    // 50 rows and 10 columns.
    m_grid = new QTableWidget(50, 10, page);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setGeometry(8, 8, 500, 380);
    m_memo = new QPlainTextEdit(page);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setGeometry(520, 8, 259, 380);
    m_button = new QPushButton(QStringLiteral("Button1"), page);
    m_button->setObjectName(QStringLiteral("Button1"));
    m_button->setGeometry(8, 396, 90, 28);
    // Both hooks run inside RunHandler, so their errors are reported there.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this] { RunHandler(this, [this] { m_hooks.refillHeaderLines(); }); });
    connect(m_button, &QPushButton::clicked, this,
            [this] { RunHandler(this, [this] { m_hooks.writePrintData(); }); });
}

void BarView::ApplyCaptions(const ReportContext &context) {
    // The order matches the header labels: order, customer, registration, test date.
    const LangRow header[] = {txtBarOrder, txtBarCustomer, txtBarRegNo, txtBarTestDate};
    for (int i = 0; i < 4; ++i)
        m_headerCaptions[size_t(i)]->setText(context.Text(header[i]));
    for (int g = 0; g < BarGroupCount; ++g) {
        m_groupCaptions[size_t(g)]->setText(context.Text(GroupCaptionRows[g]));
        for (int s = 0; s < 3; ++s)
            m_columnCaptions[size_t(g)][size_t(s)]->setText(context.Text(ColumnCaptionRows[g][s]));
    }
}

void BarView::SetTestLabels(const TestLabels &labels) {
    // The indices follow the same order as the header labels built in buildBarPage.
    m_headerValues[0]->setText(labels.laAuftrag);
    m_headerValues[1]->setText(labels.laKunde);
    m_headerValues[2]->setText(labels.laKennzeichen);
    m_headerValues[3]->setText(labels.laTestDatum);
}

void BarView::PaintBarTab(QPainter &painter) {
    // The numeric preview first, unless the test was printed at once. It shows its own errors:
    // a preview that fails does not keep the bars from being shown.
    if (!m_state.AutoPrinted)
        m_hooks.renderNumericPreview();
    // The scales are drawn at the page's scale, the bars laid on it from the design's shapes.
    const double factor = m_design.factor();
    // The scales are computed in design pixels; scaling the painter puts them on the scaled page.
    // At factor 1.5, design x 60 lands at 90.
    if (factor != 1.0)
        painter.scale(factor, factor);
    PainterCanvas canvas(painter);
    // Only the axes are painted; the bars are separate widgets above the paint box.
    DrawScreenBarAxes(canvas, ScreenBarAxes(m_evaluated, m_shapes));
    // For each slot: the bar's top and height in design pixels, its colour and its figure text.
    const ScreenBars bars = ShowScreenBars(m_state, m_evaluated, m_shapes);
    for (int g = 0; g < BarGroupCount; ++g)
        for (int s = 0; s < 3; ++s) {
            const ScreenBar &bar = bars[size_t(g)][size_t(s)];
            ShapeBox *shape = m_bars[size_t(g)][size_t(s)];
            const QRect geometry =
                m_design.Map(QRect(m_shapes[g][s].Left, bar.top, m_shapes[g][s].Width, bar.height));
            // Geometry and text are set only when they change, so repeated paints leave unchanged
            // widgets alone.
            if (shape->geometry() != geometry)
                shape->setGeometry(geometry);
            // The colour is set on every paint, whether it changed or not.
            shape->setBrush(bar.colour);
            QLineEdit *figure = m_figures[size_t(g)][size_t(s)];
            if (figure->text() != bar.figure)
                figure->setText(bar.figure);
        }
}
