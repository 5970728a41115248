/*
 * Builds KovaError with its English wording as the runtime_error message, and recovers what was
 * said from any caught std::exception, either as a Said or worded in English.
 */
#include "base/error.h"

#include <exception>

KovaError::KovaError(const QString &text) : std::runtime_error(text.toStdString()), m_said(text) {}

KovaError::KovaError(Said said)
    : std::runtime_error(said.English().toStdString()), m_said(std::move(said)) {}

QString KovaError::text() const {
    return QString::fromStdString(what());
}

std::optional<QString> CaughtError(const std::function<void()> &work) {
    if (const std::optional<Said> said = CaughtSaid(work))
        return said->English();
    return std::nullopt;
}

std::optional<Said> CaughtSaid(const std::function<void()> &work) {
    try {
        work();
        return std::nullopt;
    } catch (const std::exception &error) {
        return SaidOf(error);
    }
}

Said SaidOf(const std::exception &error) {
    if (const auto *kova = dynamic_cast<const KovaError *>(&error))
        return kova->said();
    // Any other exception's message is taken as local 8-bit text and said plainly, so no row of
    // the table words it.
    return Said(QString::fromLocal8Bit(error.what()));
}
