/*
 * Runs an event handler and turns a thrown KovaError or standard exception into a critical box,
 * titled with the application name, with that error's text.
 */
#include "errorbox.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

void ShowErrorBox(QWidget *parent, const QString &text) {
    QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
}

void RunHandler(QWidget *parent, const std::function<void()> &handler) {
    QString text;
    try {
        handler();
        return;
    } catch (const KovaError &error) {
        text = error.text();
    } catch (const std::exception &error) {
        text = QString::fromLocal8Bit(error.what());
    }
    ShowErrorBox(parent, text);
}
