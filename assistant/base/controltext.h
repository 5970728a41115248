// Texts from the lane shown to a person: control characters made visible, so that a received
// CR, TAB or ESC can neither break a line format nor reach the terminal as a command.
#pragma once

#include <QString>

// The text with every control character written as an escape: "\r", "\n", "\t", other control
// characters as "\xHH" (ESC is "\x1b"), and the backslash itself as "\\", so that the shown text
// reads back unambiguously. For output only: stored texts keep their bytes.
QString EscapeControls(const QString &text);
