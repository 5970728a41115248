// kovactl housekeeping: deletes the unprocessed tests older than the deletion period of the
// settings, as the assistant does at start-up.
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
    return 0;
}

const KovactlRegistration registration({
    "housekeeping",
    "housekeeping",
    "delete the unprocessed tests older than the deletion period of the settings",
    &RunHousekeeping,
});

} // namespace
