// The pop-up menu of the "Drucken" button: the numeric report, the four curve reports, the bar
// report, and "Abbrechen", which only closes the menu.
#pragma once

#include "reports/hprint.h"

#include <QMenu>
#include <functional>

class PrintMenu : public QMenu {
public:
    using PrintHandler = std::function<void(ReportKind kind, CurveSelection curves)>;

    PrintMenu(PrintHandler print, QWidget *parent = nullptr);

    // "Numerisch", "Kurven" and "Balken" are enabled only while a list offers a test.
    void SetReportItemsEnabled(bool enabled);

    QAction *Numerisch() const { return m_numeric; }
    QMenu *Kurven() const { return m_curves; }
    QAction *Balken() const { return m_bars; }
    QAction *Abbrechen() const { return m_cancel; }

private:
    QAction *m_numeric;
    QMenu *m_curves;
    QAction *m_bars;
    QAction *m_cancel;
};
