// KOVA Assistant: receives the lane's tests, lists, files and prints them.
#include "appwindows.h"
#include "canvas/fonts.h"
#include "errorbox.h"
#include "paradoxoffer.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA Assistant"));
    InstallFontSubstitutions();
    AssiOptions options;
    options.startUp.WorkDir = QDir::currentPath();
    options.startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    OfferParadoxImport(options.startUp.WorkDir);
    std::unique_ptr<AssistantWindows> windows;
    RunHandler(nullptr, [&] { windows = CreateAssistantWindows(options); });
    if (!windows)
        return 1;
    windows->foAssi->show();
    return app.exec();
}
