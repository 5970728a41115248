/*
 * Runs the built programs from BinDir for tests. RunProgram uses QProcess, or forks and execs the
 * program itself when peak memory is to be measured. Both paths give the child one environment:
 * the XDG runtime and config folders point into a private temporary folder, and Qt uses its
 * offscreen platform. Standard output and standard error are captured, and the exit code is -1
 * when the program did not exit normally. DropRootInChild can be passed as inChild to run a
 * root-started child as nobody.
 */
#include "programrun.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int TimeoutMs = 120000;

// Private runtime and configuration folders, readable by the unprivileged user too.
const QString &PrivateRoot() {
    // The folder is static, so every run in the process shares it, and it is removed when the
    // process ends.
    static QTemporaryDir dir;
    static const bool prepared = [] {
        // Only the owner may write; others may read and enter, so a child running as nobody can
        // still use the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther |
                                              QFile::ReadGroup | QFile::ExeGroup);
        return true;
    }();
    (void)prepared;
    // The path is cached in a static string so that the returned reference stays valid.
    static const QString path = dir.path();
    return path;
}

QProcessEnvironment Environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), PrivateRoot());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), PrivateRoot() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// fork, exec and wait4, so that the child's peak memory can be read from its resource usage.
ProgramRun RunMeasured(const QString &program, const QStringList &args,
                       const ProgramOptions &options) {
    ProgramRun run;
    QTemporaryDir capture;
    const QByteArray outPath = QFile::encodeName(capture.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(capture.filePath(QStringLiteral("err")));
    // argv[0] is the full path because execve does no PATH search.
    std::vector<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString &arg : args)
        argBytes.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &arg : argBytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (const QString &entry : Environment().toStringList())
        envBytes.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &entry : envBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(options.currentDir);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child's output goes to files in capture, which are read back after wait4.
        dup2(out, 1);
        dup2(err, 2);
        // The child itself exits with 126 when chdir fails and 127 when exec fails, apart from
        // DropRootInChild's 125.
        if (!dir.isEmpty() && chdir(dir.constData()) != 0)
            _exit(126);
        if (options.inChild)
            options.inChild();
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        ADD_FAILURE() << "wait4 failed";
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // ru_maxrss is the child's peak resident set size, which Linux gives in kilobytes.
    run.peakMemoryKb = usage.ru_maxrss;
    run.out = ReadFileBytes(capture.filePath(QStringLiteral("out")));
    run.err = ReadFileBytes(capture.filePath(QStringLiteral("err")));
    return run;
}

} // namespace

ProgramRun RunProgram(const QString &name, const QStringList &args, const ProgramOptions &options) {
    const QString program = BinDir() + QLatin1Char('/') + name;
    if (options.measurePeakMemory)
        return RunMeasured(program, args, options);
    QProcess process;
    process.setProcessEnvironment(Environment());
    if (!options.currentDir.isEmpty())
        process.setWorkingDirectory(options.currentDir);
    if (options.inChild)
        process.setChildProcessModifier(options.inChild);
    process.start(program, args);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return {};
    }
    process.closeWriteChannel();
    // On a timeout the program is killed and its output so far is still returned, with -1 as the
    // exit code because a kill is not a normal exit.
    if (!process.waitForFinished(TimeoutMs)) {
        ADD_FAILURE() << name.toStdString() << " did not finish";
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError(), 0};
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

void DropRootInChild() {
    if (geteuid() != 0)
        return;
    constexpr gid_t nobodyGroup = 65534;
    constexpr uid_t nobody = 65534;
    // The order is groups, then gid, then uid, because once setuid gives up root the other calls
    // are refused; any failure exits with 125.
    if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0)
        _exit(125);
}
