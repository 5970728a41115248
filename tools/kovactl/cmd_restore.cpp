// kovactl restore-deleted: brings a deleted test back to the list it was deleted from, as the
// window's "Gelöschte Tests…" dialog does.
#include "base/error.h"
#include "idarg.h"
#include "kovactl.h"
#include "store/deletedtests.h"

namespace {

int RunRestoreDeleted(KovactlContext &context, const QStringList &args) {
    const int32_t id = TestIdArgument(args);
    const RestoredTest restored = RestoreDeletedTest(context.openDatabase(), id);
    if (restored.Id == 0)
        throw KovaError(QStringLiteral("There is no deleted test with Id %1.").arg(id));
    const QString list = restored.Bearbeitet == QLatin1String("j") ? QStringLiteral("archive")
                                                                   : QStringLiteral("unprocessed");
    // A test whose Id another test took meanwhile comes back under a new one.
    PrintLine(restored.Id == id ? QStringLiteral("restored %1 to the %2 list").arg(id).arg(list)
                                : QStringLiteral("restored %1 as %2 to the %3 list")
                                      .arg(id)
                                      .arg(restored.Id)
                                      .arg(list));
    return 0;
}

const KovactlRegistration registration({
    "restore-deleted",
    "restore-deleted ID",
    "bring a deleted test back to the list it was deleted from (the unprocessed tests or the "
    "archive); deleted tests can be restored for 30 days",
    &RunRestoreDeleted,
});

} // namespace
