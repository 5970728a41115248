#include "printmenu.h"

PrintMenu::PrintMenu(PrintHandler print, QWidget *parent) : QMenu(parent) {
    m_numeric = addAction(QStringLiteral("Numerisch"), this,
                          [print] { print(ReportKind::Numeric, CurveSelection::BothAxles); });
    m_curves = addMenu(QStringLiteral("Kurven"));
    const std::pair<const char *, CurveSelection> curves[] = {
        {"VA + HA", CurveSelection::BothAxles},
        {"Feststellbremse", CurveSelection::Parking},
        {"VA Betriebsbremse", CurveSelection::Front},
        {"HA Betriebsbremse", CurveSelection::Rear},
    };
    for (const auto &[caption, selection] : curves) {
        const CurveSelection s = selection;
        m_curves->addAction(QString::fromLatin1(caption), this,
                            [print, s] { print(ReportKind::Curves, s); });
    }
    m_bars = addAction(QStringLiteral("Balken"), this,
                       [print] { print(ReportKind::Bars, CurveSelection::BothAxles); });
    addSeparator();
    m_cancel = addAction(QStringLiteral("Abbrechen"), this, [this] { close(); });
}

void PrintMenu::SetReportItemsEnabled(bool enabled) {
    m_numeric->setEnabled(enabled);
    m_curves->setEnabled(enabled);
    m_bars->setEnabled(enabled);
}
