// The one place where the assistant shows an error: the standard error box with the error's own
// text. Every event handler runs through RunHandler, so an error stops that action and the
// program goes on.
#pragma once

#include "base/error.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Shows an error. The default shows QMessageBox::critical; tests install a hook that records the
// text instead of opening a modal box.
using ErrorBoxHook = std::function<void(QWidget *parent, const QString &text)>;
void SetErrorBoxHook(ErrorBoxHook hook);

void ShowErrorBox(QWidget *parent, const QString &text);
// Runs one event handler; an exception that escapes it is shown in the error box.
void RunHandler(QWidget *parent, const std::function<void()> &handler);
// For models whose edits a view stores: the error box of this parent.
std::function<void(const QString &)> ErrorBoxFor(QWidget *parent);
