// What kovactl writes besides its errors: notices on standard error, and texts from the lane made
// safe for a terminal and for line- and tab-separated output.
#pragma once

#include <QString>

// Writes "kovactl: <text>" as one line to standard error; the command goes on.
void PrintNotice(const QString &text);

// Loading a test from a read-only database left its vehicle row as it was; says so.
void NoticeVehicleRowSkipped(const QString &databaseFile, const QString &registration);

// The text with every control character written as an escape: "\r", "\n", "\t", other control
// characters as "\xHH" (ESC is "\x1b"), and the backslash itself as "\\", so that a printed line
// reads back unambiguously. The stored bytes are not touched; this is for output only.
QString EscapeControls(const QString &text);
