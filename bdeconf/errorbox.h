// The one place where KovaBdeConf shows an error: the standard error box with the error's own
// text. Event handlers run through RunHandler, so an error stops the handler and the program goes
// on.
#pragma once

#include <QString>
#include <functional>

class QWidget;

void ShowErrorBox(QWidget *parent, const QString &text);
void RunHandler(QWidget *parent, const std::function<void()> &handler);
