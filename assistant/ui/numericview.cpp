/*
 * The numeric tab draws its report into an off-screen picture, and the paint box copies that
 * picture on each paint. The box and the scroll bar start from fixed rectangles of the layout's
 * size, which grow with the window on each resize. The drawing scale is the box width over
 * PageWidth, times 1.25 to the power of the zoom step. Each zoom change recomputes the scroll
 * range and value so the page row under the anchor stays in place. The box's wheel events are
 * intercepted: a plain wheel scrolls and Ctrl+wheel zooms. ShowNumericTab sets TestSelected, and
 * the next paint clears it.
 */
#include "numericview.h"

#include "app/appstate.h"
#include "canvas/paintercanvas.h"
#include "errorbox.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <cmath>

namespace {

// Layout of the tab in a window of the layout's size, pixels: the box grows to the right and
// down with the window, the scroll bar stays at the box's right edge, as high as the tab.
const QRect PreviewBoxGeometry(8, 48, NumericView::PageWidth, 385);
const QRect ScrollBarGeometry(752, 8, 16, 425);

// One notch of a mouse wheel, eighths of a degree.
constexpr int WheelNotch = 120;

} // namespace

NumericView::NumericView(AppState &state, const EvaluatedTest &evaluated, PrinterPage printerPage,
                         QWidget *parent)
    : QWidget(parent), m_state(state), m_evaluated(evaluated),
      m_printerPage(std::move(printerPage)), m_renderer(state, state, evaluated) {
    m_pbVorschau = new PaintBox(this);
    m_pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
    m_pbVorschau->setGeometry(PreviewBoxGeometry);
    m_pbVorschau->setPaintHandler([this](QPainter &painter) { PaintNumericPreview(painter); });
    m_pbVorschau->installEventFilter(this);
    m_sbVorschau = new QScrollBar(Qt::Vertical, this);
    m_sbVorschau->setObjectName(QStringLiteral("sbVorschau"));
    m_sbVorschau->setGeometry(ScrollBarGeometry);
    m_sbVorschau->setSingleStep(1);
    // A page step is one box height in scroll steps: 385 / 20 = 19.
    m_sbVorschau->setPageStep(PreviewBoxGeometry.height() / ScrollStep);
    connect(m_sbVorschau, &QScrollBar::valueChanged, m_pbVorschau,
            [this] { m_pbVorschau->update(); });
    // QRect's right and bottom are inclusive: 752+16-1 = 767 and 8+425-1 = 432, so the minimum is
    // 776 by 435.
    setMinimumSize(ScrollBarGeometry.right() + 9, ScrollBarGeometry.bottom() + 3);

    // The zoom keys while the tab is shown; they keep the row in the box's middle in place.
    const auto key = [this](const QKeySequence &keys, const char *name,
                            std::function<void()> action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QLatin1String(name));
        connect(shortcut, &QShortcut::activated, this,
                [this, action = std::move(action)] { RunHandler(this, action); });
    };
    // The middle is measured when the key is pressed, so it follows the box's current height.
    const auto middle = [this] { return m_pbVorschau->height() / 2; };
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), "scVorschauGroesser",
        [this, middle] { ZoomBy(1, middle()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), "scVorschauGroesser2",
        [this, middle] { ZoomBy(1, middle()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), "scVorschauKleiner",
        [this, middle] { ZoomBy(-1, middle()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), "scVorschauBreite", [this] { ZoomToWidth(); });
}

void NumericView::resizeEvent(QResizeEvent *) {
    placeControls();
}

void NumericView::placeControls() {
    const QSize growth = WindowGrowth(*this);
    m_pbVorschau->setGeometry(PreviewBoxGeometry.adjusted(0, 0, growth.width(), growth.height()));
    m_sbVorschau->setGeometry(
        ScrollBarGeometry.translated(growth.width(), 0).adjusted(0, 0, 0, growth.height()));
    // The page step follows the new box height.
    m_sbVorschau->setPageStep(m_pbVorschau->height() / ScrollStep);
}

double NumericView::previewZoom() const {
    const double width = double(m_pbVorschau->width()) / PageWidth;
    // With the box at 737 pixels the width scale is 1.0; step 2 gives 1.5625. Step 0 returns the
    // width scale unmultiplied.
    return m_zoomStep == 0 ? width : width * std::pow(ZoomStep, m_zoomStep);
}

void NumericView::ZoomBy(int steps, int anchorY) {
    // The clamp bounds the step: at 5, zooming in by 3 stops at 6.
    setZoomStep(std::clamp(m_zoomStep + steps, MinZoomStep, MaxZoomStep), anchorY);
}

void NumericView::ZoomToWidth() {
    setZoomStep(0, m_pbVorschau->height() / 2);
}

void NumericView::setZoomStep(int step, int anchorY) {
    if (step == m_zoomStep)
        return;
    const double before = previewZoom();
    // The anchor's page row is measured in unzoomed page units. At scroll value 10 and anchorY 100
    // with zoom 1.0, it is (200 + 100) / 1.0 = 300. At zoom 1.25 the new value is (375 - 100) / 20
    // = 13.75, rounded to 14.
    const double pageY = (m_sbVorschau->value() * ScrollStep + anchorY) / before;
    m_zoomStep = step;
    const double after = previewZoom();
    // The range is set before the value, so the new value is not clamped to the old maximum.
    setScrollRange(m_printerPage());
    m_sbVorschau->setValue(int(std::lround((pageY * after - anchorY) / ScrollStep)));
    m_pbVorschau->update();
}

void NumericView::setScrollRange(const PrinterInfo &printer) {
    const int pageHeight =
        int(std::ceil(ReportPage::PreviewPageSize(printer).height() * previewZoom()));
    // This is a ceiling division: a 1000-pixel page in a 385-pixel box needs (615 + 19) / 20 = 31
    // steps. A page shorter than the box gives a negative count, which becomes 0.
    const int steps = (pageHeight - m_pbVorschau->height() + ScrollStep - 1) / ScrollStep;
    m_sbVorschau->setMaximum(std::max(0, steps));
}

bool NumericView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_pbVorschau || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        // The wheel over the page scrolls it as over its scroll bar.
        QCoreApplication::sendEvent(m_sbVorschau, event);
        return true;
    }
    // Ctrl+wheel zooms about the row under the mouse, a step a notch.
    m_wheelZoom += wheel->angleDelta().y();
    // The remainder carries over: deltas of 40 zoom one step every third event. Truncation toward
    // zero turns -130 into one step out and keeps -10.
    const int steps = m_wheelZoom / WheelNotch;
    m_wheelZoom -= steps * WheelNotch;
    if (steps != 0) {
        const int anchorY = int(wheel->position().y());
        RunHandler(this, [this, steps, anchorY] { ZoomBy(steps, anchorY); });
    }
    wheel->accept();
    return true;
}

