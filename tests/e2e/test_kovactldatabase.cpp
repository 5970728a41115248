// kovactl on databases that are not as they should be: not a database at all, damaged, not
// openable, read-only (an archive copy, a read-only share). Every engine error names the file;
// a read-only database can still be shown and printed from.
#include "programrun.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class KovactlDatabase : public testing::Test {
protected:
    QTemporaryDir dir;
    QString workDir() const { return dir.filePath(QStringLiteral("work")); }
    QString databaseFolder() const { return workDir() + QStringLiteral("/kovadb"); }
    QString databaseFile() const {
        return databaseFolder() + QLatin1Char('/') + KovaDatabase::LocalFileName;
    }
    QString streamFile() const { return dir.filePath(QStringLiteral("stream.bin")); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The user nobody, which a root test run becomes to meet a read-only file, must reach
        // the folder.
        QFile::setPermissions(dir.path(),
                              QFile::permissions(dir.path()) | QFile::ReadOther | QFile::ExeOther);
        QDir().mkpath(workDir());
        const QString fixtures = SourceDir() + QStringLiteral("/tests/fixtures/");
        const ProgramRun stream = RunProgram(
            QStringLiteral("lanesim"),
            {QStringLiteral("--make-stream"), fixtures + QStringLiteral("realistic-printdata.txt"),
             fixtures + QStringLiteral("realistic-curvedata.txt")});
        ASSERT_EQ(stream.exitCode, 0) << stream.err.toStdString();
        WriteFileBytes(streamFile(), stream.out);
    }

    ProgramRun kovactl(const QStringList &args, const ProgramOptions &options = {}) const {
        return RunProgram(QStringLiteral("kovactl"),
                          QStringList{QStringLiteral("--workdir"), workDir()} + args, options);
    }

    void importTheTest() const {
        const ProgramRun run = kovactl({QStringLiteral("import"), streamFile()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.out, "stored 1 RO-MS 412\n");
    }

    // The database as an archive copy on a read-only share: neither the file nor its folder may
    // be written. A root run meets it as the user nobody.
    void makeReadOnly() const {
        QFile::setPermissions(databaseFile(),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(databaseFolder(), QFile::ReadOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup |
                                                    QFile::ReadOther | QFile::ExeOther);
    }
    static ProgramOptions AsUnprivilegedUser() {
        ProgramOptions options;
        options.inChild = DropRootInChild;
        return options;
    }
};

// Overwrites count pages of the database file from page first on with bytes no page holds.
void DamagePages(const QString &file, int first, int count) {
    QFile database(file);
    ASSERT_TRUE(database.open(QIODevice::ReadWrite));
    ASSERT_TRUE(database.seek(qint64(first) * 4096));
    database.write(QByteArray("\x0d\xff\x00\x05", 4).repeated(count * 1024));
}

TEST_F(KovactlDatabase, EngineErrorsNameTheDatabaseFile) {
    struct Case {
        const char *name;
        std::function<void()> prepare;
        QStringList args;
        const char *engineText;
        bool unprivileged;
    };
    const Case cases[] = {
        {"not a database",
         [&] {
             QDir().mkpath(databaseFolder());
             WriteFileBytes(databaseFile(), QByteArray("not a database, a note. ").repeated(400));
         },
         {"list"},
         "file is not a database",
         false},
        {"damaged",
         [&] {
             {
                 KovaDatabase create(databaseFolder());
                 RawSqlite raw(databaseFile());
                 raw.run(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "2000) INSERT INTO Messungen (Kennzeichen, Bearbeitet, Druckdaten) SELECT "
                     "'T-' || i, 'n', zeroblob(100) FROM n"));
             }
             DamagePages(databaseFile(), 2, 10);
         },
         {"list"},
         "database disk image is malformed",
         false},
        {"cannot be opened",
         [&] { QDir().mkpath(databaseFile()); }, // a folder stands where the file belongs
         {"list"},
         "unable to open database file",
         false},
        {"read-only",
         [&] {
             importTheTest();
             makeReadOnly();
         },
         {"import", streamFile()},
         "attempt to write a readonly database",
         true},
        {"locked", [&] { importTheTest(); }, {"import", streamFile()}, "database is locked", false},
    };
    for (const Case &c : cases) {
        QFile::setPermissions(databaseFolder(), QFile::permissions(workDir()));
        QDir(databaseFolder()).removeRecursively();
        c.prepare();
        std::unique_ptr<RawSqlite> lock;
        if (QString::fromLatin1(c.engineText) == QLatin1String("database is locked")) {
            // Another program holds a write transaction.
            lock = std::make_unique<RawSqlite>(databaseFile());
            lock->run(QStringLiteral("BEGIN IMMEDIATE"));
        }
        const ProgramRun run =
            kovactl(c.args, c.unprivileged ? AsUnprivilegedUser() : ProgramOptions{});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const QString engineError =
            QStringLiteral("%1: %2").arg(databaseFile(), QLatin1String(c.engineText));
        const QString err = QString::fromUtf8(run.err);
        if (c.args.first() == QLatin1String("import")) {
            // The import says how many tests it could not store, and the engine's reason; one
            // line.
            EXPECT_TRUE(
                err.startsWith(QStringLiteral("kovactl: 1 of 1 tests could not be stored (%1); ")
                                   .arg(engineError)))
                << c.name << ": " << err.toStdString();
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << c.name << ": " << err.toStdString();
        } else {
            EXPECT_EQ(err, QStringLiteral("kovactl: %1\n").arg(engineError)) << c.name;
        }
        if (lock)
            lock->run(QStringLiteral("ROLLBACK"));
    }
}

