#include "numericview.h"

#include "app/appstate.h"
#include "canvas/paintercanvas.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// Layout of the tab, pixels.
const QRect PreviewBoxGeometry(8, 48, 737, 385);
const QRect ScrollBarGeometry(752, 8, 16, 425);

} // namespace

NumericView::NumericView(AppState &state, const EvaluatedTest &evaluated, PrinterPage printerPage,
                         QWidget *parent)
    : QWidget(parent), m_state(state), m_evaluated(evaluated),
      m_printerPage(std::move(printerPage)), m_renderer(state, state, evaluated) {
    m_pbVorschau = new PaintBox(this);
    m_pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
    m_pbVorschau->setGeometry(PreviewBoxGeometry);
    m_pbVorschau->setPaintHandler([this](QPainter &painter) { PaintNumericPreview(painter); });
    m_sbVorschau = new QScrollBar(Qt::Vertical, this);
    m_sbVorschau->setObjectName(QStringLiteral("sbVorschau"));
    m_sbVorschau->setGeometry(ScrollBarGeometry);
    m_sbVorschau->setSingleStep(1);
    m_sbVorschau->setPageStep(PreviewBoxGeometry.height() / ScrollStep);
    connect(m_sbVorschau, &QScrollBar::valueChanged, m_pbVorschau,
            [this] { m_pbVorschau->update(); });
    setMinimumSize(ScrollBarGeometry.right() + 9, ScrollBarGeometry.bottom() + 3);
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
    // The scroll bar reaches the foot of the page of this printer.
    const int pageHeight = ReportPage::PreviewPageSize(printer).height();
    const int steps = (pageHeight - m_pbVorschau->height() + ScrollStep - 1) / ScrollStep;
    m_sbVorschau->setMaximum(std::max(0, steps));
    QPainter painter(&m_picture);
    PainterCanvas canvas(painter);
    m_renderer.Curves = CurveSelection::BothAxles;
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
