// Test main of the window tests: a widget application on the offscreen platform.
#include "canvas/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA Assistant"));
    InstallFontSubstitutions();
    return RUN_ALL_TESTS();
}
