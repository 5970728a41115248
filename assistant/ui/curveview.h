// The "Kurven Grafik" tab: the brake-force curves of the current test in the paint box pbLGrafik,
// chosen by four speed buttons, with a legend of coloured squares and the test header above. The
// chart grows with the window; its frame fills the box.
#pragma once

#include "charts/chartframe.h"
#include "charts/lGrafik.h"
#include "settings/sprachen.h"
#include "viewparts.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QToolButton;
struct AppState;
struct EvaluatedTest;
struct ReportContext;
struct TestLabels;

class CurveView : public QWidget {
public:
    struct Hooks {
        // Decodes the current test again from its stored texts and evaluates it.
        std::function<void()> decodeAgain;
        // Draws the numeric preview (the curve tab does so first unless the test was printed at
        // once); shows its errors itself and does not throw.
        std::function<void()> renderNumericPreview;
    };

    // The legend entries: front left, front right, rear left, rear right, pedal.
    enum Legend { LegendFrontLeft, LegendFrontRight, LegendRearLeft, LegendRearRight, LegendPedal };
    static constexpr int LegendCount = 5;

    CurveView(AppState &state, const EvaluatedTest &evaluated, Hooks hooks,
              QWidget *parent = nullptr);

    // The tab is shown: the test is decoded again and the view of both axles is drawn, its
    // speed button down.
    void ShowCurveTab();
    void ShowCurvesBothAxles();
    void ShowCurvesParking();
    void ShowCurvesFront();
    void ShowCurvesRear();

    // The header labels of the loaded test.
    void SetTestLabels(const TestLabels &labels);
    void ApplyCaptions(const ReportContext &context);

    PaintBox *pbLGrafik() const { return m_pbLGrafik; }
    QToolButton *spbuVAHA() const { return m_buttons[0]; }
    QToolButton *spbuFeststell() const { return m_buttons[1]; }
    QToolButton *spbuVA() const { return m_buttons[2]; }
    QToolButton *spbuHA() const { return m_buttons[3]; }
    ShapeBox *legendSquare(Legend entry) const { return m_squares[entry]; }
    QLabel *legendText(Legend entry) const { return m_texts[entry]; }
    // What pbLGrafik shows: the chart the last view drew, and that view's frame and scales.
    const QImage &chartPicture() const { return m_chart; }
    const ChartFrame &chartFrame() const { return m_frame; }
    // The curves of the view shown last (both axles before any view was shown).
    CurveSelection shownSelection() const { return CurveSelection(m_shownView + 1); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct ViewContent;
    void buildLegend();
    void buildHeader();
    void buildButtons();
    void buttonClicked(int index);
    enum ViewIndex { ViewBothAxles, ViewParking, ViewFront, ViewRear };
    static const ViewContent &View(int index);
    void ShowCurves(int index);
    void ShowCurvesNow(int index);
    void setLegend(const ViewContent &view);
    void drawChart(const ViewContent &view);

    AppState &m_state;
    const EvaluatedTest &m_evaluated;
    Hooks m_hooks;
    PaintBox *m_pbLGrafik;
    std::array<QToolButton *, 4> m_buttons{};
    std::array<ShapeBox *, LegendCount> m_squares{};
    std::array<QLabel *, LegendCount> m_texts{};
    QLabel *m_laAuftrag = nullptr, *m_laKunde = nullptr, *m_laKennzeichen = nullptr,
           *m_laTestDatum = nullptr;
    std::array<QLabel *, 4> m_headerCaptions{}; // Label1, Label19, Label3, Label4
    int m_shownView = 0;
    ChartFrame m_frame;
    QImage m_chart;
};
