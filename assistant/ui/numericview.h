// The "Test Numerisch" tab: the numeric report of the current test as an on-screen preview in
// the paint box pbVorschau, scrolled by the scroll bar sbVorschau 20 pixels per step. The box grows
// with the window, and the page is drawn scaled to its width; the operator zooms on top of that
// with Ctrl+wheel, Ctrl+plus and Ctrl+minus, and Ctrl+0 goes back to the width.
#pragma once

#include "reports/hprint.h"
#include "viewparts.h"

#include <QWidget>
#include <functional>

class QScrollBar;
struct AppState;
struct EvaluatedTest;

class NumericView : public QWidget {
public:
    // The page of the printer chosen in "Druckereinrichtung": the preview shows its page.
    using PrinterPage = std::function<PrinterInfo()>;

    static constexpr int ScrollStep = 20; // pixels per step of sbVorschau
    // The width of the page the box shows in a window of the layout's size: the page is drawn at
    // the box's width divided by this.
    static constexpr int PageWidth = 737;
    // The operator's zoom: steps of ZoomStep between MinZoomStep and MaxZoomStep (0.51 to 3.8
    // times the width's scale).
    static constexpr double ZoomStep = 1.25;
    static constexpr int MinZoomStep = -3;
    static constexpr int MaxZoomStep = 6;

    NumericView(AppState &state, const EvaluatedTest &evaluated, PrinterPage printerPage,
                QWidget *parent = nullptr);

    // The tab is shown: a test is selected, and the preview is drawn anew.
    void ShowNumericTab();
    // Draws the numeric report as preview, scrolled by scrollOffset pixels, into the picture that
    // pbVorschau shows. Used by the paint event, and by the curve and bar tabs, which draw the
    // preview first unless the test was printed at once. Throws what the report throws.
    void RenderPreview(int scrollOffset);
    // RenderPreview for the views: an error is shown once the event is over, and the same error
    // again only after a preview was drawn whole (a missing picture brings one box, not one at
    // every repaint and tab change).
    void RenderPreviewShowingErrors(int scrollOffset);

    PaintBox *pbVorschau() const { return m_pbVorschau; }
    QScrollBar *sbVorschau() const { return m_sbVorschau; }
    // What pbVorschau shows, and how many times the preview was drawn.
    const QImage &previewPicture() const { return m_picture; }
    int previewRenders() const { return m_renders; }

    // The scale the page is drawn at: the box's width over PageWidth, times the operator's zoom.
    double previewZoom() const;
    int zoomStep() const { return m_zoomStep; }
    // Zooms by steps (negative: out), keeping the page's row at anchorY (box pixels) where it is;
    // ZoomToWidth goes back to the box's width.
    void ZoomBy(int steps, int anchorY);
    void ZoomToWidth();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaintNumericPreview(QPainter &painter);
    void placeControls();
    void setZoomStep(int step, int anchorY);
    // The scroll bar reaches the foot of the page of this printer at the zoom.
    void setScrollRange(const PrinterInfo &printer);

    AppState &m_state;
    const EvaluatedTest &m_evaluated;
    PrinterPage m_printerPage;
    ReportRenderer m_renderer;
    PaintBox *m_pbVorschau;
    QScrollBar *m_sbVorschau;
    QImage m_picture;
    int m_renders = 0;
    int m_zoomStep = 0;
    int m_wheelZoom = 0; // wheel movement under one zoom step, eighths of a degree
    QString m_lastError;
};
