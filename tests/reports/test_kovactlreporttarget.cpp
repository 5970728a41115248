// Where kovactl report may write: only regular files. A device, a FIFO, a folder or the database
// in use is refused with its path and left as it was; a disk that fills up gives one line with
// the system's reason.
#include "programrun.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class KovactlReportTarget : public testing::Test {
protected:
    QTemporaryDir work;
    QString databaseFile() const {
        return work.filePath(QStringLiteral("kovadb/")) + KovaDatabase::LocalFileName;
    }

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        const QString fixtures = SourceDir() + QStringLiteral("/tests/fixtures/");
        const ProgramRun stream = RunProgram(
            QStringLiteral("lanesim"),
            {QStringLiteral("--make-stream"), fixtures + QStringLiteral("realistic-printdata.txt"),
             fixtures + QStringLiteral("realistic-curvedata.txt")});
        ASSERT_EQ(stream.exitCode, 0) << stream.err.toStdString();
        WriteFileBytes(work.filePath(QStringLiteral("stream.bin")), stream.out);
        const ProgramRun import = kovactl({"import", work.filePath(QStringLiteral("stream.bin"))});
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    }

    ProgramRun kovactl(const QStringList &args, const ProgramOptions &options = {}) const {
        return RunProgram(QStringLiteral("kovactl"), QStringList{"--workdir", work.path()} + args,
                          options);
    }
};

// The file type of path as stat sees it (links followed), or 0 when there is none.
mode_t FileType(const QString &path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A character device standing for the system's null device. Root makes one of its own in the
// folder, so that a report that replaced it would do no harm; anyone else cannot replace
// /dev/null and is given that.
QString NullDevice(const QString &folder) {
    if (geteuid() != 0)
        return QStringLiteral("/dev/null");
    const QString path = folder + QStringLiteral("/null");
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        ADD_FAILURE() << "mknod failed";
    return path;
}

TEST_F(KovactlReportTarget, OnlyRegularFilesAreWritten) {
    const QString fifo = work.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = work.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QString symbolic = work.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(databaseFile(), symbolic));
    const QString hard = work.filePath(QStringLiteral("hard.png"));
    ASSERT_EQ(
        ::link(QFile::encodeName(databaseFile()).constData(), QFile::encodeName(hard).constData()),
        0);
    struct Case {
        const char *name;
        QString target;
        QString why;
        mode_t type; // what the target still is afterwards
    };
    const Case cases[] = {
        {"device", NullDevice(work.path()), QStringLiteral("it is a device, not a regular file"),
         S_IFCHR},
        {"FIFO", fifo, QStringLiteral("it is a FIFO, not a regular file"), S_IFIFO},
        {"folder", folder, QStringLiteral("it is a folder, not a regular file"), S_IFDIR},
        {"database", databaseFile(), QStringLiteral("it is the database in use"), S_IFREG},
        {"database through a symbolic link", symbolic, QStringLiteral("it is the database in use"),
         S_IFREG},
        {"database through a hard link", hard, QStringLiteral("it is the database in use"),
         S_IFREG},
        // The engine's side files, refused though none exists between two writes.
        {"the database's journal", databaseFile() + QStringLiteral("-journal"),
         QStringLiteral("it is the database in use"), 0},
        {"the database's write-ahead log", databaseFile() + QStringLiteral("-wal"),
         QStringLiteral("it is the database in use"), 0},
        {"the index of the write-ahead log", databaseFile() + QStringLiteral("-shm"),
         QStringLiteral("it is the database in use"), 0},
    };
    const QByteArray database = ReadFileBytes(databaseFile());
    for (const Case &c : cases) {
        for (const char *format : {"--png", "--pdf"}) {
            const ProgramRun run = kovactl({"report", "1", "--kind", "bars", format, c.target});
            EXPECT_EQ(run.exitCode, 1) << c.name << ' ' << format;
            EXPECT_EQ(QString::fromUtf8(run.err).toStdString(),
                      QStringLiteral("kovactl: The report cannot go to %1: %2.\n")
                          .arg(c.target, c.why)
                          .toStdString())
                << c.name << ' ' << format;
            EXPECT_EQ(FileType(c.target), c.type) << c.name << ' ' << format;
        }
    }
    // The database is untouched, apart from the vehicle row that loading wrote at the first run.
    RawSqlite raw(databaseFile());
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM Messungen")).toInt(), 1);
    EXPECT_EQ(ReadFileBytes(databaseFile()).size(), database.size());

    // A regular file, existing or new, is written.
    const QString existing = work.filePath(QStringLiteral("existing.png"));
    WriteFileBytes(existing, "old");
    for (const QString &target : {existing, work.filePath(QStringLiteral("new.pdf"))}) {
        const ProgramRun run =
            kovactl({"report", "1", "--kind", "bars",
                     target.endsWith(QLatin1String(".pdf")) ? "--pdf" : "--png", target});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_GT(QFile(target).size(), 1000) << target.toStdString();
    }
}

// A full disk, as far as the program can tell: the file size limit of the process, under which
// writing fails with the system's "File too large" as on a full disk with "No space left on
// device". The report says so in one line and leaves nothing behind.
TEST_F(KovactlReportTarget, FullDiskGivesOneLineWithTheSystemsReason) {
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // Loading writes the vehicle row once; done before the limit holds.
    ASSERT_EQ(kovactl({"show", "1"}).exitCode, 0);
    ProgramOptions limited;
    limited.inChild = [] {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        const rlimit limit{96 * 1024, 96 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const char *format : {"--png", "--pdf"}) {
        const QString target = out + QStringLiteral("/numeric.") + QLatin1String(format + 2);
        const ProgramRun run =
            kovactl({"report", "1", "--kind", "numeric", format, target}, limited);
        EXPECT_EQ(run.exitCode, 1) << format;
        EXPECT_EQ(QString::fromUtf8(run.err).toStdString(),
                  QStringLiteral("kovactl: Cannot write %1: %2\n")
                      .arg(target, QString::fromLocal8Bit(strerror(EFBIG)))
                      .toStdString())
            << format;
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList()) << format;
    }
}

} // namespace
