// The full kovactl: every command, a GUI application for those that paint.
#include "canvas/fonts.h"
#include "kovactl.h"
#include "kovactlapp.h"

#include <QGuiApplication>

std::unique_ptr<QCoreApplication> MakeKovactlApplication(const KovactlCommand *named, int &argc,
                                                         char **argv) {
    if (!named || !named->paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    // kovactl never opens a window; reports are painted offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    InstallFontSubstitutions();
    return app;
}
