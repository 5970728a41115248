// kovactl file, delete, restore-deleted and housekeeping: the list operations of the main window
// without one.
#include "app/testlistops.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct KovactlRun {
    int exitCode;
    QString out;
    QString err;
};

// A kovactl call and what it must say: exit 0 with this line on standard output, or another exit
// code with this text in standard error.
struct KovactlCase {
    QStringList args;
    int exitCode;
    QString out;
};

// Each test gets its own temporary directory holding the kovadb database and an empty config
// location. The helpers write and read that database directly, while kovactl runs as a separate
// process on the same files.
class KovactlLists : public testing::Test {
protected:
    QTemporaryDir dir;

    // Passes --workdir first so every command works on this test's database. It waits up to 60 s;
    // a timeout is recorded as a failure, but whatever was read is still returned.
    KovactlRun kovactl(const QStringList &args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config")); // no engine configuration
        process.setProcessEnvironment(env);
        process.start(BinDir() + "/kovactl", QStringList{"--workdir", dir.path()} + args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // On exit 0 the whole standard output must equal c.out, trailing newline included. Otherwise
    // c.out need only appear somewhere in standard error, so a case may give just a fragment of
    // the message.
    void expectRun(const KovactlCase &c) {
        const KovactlRun run = kovactl(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 0)
            EXPECT_EQ(run.out, c.out);
        else
            EXPECT_TRUE(run.err.contains(c.out)) << run.err.toStdString();
    }
    // Appends one unprocessed row (Bearbeitet "n") through the store layer and returns the key the
    // post assigned. The database object goes out of scope before the next kovactl run.
    int32_t add(const QString &plate, const QDate &date) {
        KovaDatabase database(dir.filePath("kovadb"));
        KovaTable table(database, MessungenTable());
        table.open();
        table.append();
        table.setField("Kennzeichen", plate);
        table.setField("Datum", date);
        table.setField("Bearbeitet", "n");
        table.post();
        return table.postedKey().toInt();
    }
    // Reads one value by plain SQL from the SQLite file under kovadb, bypassing the store classes,
    // so checks see what kovactl left on disk.
    QVariant value(const QString &sql) {
        RawSqlite raw(dir.filePath("kovadb/kovadb.sqlite"));
        return raw.value(sql);
    }
};

} // namespace

TEST_F(KovactlLists, FileAndDeleteSayWhatTheyDidAndFailOnUnknownIds) {
    const int32_t id = add("M-AB 123", QDate::currentDate());
    const int32_t blank = add("", QDate::currentDate());
    // The order matters: the second delete of id expects "no test" only because the first one
    // removed it. Usage errors exit with 2, unknown or unfileable ids with 1.
    const KovactlCase cases[] = {
        {{"file", QString::number(id)}, 0, QStringLiteral("filed %1\n").arg(id)},
        {{"file", QString::number(blank)}, 1, QStringLiteral("has no registration")},
        {{"file", "4711"}, 1, QStringLiteral("kovactl: There is no test with Id 4711.")},
        {{"delete", QString::number(id)}, 0, QStringLiteral("deleted %1\n").arg(id)},
        {{"delete", QString::number(id)}, 1, QStringLiteral("There is no test with Id")},
        {{"file", "x"}, 2, QStringLiteral("usage")},
        {{"delete"}, 2, QStringLiteral("usage")},
    };
    for (const KovactlCase &c : cases)
        expectRun(c);
    // One row is left. The registered test was filed and then deleted, and the failed filing left
    // the blank one unprocessed.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Messungen").toInt(), 1);
    EXPECT_EQ(value("SELECT Bearbeitet FROM Messungen").toString(), QStringLiteral("n"));
}

TEST_F(KovactlLists, HousekeepingDeletesByTheDeletionPeriodOfTheSettings) {
    // No settings file: "Täglich", two days kept.
    const QDate today = QDate::currentDate();
    // Forty days old is past the two days kept, so only this row goes; today's row stays.
    add("OLD", today.addDays(-40));
    add("NEW", today);
    const KovactlRun run = kovactl({"housekeeping"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the prefix is checked; the cutoff date follows it.
    EXPECT_TRUE(run.out.startsWith("deleted 1 unprocessed tests dated before "))
        << run.out.toStdString();
    EXPECT_EQ(value("SELECT Kennzeichen FROM Messungen").toString(), QStringLiteral("NEW"));
}

TEST_F(KovactlLists, DeletedTestsAreListedAndRestoredToTheirList) {
    // Fixed dates let the deleted list's columns be written out literally below.
    const int32_t unprocessed = add("M-AB 123", QDate(2026, 3, 9));
    const int32_t filed = add("B-CD 4", QDate(2026, 3, 8));
    // Filing first makes its Bearbeitet read "j", which decides that restore-deleted returns it to
    // the archive list.
    ASSERT_EQ(kovactl({"file", QString::number(filed)}).exitCode, 0);
    for (int32_t id : {unprocessed, filed})
        ASSERT_EQ(kovactl({"delete", QString::number(id)}).out,
                  QStringLiteral("deleted %1\n").arg(id));
    EXPECT_EQ(kovactl({"list"}).out, QString());
    EXPECT_EQ(kovactl({"list", "--archive"}).out, QString());

    // Id Kennzeichen Datum Uhrzeit AuftragsNr Km HU AU, then Bearbeitet and when it was deleted.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QStringList lines = kovactl({"list", "--deleted"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList expected[] = {
        {QString::number(unprocessed), "M-AB 123", "2026-03-09", "", "", "", "", "", "n", today},
        {QString::number(filed), "B-CD 4", "2026-03-08", "", "", "", "", "", "j", today}};
    for (int i = 0; i < 2; ++i) {
        const QStringList columns = lines[i].split('\t');
        // Eleven columns: the eight list columns, Bearbeitet, then the deletion date and time.
        ASSERT_EQ(columns.size(), 11) << lines[i].toStdString();
        // The deletion time, the last column, comes from the clock, so it is checked only for
        // being a valid time.
        EXPECT_EQ(columns.mid(0, 10), expected[i]) << lines[i].toStdString();
        EXPECT_TRUE(QTime::fromString(columns[10], Qt::ISODate).isValid())
            << lines[i].toStdString();
    }
    const QString csv = kovactl({"list", "--deleted", "--csv"}).out;
    // In CSV the deletion date and time get their own named columns, and the header ends with CR
    // LF.
    EXPECT_TRUE(csv.startsWith("Id,Kennzeichen,Datum,Uhrzeit,AuftragsNr,Km,HU,AU,Bearbeitet,"
                               "GeloeschtDatum,GeloeschtUhrzeit\r\n"))
        << csv.toStdString();

    // The third case restores the same test again: it has already left the deleted tests, so it
    // fails with exit 1. The last case shows that --archive and --deleted cannot be combined.
    const KovactlCase cases[] = {
        {{"restore-deleted", QString::number(filed)},
         0,
         QStringLiteral("restored %1 to the archive list\n").arg(filed)},
        {{"restore-deleted", QString::number(unprocessed)},
         0,
         QStringLiteral("restored %1 to the unprocessed list\n").arg(unprocessed)},
        {{"restore-deleted", QString::number(unprocessed)},
         1,
         QStringLiteral("kovactl: There is no deleted test with Id %1.\n").arg(unprocessed)},
        {{"restore-deleted", "4711"}, 1, QStringLiteral("There is no deleted test with Id 4711.")},
        {{"restore-deleted"}, 2, QStringLiteral("usage")},
        {{"restore-deleted", "x"}, 2, QStringLiteral("usage")},
        {{"list", "--archive", "--deleted"}, 2, QStringLiteral("name one")},
    };
    for (const KovactlCase &c : cases)
        expectRun(c);
    // Back in their lists, every field as it was.
    EXPECT_TRUE(kovactl({"list"}).out.startsWith(QString::number(unprocessed) + "\tM-AB 123\t"));
    EXPECT_TRUE(
        kovactl({"list", "--archive"}).out.startsWith(QString::number(filed) + "\tB-CD 4\t"));
    EXPECT_EQ(kovactl({"list", "--deleted"}).out, QString());
    // Restoring moves rows out of GeloeschteTests rather than copying them.
    EXPECT_EQ(value("SELECT COUNT(*) FROM GeloeschteTests").toInt(), 0);
}

TEST_F(KovactlLists, HousekeepingPurgesTheDeletedTestsPastThirtyDays) {
    const int32_t old = add("OLD", QDate::currentDate());
    const int32_t recent = add("RECENT", QDate::currentDate());
    {
        KovaDatabase database(dir.filePath("kovadb"));
        const QDateTime now = QDateTime::currentDateTime();
        // Deleted 31 and 30 days ago. The purge removes tests deleted before the date 30 days
        // back, so the one deleted exactly 30 days ago stays.
        ASSERT_TRUE(DeleteUnprocessed(database, old, now.addDays(-31)));
        ASSERT_TRUE(DeleteUnprocessed(database, recent, now.addDays(-30)));
    }
    const KovactlRun run = kovactl({"housekeeping"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Two lines, with the purge report second.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("purged 1 deleted tests deleted before %1")
                            .arg(QDate::currentDate().addDays(-30).toString(Qt::ISODate)));
    EXPECT_EQ(value("SELECT Kennzeichen FROM GeloeschteTests").toString(),
              QStringLiteral("RECENT"));
}
