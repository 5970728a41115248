// Failures of the library: an exception that carries what the program says about the error, shown
// to the user as it is.
#pragma once

#include "base/said.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// Every failure that must reach the user (engine, file, conversion, printer) is thrown as a
// KovaError. It carries what is said: the error's own wording, or a row of the language table
// with its texts, worded at the edge (the central error box of the assistant in the interface
// language, kovactl's "kovactl: <text>" line in English unless asked for another).
class KovaError : public std::runtime_error {
public:
    explicit KovaError(const QString &text);
    explicit KovaError(Said said);
    // In English.
    QString text() const;
    const Said &said() const { return m_said; }

private:
    Said m_said;
};

// Runs work; the text of an exception that escapes it (in English), nothing when none does.
std::optional<QString> CaughtError(const std::function<void()> &work);
// Runs work; what an exception that escapes it says, nothing when none does.
std::optional<Said> CaughtSaid(const std::function<void()> &work);
// What an exception says: a KovaError its own Said, any other its text.
Said SaidOf(const std::exception &error);
