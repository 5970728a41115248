// kovactl show: a test loaded as the assistant loads it, with its decoded values, scales, limits
// and brake verdicts, as one JSON object.
#include "app/currenttest.h"
#include "base/error.h"
#include "kovactl.h"
#include "options.h"
#include "output.h"
#include "showjson.h"

namespace {

int RunShow(KovactlContext &context, const QStringList &args) {
    if (args.size() != 1)
        throw UsageError("show takes one test Id");
    const int32_t id = TestIdArgument(args.first());

    AppState &state = context.prepareState();
    KovaDatabase &database = context.openDatabase();
    CurrentTest current(state, database);
    const auto loaded = current.load(id);
    if (!loaded)
        throw NoSuchTest(id);
    if (loaded->labels.vehicleRowSkipped)
        NoticeVehicleRowSkipped(database.filePath(), loaded->labels.laKennzeichen);
    Json json = ShowJson(state, current.evaluated(), loaded->row);
    if (!loaded->decodeError) {
        PrintLine(json.render());
        return 0;
    }
    // What was decoded before the line that could not be read, with the error (in English, as
    // every value of the output); the command still fails.
    json.add("Error", Str(loaded->decodeError->English()));
    PrintLine(json.render());
    throw KovaError(*loaded->decodeError);
}

const KovactlRegistration registration({
    "show",
    "show ID",
    "load a test as the assistant does and print it with its verdicts as JSON",
    &RunShow,
});

} // namespace
