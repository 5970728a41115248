// The one place where the assistant shows an error: the standard error box with the error's own
// text, worded in the interface language. Every event handler runs through RunHandler, so an
// error stops that action and the program goes on.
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

// How the boxes word what is said: the main window sets its interface language while it lives;
// without one, English.
using BoxWording = std::function<QString(const Said &said)>;
void SetBoxWording(BoxWording wording);
// What is said, worded as the boxes word it.
QString BoxWorded(const Said &said);

void ShowErrorBox(QWidget *parent, const Said &said);
// Shows an error without waiting for anyone to close it, for what goes wrong while the program
// receives: receiving goes on while the box is open. One box at a time: texts that come while
// one is open follow when it is closed, each once (a text already waiting is not added again).
// Tests see these through the same hook.
void PostErrorBox(QWidget *parent, const Said &said);
// A notice (not an error) in a box of its own; tests see it through the same hook.
void ShowInfoBox(QWidget *parent, const Said &said);

// The choices when closing finds tests that the database has not taken.
enum class UnstoredChoice { Wait, SaveToFile };
// Asks the operator, with this question and these two captions. Tests install a hook that
// answers instead of opening a modal box.
using UnstoredQuestionHook = std::function<UnstoredChoice(const QString &question)>;
void SetUnstoredQuestionHook(UnstoredQuestionHook hook);
UnstoredChoice AskAboutUnstoredTests(QWidget *parent, const QString &question,
                                     const QString &waitCaption, const QString &saveCaption);

// Runs one event handler; an exception that escapes it is shown in the error box.
void RunHandler(QWidget *parent, const std::function<void()> &handler);
// For models whose edits a view stores: the error box of this parent.
std::function<void(const Said &)> ErrorBoxFor(QWidget *parent);
