#include "base/error.h"

#include <exception>

KovaError::KovaError(const QString &text) : std::runtime_error(text.toStdString()) {}

QString KovaError::text() const {
    return QString::fromStdString(what());
}

std::optional<QString> CaughtError(const std::function<void()> &work) {
    try {
        work();
        return std::nullopt;
    } catch (const KovaError &error) {
        return error.text();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}
