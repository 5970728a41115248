// The "Balken Grafik" tab: an inner page control whose tab row lies outside the visible area.
// Its first page shows the bars of the current test: white background shapes, the bar shapes,
// seven-segment figure fields, captions and the test header over the paint box pbbGrafik, whose
// paint event draws the scales. Its second page, never shown by the program, is a diagnostic page
// with the grid StringGrid1, a memo and "Button1", which writes the current test's print data to
// "check.txt". The third page is empty. The bar page scales uniformly with the window, fonts and
// scales with it.
#pragma once

#include "charts/screenbars.h"
#include "designgeometry.h"
#include "viewparts.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
struct AppState;
struct EvaluatedTest;
struct ReportContext;
struct TestLabels;

class BarView : public QWidget {
public:
    struct Hooks {
        // Draws the numeric preview (the bar tab does so first unless the test was printed at
        // once); shows its errors itself and does not throw.
        std::function<void()> renderNumericPreview;
        // The grid of the diagnostic page was clicked: the header lines are filled again.
        std::function<void()> refillHeaderLines;
        // "Button1" of the diagnostic page: the print data go to "check.txt".
        std::function<void()> writePrintData;
    };

    static constexpr int PageWidth = 787;
    static constexpr int PageHeight = 435;

    BarView(AppState &state, const EvaluatedTest &evaluated, Hooks hooks,
            QWidget *parent = nullptr);

    void SetTestLabels(const TestLabels &labels);
    void ApplyCaptions(const ReportContext &context);

    // The background shapes the bars and scales are laid out on, as designed: the page shows them
    // at pageScale.
    const ScreenBarShapes &shapes() const { return m_shapes; }
    double pageScale() const { return m_design.factor(); }
    PaintBox *pbbGrafik() const { return m_pbbGrafik; }
    ShapeBox *barShape(int group, ScreenBarSlot slot) const { return m_bars[group][slot]; }
    QLineEdit *figureField(int group, ScreenBarSlot slot) const { return m_figures[group][slot]; }
    QStackedWidget *pages() const { return m_pages; }
    QTableWidget *StringGrid1() const { return m_grid; }
    QPlainTextEdit *Memo1() const { return m_memo; }
    QPushButton *Button1() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildBarPage(QWidget *page);
    void buildDiagnosticPage(QWidget *page);
    void PaintBarTab(QPainter &painter);

    AppState &m_state;
    const EvaluatedTest &m_evaluated;
    Hooks m_hooks;
    ScreenBarShapes m_shapes; // of the design; the page shows them scaled by m_design
    DesignGeometry m_design;
    QStackedWidget *m_pages = nullptr;
    PaintBox *m_pbbGrafik = nullptr;
    std::array<std::array<ShapeBox *, 3>, BarGroupCount> m_bars{};
    std::array<std::array<QLineEdit *, 3>, BarGroupCount> m_figures{};
    std::array<QLabel *, 4> m_headerCaptions{}; // Label9, Label12, Label13, Label14
    std::array<QLabel *, 4> m_headerValues{}; // laBAuftrag, labKunde, labKennzeichen, labTestDatum
    std::array<QLabel *, BarGroupCount> m_groupCaptions{};                 // Label23 .. Label25
    std::array<std::array<QLabel *, 3>, BarGroupCount> m_columnCaptions{}; // Label26 .. Label34
    QTableWidget *m_grid = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_button = nullptr;
};
