// KOVA Assistant: until its windows exist, the program only says how to reach the library.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "KOVA Assistant 6.4\n"
                        << "The windows of the assistant are not part of this release.\n"
                        << "Use kovactl (beside this program) to import, list, show and print "
                           "tests; kovactl --help lists its commands.\n";
    return 0;
}