void NumericView::ShowNumericTab() {
    m_state.TestSelected = true;
    RenderPreviewShowingErrors(m_sbVorschau->value() * ScrollStep);
    m_pbVorschau->update();
}

void NumericView::RenderPreview(int scrollOffset) {
    ++m_renders;
    m_picture = ScreenPicture(*m_pbVorschau, m_pbVorschau->size());
    const PrinterInfo printer = m_printerPage();
    setScrollRange(printer);
    QPainter painter(&m_picture);
    const double zoom = previewZoom();
    // At zoom 1.0 the renderer scrolls by itself. Otherwise the painter carries both the scroll
    // and the scale, and the renderer gets offset 0. The translation comes before the scaling, so
    // scrollOffset counts zoomed pixels. For example, at zoom 0.8 in a 737-pixel box the page is
    // 589.6 wide and is centred at 73.7.
    if (zoom != 1.0) {
        // The page drawn at the zoom through the painter, sharp at any scale; a page narrower
        // than the box stands in its middle.
        const double width = PageWidth * zoom;
        painter.translate(std::max(0.0, (m_pbVorschau->width() - width) / 2), -scrollOffset);
        painter.scale(zoom, zoom);
        scrollOffset = 0;
    }
    PainterCanvas canvas(painter);
    m_renderer.Curves = CurveSelection::BothAxles;
    // Curves are smoothed only on the paint after ShowNumericTab; later repaints, such as while
    // scrolling, draw them unsmoothed.
    m_renderer.SmoothCurves = m_state.TestSelected;
    m_renderer.RenderReport(true, scrollOffset, ReportKind::Numeric, canvas, printer);
}

void NumericView::RenderPreviewShowingErrors(int scrollOffset) {
    RunPaintStep(m_pbVorschau, m_lastError, [this, scrollOffset] { RenderPreview(scrollOffset); });
}

void NumericView::PaintNumericPreview(QPainter &painter) {
    RenderPreviewShowingErrors(m_sbVorschau->value() * ScrollStep);
    painter.drawImage(0, 0, m_picture);
    m_state.TestSelected = false;
}
