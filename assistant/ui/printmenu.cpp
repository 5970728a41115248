/*
 * Builds the print pop-up menu and runs its reports. Every item is an action whose slot goes
 * through RunHandler. The three print items set TestSelected, decode the test again through the
 * decodeAgain hook, then print with a title made from the registration. SaveAsPdf instead asks for
 * a file through the choosePdfFile hook, which defaults to a save dialog, and writes whichever
 * report the shownReport hook names. Items are created without text, and ApplyCaptions fills them
 * in from the context's language rows.
 */
#include "printmenu.h"

#include "app/appstate.h"
#include "app/printservice.h"
#include "app/reportservice.h"
#include "errorbox.h"
#include "reports/reportfile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <tuple>

namespace {

// CurveRows and CurveNames are indexed alike: entry i belongs to the curve item that prints
// selection i + 1.
constexpr LangRow CurveRows[4] = {txtPopupFrontRear, txtPopupParkingBrake, txtPopupFrontBrake,
                                  txtPopupRearBrake};
const char *const CurveNames[4] = {"VAHA1", "Feststellbremse1", "VABetriebsbremse1",
                                   "HABetriebsbremse1"};
// The resolution of the saved PDF, as kovactl writes it.
constexpr int PdfDpi = 300;

// QFileDialog returns an empty string when the dialog is cancelled, and SaveAsPdf takes that as a
// cancel.
QString AskForPdfFile(QWidget *parent, const QString &caption, const QString &suggested) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, QStringLiteral("PDF (*.pdf)"));
}

} // namespace

PrintMenu::PrintMenu(AppState &state, const EvaluatedTest &evaluated, ReportPrinter &printer,
                     Hooks hooks, QWidget *parent)
    : QMenu(parent), m_state(state), m_evaluated(evaluated), m_printer(printer),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("PopupMenu1"));
    m_numeric = addAction(QString(), this, [this] { PrintNumeric(); });
    m_numeric->setObjectName(QStringLiteral("Numerisch1"));
    m_curves = addMenu(QString());
    m_curves->setObjectName(QStringLiteral("Kurven1"));
    m_curves->menuAction()->setObjectName(QStringLiteral("Kurven1"));
    for (int i = 0; i < 4; ++i) {
        m_curveItems[size_t(i)] =
            m_curves->addAction(QString(), this, [this, i] { PrintCurves(i + 1); });
        m_curveItems[size_t(i)]->setObjectName(QLatin1String(CurveNames[i]));
    }
    m_bars = addAction(QString(), this, [this] { PrintBars(); });
    m_bars->setObjectName(QStringLiteral("Balken1"));
    m_savePdf = addAction(QString(), this, [this] { SaveAsPdf(); });
    m_savePdf->setObjectName(QStringLiteral("AlsPdfSpeichern1"));
    addSeparator();
    m_cancel = addAction(QString(), this, [this] { close(); });
    m_cancel->setObjectName(QStringLiteral("Abbrechen1"));
    // A chooser the caller already supplied is kept. The default dialog reads m_savePdf's text
    // when it opens, so its caption follows the latest ApplyCaptions.
    if (!m_hooks.choosePdfFile)
        m_hooks.choosePdfFile = [this](const QString &suggested) {
            return AskForPdfFile(parentWidget(), m_savePdf->text(), suggested);
        };
    // The German texts of the layout, until the captions are applied.
    ApplyCaptions(state);
}

void PrintMenu::ApplyCaptions(const ReportContext &context) {
    m_numeric->setText(context.Text(txtPopupNumeric));
    m_curves->setTitle(context.Text(txtPopupCurves));
    for (int i = 0; i < 4; ++i)
        m_curveItems[size_t(i)]->setText(context.Text(CurveRows[i]));
    m_bars->setText(context.Text(txtPopupBars));
    m_savePdf->setText(context.Text(txtPopupSavePdf));
    m_cancel->setText(context.Text(txtPopupCancel));
}

void PrintMenu::SetPdfFileChooser(std::function<QString(const QString &suggested)> choose) {
    m_hooks.choosePdfFile = std::move(choose);
}

// The cancel item is left out, so the menu can always be closed.
void PrintMenu::SetReportItemsEnabled(bool enabled) {
    m_numeric->setEnabled(enabled);
    m_curves->setEnabled(enabled);
    m_bars->setEnabled(enabled);
    m_savePdf->setEnabled(enabled);
}

void PrintMenu::print(ReportKind kind, CurveSelection curves, const QString &title) {
    PrintReportTitled(m_state, m_evaluated, kind, curves, title, m_printer);
}

void PrintMenu::PrintNumeric() {
    // The order matters: TestSelected is set and the test decoded again before print, so the
    // report is drawn from freshly evaluated data.
    RunHandler(parentWidget(), [this] {
        m_state.TestSelected = true;
        m_hooks.decodeAgain();
        print(ReportKind::Numeric, CurveSelection::BothAxles,
              PrintJobTitle(m_hooks.registration()));
    });
}

void PrintMenu::PrintCurves(int selection) {
    RunHandler(parentWidget(), [this, selection] {
        m_state.TestSelected = true;
        m_hooks.decodeAgain();
        // The curve report's chart is laid out afresh for every print, with the pedal ticks of
        // paper (30 pixels) whatever the screen's chart last used.
        const QString registration = m_hooks.registration();
        // The parking-brake report keeps the registration as its title, even an empty one.
        const QString title =
            selection == int(CurveSelection::Parking) ? registration : PrintJobTitle(registration);
        print(ReportKind::Curves, CurveSelection(selection), title);
        // This runs only when print returned normally; if print throws, the lambda stops before
        // redrawing the tab.
        m_hooks.showCurveTab();
    });
}

void PrintMenu::PrintBars() {
    RunHandler(parentWidget(), [this] {
        m_state.TestSelected = true;
        m_hooks.decodeAgain();
        print(ReportKind::Bars, CurveSelection::BothAxles, PrintJobTitle(m_hooks.registration()));
    });
}

void PrintMenu::SaveAsPdf() {
    RunHandler(parentWidget(), [this] {
        const QString title = PrintJobTitle(m_hooks.registration());
        const QString suggested =
            QDir(m_state.WorkDir).filePath(PdfFileName(m_hooks.registration()));
        QString path = m_hooks.choosePdfFile(suggested);
        // A cancelled dialog returns here, before TestSelected is set or the test decoded, so
        // cancelling changes no state.
        if (path.isEmpty())
            return;
        // The extension is added only when the name has none. "bericht" becomes "bericht.pdf",
        // while "a.PDF" and "x.txt" stay as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        // Saving is printing into a file: the test counts as selected, as with kovactl report.
        m_state.TestSelected = true;
        m_hooks.decodeAgain();
        ReportFileJob job;
        // The kind and the curve selection come from the view on screen, not from any menu item.
        std::tie(job.kind, job.curves) = m_hooks.shownReport();
        job.format = ReportFileFormat::Pdf;
        job.dpi = PdfDpi;
        job.path = path;
        job.title = title;
        // The protected list is fetched at save time, so it matches the database open now.
        job.protectedFiles = m_hooks.protectedFiles();
        WriteReport(m_state, m_evaluated, job);
    });
}
