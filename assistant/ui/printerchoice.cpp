#include "printerchoice.h"

#include "base/error.h"
#include "settings/reportcontext.h"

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
    if (chosen.outputFormat() == QPrinter::NativeFormat && !chosen.isValid()) {
        const QString name =
            chosen.printerName().isEmpty() ? QStringLiteral("-") : chosen.printerName();
        throw KovaError(m_context ? m_context->Text(txtNoPrinter).arg(name)
                                  : QStringLiteral("No printer can be reached (%1).").arg(name));
    }
    chosen.setDocName(title);
    return chosen;
}

void PrinterChoice::JobFailed() {
    if (!m_printer)
        return;
    const QPrinter &old = *m_printer;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(old.outputFormat());
    if (old.outputFormat() == QPrinter::NativeFormat)
        fresh->setPrinterName(old.printerName());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setDuplex(old.duplex());
    fresh->setColorMode(old.colorMode());
    m_printer = std::move(fresh);
}

void PrinterChoice::AbortJob() {
    printer().abort();
}

void PrinterChoice::Setup(QWidget *parent) {
    QPrintDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.exec();
}
