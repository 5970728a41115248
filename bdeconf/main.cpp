// KovaBdeConf: prepares the database engine configuration of this workstation for the assistant.
#include "base/error.h"
#include "errorbox.h"
#include "store/engineconfig.h"
#include "tform1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

const char *const Usage =
    "usage: KovaBdeConf [--quit-after-start] [Qt options]\n"
    "       KovaBdeConf --help | --version\n"
    "\n"
    "Checks and repairs the database engine configuration of this user for KOVA Assistant\n"
    "($XDG_CONFIG_HOME/kova/engine.conf, normally ~/.config/kova/engine.conf): the network\n"
    "directory of the local-table driver and the alias kovadb. When the user has none yet, the\n"
    "system-wide /etc/xdg/kova/engine.conf is copied to it first.\n"
    "\n"
    "  --quit-after-start  show the window, then quit at once (a start-up check)\n"
    "  --help              this text\n"
    "  --version           the program's version\n";

// The user's configuration, seeded from the system-wide one so that a repair starts from what the
// administrator set up; the system-wide file itself is never written here.
QString UserConfiguration() {
    const QString user = EngineConfig::UserFilePath();
    const QString system = EngineConfig::SystemFilePath();
    // The copy happens only when the user has no file yet and a system-wide path is known; mkpath
    // first creates the user's folder, since QFile::copy does not create missing folders.
    if (!QFileInfo::exists(user) && !system.isEmpty()) {
        QDir().mkpath(QFileInfo(user).absolutePath());
        if (!QFile::copy(system, user))
            throw KovaError(QStringLiteral("Cannot copy %1 to %2").arg(system, user));
    }
    // When the user file already exists it is returned untouched, even if it differs from the
    // system-wide one.
    return user;
}

} // namespace

int main(int argc, char **argv) {
    bool quitAfterStart = false;
    // Options are read before QApplication exists, so --help and --version need no display;
    // arguments not starting with "--" (other than -h) are left for Qt. They are checked in order,
    // so "--bogus --help" exits with status 2 before --help is seen.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("KovaBdeConf %s\n", KOVA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--quit-after-start") == 0) {
            quitAfterStart = true;
        } else if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "KovaBdeConf: unknown option %s\n%s", argv[i], Usage);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KovaBdeConf"));
    QApplication::setApplicationVersion(QStringLiteral(KOVA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kova-bdeconf"));
    QString config = EngineConfig::UserFilePath();
    // config already holds the user path, so when seeding fails the error box appears and the
    // window still opens on that path.
    RunHandler(nullptr, [&config] { config = UserConfiguration(); });
    TForm1 Form1(config);
    Form1.show();
    // A zero-delay timer fires only once the event loop runs, after the window has been shown.
    if (quitAfterStart)
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
