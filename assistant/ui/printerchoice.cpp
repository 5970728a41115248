#include "printerchoice.h"

#include "base/error.h"
#include "errorbox.h"
#include "settings/say.h"

#include <QPrintDialog>

PrinterChoice::PrinterChoice() = default;

QPrinter &PrinterChoice::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *m_printer;
}

QPaintDevice &PrinterChoice::StartJob(const QString &title) {
    QPrinter &chosen = printer();
    // A system printer is asked whether it is there only once one is named: asking loads the
    // print system's client, which a PDF job never needs.
    if (chosen.outputFormat() == QPrinter::NativeFormat && !chosen.printerName().isEmpty() &&
        !chosen.isValid()) {
        const QString name =
            chosen.printerName().isEmpty() ? QStringLiteral("-") : chosen.printerName();
        throw KovaError(Say(txtNoPrinter, name));
    }
    chosen.setDocName(title);
    return chosen;
}

void PrinterChoice::JobFailed() {
    if (!m_printer)
        return;
    // The operator's choice of printer or file stays; the page is A4 as at the first use. (A
    // system printer's further settings are not asked for: asking a print system that failed
    // would only fail again.)
    const QPrinter::OutputFormat format = m_printer->outputFormat();
    const QString name = format == QPrinter::NativeFormat ? m_printer->printerName() : QString();
    const QString file = m_printer->outputFileName();
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(format);
    if (!name.isEmpty())
        fresh->setPrinterName(name);
    fresh->setOutputFileName(file);
    fresh->setPageSize(QPageSize(QPageSize::A4));
    m_printer = std::move(fresh);
}

void PrinterChoice::AbortJob() {
    printer().abort();
}

void PrinterChoice::Setup(QWidget *parent) {
    QPrintDialog dialog(&printer(), parent);
    dialog.setWindowTitle(BoxWorded(Say(txtMenuPrinterSetup)));
    dialog.exec();
}
