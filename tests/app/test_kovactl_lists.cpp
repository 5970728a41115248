// kovactl file, delete and housekeeping: the list operations of the main window without one.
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

class KovactlLists : public testing::Test {
protected:
    QTemporaryDir dir;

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
    QVariant value(const QString &sql) {
        RawSqlite raw(dir.filePath("kovadb/kovadb.sqlite"));
        return raw.value(sql);
    }
};

} // namespace

TEST_F(KovactlLists, FileAndDeleteSayWhatTheyDidAndFailOnUnknownIds) {
    const int32_t id = add("M-AB 123", QDate::currentDate());
    const int32_t blank = add("", QDate::currentDate());
    struct Case {
        QStringList args;
        int exitCode;
        QString out; // the line on standard output, or the text on standard error
    } cases[] = {
        {{"file", QString::number(id)}, 0, QStringLiteral("filed %1\n").arg(id)},
        {{"file", QString::number(blank)}, 1, QStringLiteral("has no registration")},
        {{"file", "4711"}, 1, QStringLiteral("kovactl: There is no test with Id 4711.")},
        {{"delete", QString::number(id)}, 0, QStringLiteral("deleted %1\n").arg(id)},
        {{"delete", QString::number(id)}, 1, QStringLiteral("There is no test with Id")},
        {{"file", "x"}, 2, QStringLiteral("usage")},
        {{"delete"}, 2, QStringLiteral("usage")},
    };
    for (const Case &c : cases) {
        const KovactlRun run = kovactl(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 0)
            EXPECT_EQ(run.out, c.out);
        else
            EXPECT_TRUE(run.err.contains(c.out)) << run.err.toStdString();
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM Messungen").toInt(), 1);
    EXPECT_EQ(value("SELECT Bearbeitet FROM Messungen").toString(), QStringLiteral("n"));
}

TEST_F(KovactlLists, HousekeepingDeletesByTheDeletionPeriodOfTheSettings) {
    // No settings file: "Täglich", two days kept.
    const QDate today = QDate::currentDate();
    add("OLD", today.addDays(-40));
    add("NEW", today);
    const KovactlRun run = kovactl({"housekeeping"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("deleted 1 unprocessed tests dated before "))
        << run.out.toStdString();
    EXPECT_EQ(value("SELECT Kennzeichen FROM Messungen").toString(), QStringLiteral("NEW"));
}
