// The printer the operator chose in "Druckereinrichtung", used by every print job.
#pragma once

#include "app/printservice.h"

#include <QPrinter>
#include <memory>

class QWidget;

class PrinterChoice : public ReportPrinter {
public:
    PrinterChoice();
    // A printer of the system that cannot be reached (no print service, no printer installed)
    // throws; a PDF file can always be written.
    QPaintDevice &StartJob(const QString &title) override;
    void AbortJob() override;
    // The printer is made anew with the operator's choices (printer, file, format, page, copies):
    // a printer whose job failed refuses every later change and job.
    void JobFailed() override;
    // The platform's printer set-up dialog; the choice holds for all later printing.
    void Setup(QWidget *parent);
    // Made at the first use: asking the system for its printers can take seconds, which start-up
    // need not wait for.
    QPrinter &printer();

private:
    std::unique_ptr<QPrinter> m_printer;
};
