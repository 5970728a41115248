#include "printerchoice.h"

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
    printer().setDocName(title);
    return printer();
}

void PrinterChoice::AbortJob() {
    printer().abort();
}

void PrinterChoice::Setup(QWidget *parent) {
    QPrintDialog dialog(&printer(), parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.exec();
}
