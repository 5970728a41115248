/*
 * This file builds the modeless curve preview window. It holds only a dash label, and closing it
 * never quits the application.
 */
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
    // The dash label is the window's only content.
    layout->addWidget(new QLabel(QStringLiteral("—"), &window));
}

} // namespace

TfoLgrafik::TfoLgrafik(QWidget *parent) : QDialog(parent) {
    Prepare(*this, "foLgrafik", QStringLiteral("Kurven Grafik"));
}
