// kovactl file: files a test into the archive, as "Speichern" on the unprocessed tab does.
#include "app/testlistops.h"
#include "base/error.h"
#include "idarg.h"
#include "kovactl.h"
#include "options.h"
#include "settings/say.h"

namespace {

int RunFile(KovactlContext &context, const QStringList &args) {
    const int32_t id = TestIdArgument(args);
    switch (FileTest(context.openDatabase(), id)) {
    case FileResult::Filed:
        PrintLine(QStringLiteral("filed %1").arg(id));
        return 0;
    case FileResult::NoRegistration:
        throw KovaError(Say(txtCannotFileTest, id));
    case FileResult::NotFound:
        break;
    }
    throw NoSuchTest(id);
}

const KovactlRegistration registration({
    "file",
    "file ID",
    "file the test into the archive (it needs a registration)",
    &RunFile,
});

} // namespace
