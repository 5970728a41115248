// kovactl delete: deletes a stored test, unprocessed or filed, as the "loeschen" buttons do: it
// goes to the deleted tests, from where restore-deleted brings it back for 30 days.
#include "app/testlistops.h"
#include "base/error.h"
#include "idarg.h"
#include "kovactl.h"
#include "options.h"

namespace {

int RunDelete(KovactlContext &context, const QStringList &args) {
    const int32_t id = TestIdArgument(args);
    if (!DeleteArchived(context.openDatabase(), id))
        throw NoSuchTest(id);
    PrintLine(QStringLiteral("deleted %1").arg(id));
    return 0;
}

const KovactlRegistration registration({
    "delete",
    "delete ID",
    "delete the test, unprocessed or filed; it can be restored with restore-deleted for 30 days",
    &RunDelete,
});

} // namespace
