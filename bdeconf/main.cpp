// KovaBdeConf: prepares the database engine configuration of this workstation for the assistant.
#include "store/engineconfig.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KovaBdeConf"));
    TForm1 Form1(EngineConfig::DefaultFilePath());
    Form1.show();
    return app.exec();
}
