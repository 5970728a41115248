#include "errorbox.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

ErrorBoxHook &Hook() {
    static ErrorBoxHook hook;
    return hook;
}

} // namespace

void SetErrorBoxHook(ErrorBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowErrorBox(QWidget *parent, const QString &text) {
    if (Hook()) {
        Hook()(parent, text);
        return;
    }
    QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
}

void RunHandler(QWidget *parent, const std::function<void()> &handler) {
    if (const std::optional<QString> text = CaughtError(handler))
        ShowErrorBox(parent, *text);
}

std::function<void(const QString &)> ErrorBoxFor(QWidget *parent) {
    QPointer<QWidget> guarded(parent);
    return [guarded](const QString &text) { ShowErrorBox(guarded.data(), text); };
}
