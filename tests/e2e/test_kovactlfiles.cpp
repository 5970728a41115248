// kovactl with files a person keeps that never end, never answer or hold far more than any real
// one: a FIFO, a device, a runaway file in place of the settings, the company address, the engine
// configuration or the language texts; and sources that are a pipe or a folder. Every call ends
// (a FIFO nobody writes to would hold it forever), and says what it did not read.
#include "lanestream.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

struct KovactlRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class KovactlFiles : public testing::Test {
protected:
    QTemporaryDir root;
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString program() const { return root.filePath(QStringLiteral("program")); }
    QString config() const { return root.filePath(QStringLiteral("config")); }
    QString engineConfig() const { return config() + QStringLiteral("/kova/engine.conf"); }
    QString stream() const { return root.filePath(QStringLiteral("stream.bin")); }

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(program());
        // kovactl (both its programs) in a program folder of its own, where "Params.ini" and
        // "languages.tsv" are.
        for (const char *name : {"/kovactl", "/kovactl-full"})
            ASSERT_TRUE(
                QFile::copy(BinDir() + QLatin1String(name), program() + QLatin1String(name)));
        LaneStream lane;
        lane.syncPattern().section(0x31).text("      1");
        lane.vehicleBlock("KM  1001", "  T-1", "HU/AU     065075");
        lane.curve(8, QByteArray(1, '\1')).section(0x00).endOfTest();
        WriteFileBytes(stream(), lane.bytes());
    }

    // Fresh folders for the next case.
    void clear() const {
        QDir(work()).removeRecursively();
        QDir(config()).removeRecursively();
        QFile::remove(program() + QStringLiteral("/Params.ini"));
        QFile::remove(program() + QStringLiteral("/languages.tsv"));
        QDir().mkpath(work());
        QDir().mkpath(config() + QStringLiteral("/kova"));
    }

    // Runs the program folder's kovactl; a call that does not end within a minute is killed and
    // fails the test.
    KovactlRun kovactl(const QStringList &args, const QByteArray &input = QByteArray()) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(program() + QStringLiteral("/kovactl"),
                      QStringList{QStringLiteral("--workdir"), work()} + args);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "kovactl " << args.join(' ').toStdString() << " did not end";
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
};

void MakeFifo(const QString &path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

QByteArray Utf8(const QString &text) {
    return text.toUtf8();
}

TEST_F(KovactlFiles, FilesThatNeverEndOrNeverAnswerAreRefusedAndSaidOnce) {
    const QString settings = work() + QStringLiteral("/KOVA_Assistant.ini");
    const QString params = program() + QStringLiteral("/Params.ini");
    const QString languages = program() + QStringLiteral("/languages.tsv");
    const QString table = root.filePath(QStringLiteral("table.tsv"));
    const QByteArray fifo = ": it is a FIFO, not a regular file";
    const QByteArray defaults = "; the settings of a new installation are used\n";
    const QByteArray noAddress = "; the report's company address stays empty\n";
    const QByteArray builtIn = ". The built-in language table stays in use.\n";
    const QByteArray notRun = ". The command is not run.\n";
    const QByteArray stored = "stored 1 T-1\n";
    struct Case {
        const char *name;
        std::function<void()> make;
        QStringList options; // before the command
        int exitCode;
        QByteArray out;
        QByteArray err; // standard error, whole
    };
    const Case cases[] = {
        {"settings file a FIFO",
         [&] { MakeFifo(settings); },
         {},
         0,
         stored,
         "kovactl: Cannot read \"" + Utf8(settings) + "\"" + fifo + defaults},
        {"settings file too short",
         [&] { WriteFileBytes(settings, QByteArray(20, '\1')); },
         {},
         0,
         stored,
         "kovactl: Cannot read \"" + Utf8(settings) + "\": the file holds 20 of 32 bytes" +
             defaults},
        {"company file a FIFO",
         [&] { MakeFifo(params); },
         {},
         0,
         stored,
         "kovactl: Cannot read \"" + Utf8(params) + "\"" + fifo + noAddress},
        {"company file too short",
         [&] { WriteFileBytes(params, QByteArray(100, 'A')); },
         {},
         0,
         stored,
         "kovactl: Cannot read \"" + Utf8(params) + "\": the file holds 100 of 7968 bytes" +
             noAddress},
        {"engine configuration a FIFO",
         [&] { MakeFifo(engineConfig()); },
         {},
         1,
         "",
         "kovactl: " + Utf8(engineConfig()) + fifo + "\n"},
        {"engine configuration linked to /dev/zero",
         [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), engineConfig())); },
         {},
         1,
         "",
         "kovactl: " + Utf8(engineConfig()) + ": it is a device, not a regular file\n"},
        {"language file a FIFO",
         [&] { MakeFifo(languages); },
         {},
         0,
         stored,
         "kovactl: " + Utf8(languages) + fifo + builtIn},
        {"language file of 9 MB of empty lines",
         [&] { WriteFileBytes(languages, QByteArray(9 * 1024 * 1024, '\n')); },
         {},
         0,
         stored,
         "kovactl: " + Utf8(languages) +
             ": it holds more than 8388608 bytes, more than any such file" + builtIn},
        {"language file with a row name of 1 MB",
         [&] {
             WriteFileBytes(languages,
                            "row\tde\ten\tfr\n\x1b[31m" + QByteArray(1 << 20, 'x') + "\ta\tb\tc\n");
         },
         {},
         0,
         stored,
         "kovactl: " + Utf8(languages) + ", line 2: The language table has no row \"\\x1b[31m" +
             QByteArray(35, 'x') + "… (1048581 characters)\"" + builtIn},
        {"language table of the call a FIFO",
         [&] { MakeFifo(table); },
         {QStringLiteral("--language-table"), table},
         1,
         "",
         "kovactl: " + Utf8(table) + fifo + notRun},
        {"language table of the call missing",
         [] {},
         {QStringLiteral("--language-table"), table},
         1,
         "",
         "kovactl: " + Utf8(table) + ": No such file or directory" + notRun},
    };
    for (const Case &c : cases) {
        clear();
        QFile::remove(table);
        c.make();
        const KovactlRun run = kovactl(c.options + QStringList{QStringLiteral("import"), stream()});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.out.toStdString()) << c.name;
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString()) << c.name;
    }
}

