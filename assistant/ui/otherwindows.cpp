#include "otherwindows.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void Prepare(QDialog &window, const char *name, const QString &caption) {
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(caption);
    window.setModal(false);
    window.setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("—"), &window));
}

} // namespace

TfoFirma::TfoFirma(QWidget *parent) : QDialog(parent) {
    Prepare(*this, "foFirma", QStringLiteral("Firmen Anschrift"));
}

TfoLgrafik::TfoLgrafik(QWidget *parent) : QDialog(parent) {
    Prepare(*this, "foLgrafik", QStringLiteral("Kurven Grafik"));
}

TfoMitarbeiter::TfoMitarbeiter(QWidget *parent) : QDialog(parent) {
    Prepare(*this, "foMitarbeiter", QStringLiteral("Mitarbeiter Textzeile"));
}
