#include "base/error.h"

KovaError::KovaError(const QString &text) : std::runtime_error(text.toStdString()) {}

QString KovaError::text() const {
    return QString::fromStdString(what());
}
