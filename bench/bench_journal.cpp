// What the journal costs and how fast it is checked, as whole runs (a program of its own):
//
//   bench_journal import [N]      stores N realistic tests (default 500) the way capture stores
//                                 them, one transaction each, with the journal and with it
//                                 switched off, taking turns, best of three; prints both and the
//                                 difference.
//   bench_journal verify [N]      builds a station of N stored tests (default 100,000; each with
//                                 the realistic test's 3 KB print and 13 KB curve texts) in
//                                 KOVA_JOURNAL_STATION (default a temporary folder), takes it into
//                                 the journal as an older database's first opening does (timed),
//                                 then times the whole check: MB hashed per second, one core.
#include "benchsupport.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/journal.h"
#include "store/journalverify.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

void Exec(KovaDatabase &database, const QString &sql) {
    QSqlQuery query = database.prepare(sql);
    database.exec(query);
}

// Stores count tests as capture does: append, every field, one transaction each.
double StoreTests(bool journal, int count) {
    QTemporaryDir dir;
    KovaDatabase database(dir.path());
    if (!journal)
        database.switchJournalOffForBenchmark();
    const QByteArray print = BenchFixture("realistic-printdata.txt");
    const QByteArray curves = BenchFixture("realistic-curvedata.txt");
    KovaTable messungen(database, MessungenTable());
    messungen.open();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        messungen.append();
        messungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("RO-MS %1").arg(i));
        messungen.setField(QStringLiteral("Datum"), QDate(2026, 12, 16));
        messungen.setField(QStringLiteral("Uhrzeit"), QTime(10, 0).addSecs(i));
        messungen.setField(QStringLiteral("AuftragsNr"), QStringLiteral("4711"));
        messungen.setField(QStringLiteral("Km"), double(i));
        messungen.setField(QStringLiteral("HU"), QStringLiteral("06.2027"));
        messungen.setField(QStringLiteral("AU"), QStringLiteral("06.2027"));
        messungen.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
        messungen.setField(QStringLiteral("Druckdaten"), print);
        messungen.setField(QStringLiteral("Grafikdaten"), curves);
        messungen.insertAppended();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

int Import(int count) {
    double with = 1e99;
    double without = 1e99;
    for (int run = 0; run < 3; ++run) {
        without = std::min(without, StoreTests(false, count));
        with = std::min(with, StoreTests(true, count));
    }
    std::printf("import of %d tests, best of 3: without journal %.3f s (%.2f ms/test), with "
                "journal %.3f s (%.2f ms/test): %+.1f %%\n",
                count, without, without * 1000 / count, with, with * 1000 / count,
                (with / without - 1) * 100);
    return 0;
}

int Verify(int count) {
    QTemporaryDir scratch;
    const QString folder =
        qEnvironmentVariable("KOVA_JOURNAL_STATION", scratch.path()) + QStringLiteral("/kovadb");
    KovaDatabase database(folder);
    QSqlQuery counted = database.prepare(QStringLiteral("SELECT COUNT(*) FROM Messungen"));
    database.exec(counted);
    if (!counted.next() || counted.value(0).toInt() != count) {
        std::fprintf(stderr, "building %d tests in %s ...\n", count, qPrintable(folder));
        Exec(database, QStringLiteral("DELETE FROM Messungen"));
        Exec(database, QStringLiteral("PRAGMA synchronous=OFF"));
        Exec(database, QStringLiteral("BEGIN"));
        QSqlQuery insert = database.prepare(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, "
                           "AuftragsNr, Km, HU, AU, Bearbeitet, Druckdaten, Grafikdaten) SELECT i, "
                           "'RO-MS ' || (i % 50000), '2026-12-16', '10:00:00', 'A' || i, i, "
                           "'06.2027', '06.2027', 'j', :print, :curves FROM n")
                .arg(count));
        insert.bindValue(QStringLiteral(":print"), BenchFixture("realistic-printdata.txt"));
        insert.bindValue(QStringLiteral(":curves"), BenchFixture("realistic-curvedata.txt"));
        database.exec(insert);
        Exec(database, QStringLiteral("COMMIT"));
        Exec(database, QStringLiteral("PRAGMA synchronous=FULL"));
    }
    QSqlQuery entries = database.prepare(QStringLiteral("SELECT COUNT(*) FROM Journal"));
    database.exec(entries);
    if (!entries.next() || entries.value(0).toLongLong() == 0) {
        QElapsedTimer timer;
        timer.start();
        database.writeTransaction();
        const int64_t taken = TakeOverIntoJournal(database, QString());
        database.commit();
        std::printf("take-over of %lld rows into the journal: %.1f s\n",
                    static_cast<long long>(taken), double(timer.nsecsElapsed()) / 1e9);
    }
    QElapsedTimer timer;
    timer.start();
    const JournalCheck check = CheckJournal(database);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("verify of %lld tests, %lld entries: %zu findings, %.1f MB hashed in %.1f s: "
                "%.0f MB/s\n",
                static_cast<long long>(check.Rows), static_cast<long long>(check.Entries),
                check.Findings.size(), double(check.BytesHashed) / 1e6, seconds,
                double(check.BytesHashed) / 1e6 / seconds);
    return check.Findings.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    const int count = args.size() > 1 ? args[1].toInt() : 0;
    if (mode == QLatin1String("import"))
        return Import(count > 0 ? count : 500);
    if (mode == QLatin1String("verify"))
        return Verify(count > 0 ? count : 100000);
    std::fprintf(stderr, "usage: bench_journal import [N] | verify [N]\n");
    return 2;
}
