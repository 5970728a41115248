#include "idarg.h"

#include "kovactl.h"
#include "options.h"

int32_t TestIdArgument(const QStringList &args) {
    if (args.size() != 1)
        throw UsageError("one ID is expected");
    return TestIdArgument(args.first());
}
