// The pop-up menu of the "Drucken" button: the numeric report, the four curve reports, the bar
// report, "Als PDF speichern…" and "Abbrechen", which only closes the menu. Every print decodes
// the current test again and goes to the printer chosen in "Druckereinrichtung".
#pragma once

#include "reports/hprint.h"

#include <QMenu>
#include <functional>
#include <utility>

class ReportPrinter;
struct AppState;
struct EvaluatedTest;
struct ReportContext;

class PrintMenu : public QMenu {
public:
    struct Hooks {
        // Decodes the current test again from its stored texts and evaluates it.
        std::function<void()> decodeAgain;
        // The registration number of the current test as stored.
        std::function<QString()> registration;
        // Draws the curve tab anew (after a curve print).
        std::function<void()> showCurveTab;
        // The report of the view on screen, which "Als PDF speichern…" writes.
        std::function<std::pair<ReportKind, CurveSelection>()> shownReport;
        // Files a PDF must never replace: the database in use and its journal.
        std::function<QStringList()> protectedFiles;
        // Asks for the PDF file, suggesting a path; an empty answer cancels.
        std::function<QString(const QString &suggested)> choosePdfFile;
    };

    PrintMenu(AppState &state, const EvaluatedTest &evaluated, ReportPrinter &printer, Hooks hooks,
              QWidget *parent = nullptr);

    void PrintNumeric();
    // selection 1 both axles, 2 parking brake, 3 front axle, 4 rear axle.
    void PrintCurves(int selection);
    void PrintBars();
    // Writes the page the printer would get for the report of the view shown to a PDF file.
    void SaveAsPdf();

    // The report items are enabled only while a list offers a test.
    void SetReportItemsEnabled(bool enabled);
    void ApplyCaptions(const ReportContext &context);
    // The file dialog of "Als PDF speichern…": tests answer it without a modal window.
    void SetPdfFileChooser(std::function<QString(const QString &suggested)> choose);

    QAction *Numerisch() const { return m_numeric; }
    QMenu *Kurven() const { return m_curves; }
    QAction *CurveItem(int selection) const { return m_curveItems[size_t(selection - 1)]; }
    QAction *Balken() const { return m_bars; }
    QAction *AlsPdfSpeichern() const { return m_savePdf; }
    QAction *Abbrechen() const { return m_cancel; }

private:
    void print(ReportKind kind, CurveSelection curves, const QString &title);

    AppState &m_state;
    const EvaluatedTest &m_evaluated;
    ReportPrinter &m_printer;
    Hooks m_hooks;
    QAction *m_numeric;
    QMenu *m_curves;
    std::array<QAction *, 4> m_curveItems{};
    QAction *m_bars;
    QAction *m_savePdf;
    QAction *m_cancel;
};
