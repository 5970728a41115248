// Failures of the library: an exception that carries the error's own text, shown to the user as it
// is.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// Every failure that must reach the user (engine, file, conversion, printer) is thrown as a
// KovaError. The text is the error's own wording; callers at the edge (the central error box of
// the assistant, kovactl's "kovactl: <text>" line) show it unchanged.
class KovaError : public std::runtime_error {
public:
    explicit KovaError(const QString &text);
    QString text() const;
};

// Runs work; the text of an exception that escapes it, nothing when none does.
std::optional<QString> CaughtError(const std::function<void()> &work);
