// kovactl housekeeping: deletes the unprocessed tests older than the deletion period of the
// settings and purges the deleted tests past their 30 days, as the assistant does at start-up.
#include "app/testlistops.h"
#include "kovactl.h"

namespace {

int RunHousekeeping(KovactlContext &context, const QStringList &args) {
    if (!args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument %1").arg(args.first()).toStdString());
    AppState &state = context.prepareState();
    HousekeepingState once; // a new run, like the assistant's first one
    const HousekeepingResult result =
        Housekeeping(context.openDatabase(), state.settings.DeletePeriod, once);
    PrintLine(QStringLiteral("deleted %1 unprocessed tests dated before %2")
                  .arg(result.Deleted)
                  .arg(result.CutOff.toString(Qt::ISODate)));
    PrintLine(QStringLiteral("purged %1 deleted tests deleted before %2")
                  .arg(result.Purged)
                  .arg(result.PurgeCutOff.toString(Qt::ISODate)));
    return 0;
}

const KovactlRegistration registration({
    "housekeeping",
    "housekeeping",
    "delete the unprocessed tests older than the deletion period of the settings, and purge the "
    "deleted tests deleted more than 30 days ago",
    &RunHousekeeping,
});

} // namespace
