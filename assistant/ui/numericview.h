// The "Test Numerisch" tab: the numeric report of the current test as an on-screen preview in
// the paint box pbVorschau, scrolled by the scroll bar sbVorschau 20 pixels per step.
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

private:
    void PaintNumericPreview(QPainter &painter);

    AppState &m_state;
    const EvaluatedTest &m_evaluated;
    PrinterPage m_printerPage;
    ReportRenderer m_renderer;
    PaintBox *m_pbVorschau;
    QScrollBar *m_sbVorschau;
    QImage m_picture;
    int m_renders = 0;
    QString m_lastError;
};
