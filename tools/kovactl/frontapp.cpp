// kovactl on the path: the commands that draw nothing; every other call goes to the full program.
#include "kovactlapp.h"
#include "settings/say.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// This program's own folder, with a trailing slash; empty when the system does not tell.
std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string file(path, size_t(length));
    return file.substr(0, file.rfind('/') + 1);
}

// The full program: beside this one (a build tree), else in ../libexec/ (installed, /usr/bin ->
// /usr/libexec/).
std::string FullProgram() {
    const std::string folder = OwnFolder();
    const std::string beside = folder + KovactlFullName;
    if (access(beside.c_str(), X_OK) == 0)
        return beside;
    return folder + "../libexec/" + KovactlFullName;
}

// The column of the built-in language table that --lang names among the arguments (1 German,
// 3 French), else 2, English: the station's own table is not read for a call that fails before
// it starts.
int LanguageColumn(int argc, char **argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--lang") {
            const int column = QStringList{"de", "en", "fr"}.indexOf(argv[i + 1]) + 1;
            const QByteArray value(argv[i + 1]);
            return column > 0 ? column : value == "1" || value == "3" ? value.toInt() : 2;
        }
        if (!arg.startsWith("--"))
            break;
    }
    return 2;
}

[[noreturn]] void HandOver(int argc, char **argv) {
    const std::string program = FullProgram();
    std::fflush(nullptr);
    execv(program.c_str(), argv);
    const Said said = Say(txtKovactlCannotStart, QFile::decodeName(program.c_str()),
                          QString::fromLocal8Bit(std::strerror(errno)));
    const QString text = Worded(said, LanguageTable::Builtin(), LanguageColumn(argc, argv));
    std::fprintf(stderr, "kovactl: %s\n", text.toLocal8Bit().constData());
    std::exit(1);
}

} // namespace

std::unique_ptr<QCoreApplication> MakeKovactlApplication(const KovactlCommand *named, int &argc,
                                                         char **argv) {
    if (!named)
        HandOver(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}
