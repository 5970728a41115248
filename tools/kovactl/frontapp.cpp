// kovactl on the path: the commands that draw nothing; every other call goes to the full program.
#include "kovactlapp.h"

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

[[noreturn]] void HandOver(char **argv) {
    const std::string program = FullProgram();
    std::fflush(nullptr);
    execv(program.c_str(), argv);
    std::fprintf(stderr, "kovactl: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    std::exit(1);
}

} // namespace

std::unique_ptr<QCoreApplication> MakeKovactlApplication(const KovactlCommand *named, int &argc,
                                                         char **argv) {
    if (!named)
        HandOver(argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}
