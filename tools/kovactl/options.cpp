#include "options.h"

#include "base/error.h"
#include "kovactl.h"

#include <QDir>
#include <limits>

int IntegerOption(const QString &option, const QString &value, int min, int max) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < min || number > max)
        throw UsageError(QStringLiteral("%1 takes a number from %2 to %3, not \"%4\"")
                             .arg(option)
                             .arg(min)
                             .arg(max)
                             .arg(value)
                             .toStdString());
    return number;
}

int32_t TestIdArgument(const QString &value) {
    return IntegerOption(QStringLiteral("ID"), value, 1, std::numeric_limits<int32_t>::max());
}

KovaError NoSuchTest(int32_t id) {
    return KovaError(QStringLiteral("There is no test with Id %1.").arg(id));
}

QString CallerPath(const QString &callerDir, const QString &path) {
    return QDir(callerDir).absoluteFilePath(path);
}
