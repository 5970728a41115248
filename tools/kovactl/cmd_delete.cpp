// kovactl delete: deletes a stored test, unprocessed or filed, as the "loeschen" buttons do.
#include "app/testlistops.h"
#include "base/error.h"
#include "idarg.h"
#include "kovactl.h"

namespace {

int RunDelete(KovactlContext &context, const QStringList &args) {
    const int32_t id = TestIdArgument(args);
    if (!DeleteArchived(context.openDatabase(), id))
        throw KovaError(QStringLiteral("There is no test with Id %1.").arg(id));
    PrintLine(QStringLiteral("deleted %1").arg(id));
    return 0;
}

const KovactlRegistration registration({
    "delete",
    "delete ID",
    "delete the test, unprocessed or filed",
    &RunDelete,
});

} // namespace
