/*
 * Turns a command's argument list into one test Id: exactly one argument, a whole number of 1 or
 * more; anything else throws UsageError.
 */
#include "idarg.h"

#include "kovactl.h"

int32_t TestIdArgument(const QStringList &args) {
    if (args.size() != 1)
        throw UsageError("one ID is expected");
    bool ok = false;
    const int id = args.first().toInt(&ok);
    if (!ok || id < 1)
        throw UsageError(QStringLiteral("ID must be a positive whole number, not %1")
                             .arg(args.first())
                             .toStdString());
    return id;
}
