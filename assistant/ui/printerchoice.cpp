#include "printerchoice.h"

#include <QPrintDialog>

PrinterChoice::PrinterChoice() : m_printer(QPrinter::HighResolution) {
    m_printer.setPageSize(QPageSize(QPageSize::A4));
}

QPaintDevice &PrinterChoice::StartJob(const QString &title) {
    m_printer.setDocName(title);
    return m_printer;
}

void PrinterChoice::Setup(QWidget *parent) {
    QPrintDialog dialog(&m_printer, parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.exec();
}