// Copies the working folder's database into another working folder.
void CopyDatabase(const QString &fromWorkDir, const QString &toWorkDir) {
    QDir().mkpath(toWorkDir + QStringLiteral("/kovadb"));
    const QString name = QStringLiteral("/kovadb/") + KovaDatabase::LocalFileName;
    ASSERT_TRUE(QFile::copy(fromWorkDir + name, toWorkDir + name));
}

// A read-only database is shown and printed exactly as a writable copy of it, whether the
// test's vehicle has no row yet or an outdated one; only the vehicle row is not written, and
// that is said on standard error.
TEST_F(KovactlDatabase, ReadOnlyDatabaseIsShownAndPrintedAsAWritableOne) {
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QFile::setPermissions(out, QFile::permissions(out) | QFile::WriteOther | QFile::ExeOther);
    struct Case {
        const char *name;
        const char *vehicleRow; // SQL run on the database before it becomes read-only
        int vehicleRows;
    };
    const Case cases[] = {
        {"no vehicle row", nullptr, 0},
        {"outdated vehicle row",
         "INSERT INTO Kfz (Kennzeichen, Name, Vorname, TueV, Km) VALUES ('RO-MS 412', 'Muster', "
         "'Erika', '01.2020', 5)",
         1},
    };
    importTheTest();
    const QString pristine = dir.filePath(QStringLiteral("pristine"));
    CopyDatabase(workDir(), pristine);
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        QFile::setPermissions(databaseFolder(), QFile::permissions(workDir()));
        QDir(databaseFolder()).removeRecursively();
        CopyDatabase(pristine, workDir());
        if (c.vehicleRow) {
            RawSqlite raw(databaseFile());
            raw.run(QString::fromLatin1(c.vehicleRow));
        }
        // The same database, writable, gives the reference.
        const QString writable = dir.filePath(QStringLiteral("writable%1").arg(n));
        CopyDatabase(workDir(), writable);
        const auto run = [&](const QString &workFolder, const QStringList &args,
                             const ProgramOptions &options) {
            return RunProgram(QStringLiteral("kovactl"),
                              QStringList{QStringLiteral("--workdir"), workFolder} + args, options);
        };
        const QString refPng = out + QStringLiteral("/ref%1.png").arg(n);
        const QString roPng = out + QStringLiteral("/ro%1.png").arg(n);
        const ProgramRun refShow = run(writable, {"show", "1"}, {});
        const ProgramRun refReport = run(
            writable, {"report", "1", "--kind", "numeric", "--png", refPng, "--dpi", "100"}, {});
        ASSERT_EQ(refShow.exitCode, 0) << refShow.err.toStdString();
        ASSERT_EQ(refReport.exitCode, 0) << refReport.err.toStdString();

        makeReadOnly();
        const QByteArray notice =
            "kovactl: the database " + databaseFile().toUtf8() +
            " is read-only; the vehicle row of \"RO-MS 412\" was not brought up to date\n";
        const ProgramRun show = kovactl({"show", "1"}, AsUnprivilegedUser());
        EXPECT_EQ(show.exitCode, 0) << c.name << ": " << show.err.toStdString();
        EXPECT_EQ(show.err.toStdString(), notice.toStdString()) << c.name;
        EXPECT_EQ(show.out.toStdString(), refShow.out.toStdString()) << c.name;
        const ProgramRun report =
            kovactl({"report", "1", "--kind", "numeric", "--png", roPng, "--dpi", "100"},
                    AsUnprivilegedUser());
        EXPECT_EQ(report.exitCode, 0) << c.name << ": " << report.err.toStdString();
        EXPECT_EQ(report.err.toStdString(), notice.toStdString()) << c.name;
        EXPECT_EQ(QImage(roPng), QImage(refPng)) << c.name;

        RawSqlite raw(databaseFile());
        EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM Kfz")).toInt(), c.vehicleRows)
            << c.name;
    }
}

} // namespace

namespace {

// A read-only database made by an earlier release, before the indexes added since, is read
// without them: every command that only reads works as on a complete copy, and says once that
// the index is missing.
TEST_F(KovactlDatabase, ReadOnlyDatabaseWithoutTheNewerIndexesIsReadWithoutThem) {
    importTheTest();
    const ProgramRun reference = kovactl({"list"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();
    {
        RawSqlite raw(databaseFile());
        raw.run(QStringLiteral("DROP INDEX MessungenKennzeichenHistory"));
        raw.run(QStringLiteral("DROP INDEX MessungenKennzeichenBearbeitetId"));
    }
    makeReadOnly();
    const QByteArray notice = "kovactl: the database " + databaseFile().toUtf8() +
                              " is read-only and lacks the indexes MessungenKennzeichenHistory, "
                              "MessungenKennzeichenBearbeitetId of this release; its tests are "
                              "read without them, more slowly\n";
    struct Case {
        QStringList args;
        QByteArray out; // empty: anything, as long as the call succeeds
    };
    const Case cases[] = {
        {{"list"}, reference.out},
        {{"list", "--archive"}, ""},
        {{"history", "RO-MS 412"}, ""},
    };
    for (const Case &c : cases) {
        const ProgramRun run = kovactl(c.args, AsUnprivilegedUser());
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.toStdString(), notice.toStdString()) << name;
        if (!c.out.isEmpty()) {
            EXPECT_EQ(run.out.toStdString(), c.out.toStdString()) << name;
        }
    }
    const ProgramRun history = kovactl({"history", "RO-MS 412"}, AsUnprivilegedUser());
    EXPECT_TRUE(history.out.startsWith("1\tRO-MS 412\t")) << history.out.toStdString();
    // Nothing was written: the indexes are still missing.
    RawSqlite raw(databaseFile());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                       "'MessungenKennzeichenHistory'"))
                  .toInt(),
              0);
}

} // namespace
