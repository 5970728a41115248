// Texts from the lane shown to a person: control characters made visible, so that a received
// CR, TAB or ESC can neither break a line format nor reach the terminal as a command.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The text with every control character written as an escape: "\r", "\n", "\t", other control
// characters as "\xHH" (ESC is "\x1b"), and the backslash itself as "\\", so that the shown text
// reads back unambiguously. For output only: stored texts keep their bytes.
QString EscapeControls(const QString &text);

// Appends EscapeControls(text) to out as UTF-8, without a text in between: for long outputs
// written line after line.
void AppendEscapedUtf8(QByteArray &out, QStringView text);

// A text cell of a CSV file as a spreadsheet may open it safely: a text that begins with "=", "+",
// "-", "@", a tab or a carriage return gets a leading apostrophe, so that a spreadsheet shows it
// as text instead of running it as a formula (the advice of OWASP on CSV injection); any other
// text is returned as it is. For cells of text only: numbers keep their sign.
QString CsvSafeText(const QString &text);
