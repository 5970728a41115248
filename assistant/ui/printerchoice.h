// The printer the operator chose in "Druckereinrichtung", used by every print job.
#pragma once

#include "app/printservice.h"

#include <QPrinter>

class QWidget;

class PrinterChoice : public ReportPrinter {
public:
    PrinterChoice();
    QPaintDevice &StartJob(const QString &title) override;
    // The platform's printer set-up dialog; the choice holds for all later printing.
    void Setup(QWidget *parent);
    QPrinter &printer() { return m_printer; }

private:
    QPrinter m_printer;
};