// A pipe is read as a stream of lane bytes, as a file is; a folder is refused by name.
TEST_F(KovactlFiles, APipeIsReadAsAStreamAndAFolderIsRefused) {
    clear();
    const QByteArray bytes = ReadFileBytes(stream());
    const KovactlRun fromStdin =
        kovactl({QStringLiteral("import"), QStringLiteral("/dev/stdin")}, bytes);
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err.toStdString();
    EXPECT_EQ(fromStdin.out.toStdString(), "stored 1 T-1\n");
    EXPECT_EQ(fromStdin.err.toStdString(), "");

    const QString fifo = root.filePath(QStringLiteral("lane.fifo"));
    MakeFifo(fifo);
    std::thread writer([&] {
        QFile lane(fifo);
        if (lane.open(QIODevice::WriteOnly))
            lane.write(bytes + bytes);
    });
    const KovactlRun fromFifo = kovactl({QStringLiteral("import"), fifo});
    writer.join();
    EXPECT_EQ(fromFifo.exitCode, 0) << fromFifo.err.toStdString();
    EXPECT_EQ(fromFifo.out.toStdString(), "stored 2 T-1\nstored 3 T-1\n");

    // --tests N ends the reading of a pipe that goes on after the Nth test. The writer learns
    // that kovactl has gone from a failed write, not from a signal.
    std::signal(SIGPIPE, SIG_IGN);
    MakeFifo(fifo + QStringLiteral("2"));
    std::thread endless([&] {
        QFile lane(fifo + QStringLiteral("2"));
        if (lane.open(QIODevice::WriteOnly)) {
            lane.write(bytes);
            lane.flush();
            // Held open until kovactl has gone: the pipe does not end by itself.
            while (lane.write(QByteArray(1, '\0')) == 1 && lane.flush())
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const KovactlRun counted = kovactl({QStringLiteral("import"), fifo + QStringLiteral("2"),
                                        QStringLiteral("--tests"), QStringLiteral("1")});
    endless.join();
    EXPECT_EQ(counted.exitCode, 0) << counted.err.toStdString();
    EXPECT_EQ(counted.out.toStdString(), "stored 4 T-1\n");

    const KovactlRun folder = kovactl({QStringLiteral("import"), root.path()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err.toStdString(),
              "kovactl: " + root.path().toStdString() +
                  " is a folder, not a file of lane bytes or a serial device\n");
}

} // namespace
