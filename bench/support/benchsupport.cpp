/*
 * Reads fixture files, turns the realistic print and curve texts into a decoded station state, and
 * fills databases in bulk for the benchmarks. BenchFixture feeds RealisticCarTest,
 * RealisticPrintDataWithFront and the build of the million-test station. BenchDatabase fills its
 * tables inside one transaction. MillionTestStation keeps one database per process in a
 * function-local static and builds it only when the stored test count is off. KeepEveryJudgement
 * then runs on that station, judging two tests and copying their judgement rows over all the
 * others.
 */
#include "benchsupport.h"

#include "app/readystate.h"
#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"
#include "frontforces.h"
#include "statistics/keptresults.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>

// Ends the process with status 1, so no benchmark runs on an empty fixture.
QByteArray BenchFixture(const char *name) {
    QFile file(QStringLiteral(KOVA_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

std::unique_ptr<AppState> StationState() {
    StartUp startUp;
    startUp.ReadFiles = false;
    startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    auto state = MakeReadyState(startUp);
    state->settings.PlateCount = 2;
    return state;
}

std::unique_ptr<AppState> RealisticCarTest() {
    auto state = StationState();
    ResetDecodedTest(*state, *state);
    ClearNumericTables(*state);
    RunDecodingSequence(*state, *state, LineText::FromBlob(BenchFixture("realistic-printdata.txt")),
                        LineText::FromBlob(BenchFixture("realistic-curvedata.txt")),
                        DecodingRun::Load);
    // Set after decoding, so this registration line is the one the benchmarks see.
    state->decoded.HeaderPlate = QStringLiteral("Kennzeichen  : RO-MS 412");
    return state;
}

BenchDatabase::BenchDatabase(const std::vector<BulkRows> &tables) {
    // dir is declared before database, so its folder already exists here, and the database is
    // destroyed before the folder is.
    database = std::make_unique<KovaDatabase>(dir.path());
    QSqlDatabase db = database->connection();
    db.transaction();
    for (const BulkRows &rows : tables) {
        QSqlQuery insert(db);
        QStringList marks;
        for (int c = 0; c < rows.columns.size(); ++c)
            marks << QStringLiteral("?");
        // One placeholder per column: for Kfz this gives "INSERT INTO Kfz (Kennzeichen, Name)
        // VALUES (?, ?)".
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(rows.table, rows.columns.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", "))));
        for (int i = 0; i < rows.count; ++i) {
            const QVariantList values = rows.row(i);
            for (int v = 0; v < values.size(); ++v)
                insert.bindValue(v, values[v]);
            // The first failing row prints the driver's error and exits with status 1, without
            // committing.
            if (!insert.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
                std::exit(1);
            }
        }
    }
    db.commit();
}

namespace {

constexpr int MillionStationVehicles = 50000;
constexpr int MillionStationFailEvery = 7;

void Exec(KovaDatabase &database, const QString &sql) {
    QSqlQuery query = database.prepare(sql);
    database.exec(query);
}

int64_t TestsIn(KovaDatabase &database) {
    QSqlQuery query = database.prepare(QStringLiteral("SELECT COUNT(*) FROM Messungen"));
    database.exec(query);
    // Returns 0 when the count query yields no row.
    return query.next() ? query.value(0).toLongLong() : 0;
}

} // namespace

QByteArray RealisticPrintDataWithFront(int percent) {
    return WithFrontRightForces(BenchFixture("realistic-printdata.txt"), percent);
}

KovaDatabase &MillionTestStation() {
    static std::unique_ptr<KovaDatabase> database = [] {
        const QString folder = qEnvironmentVariable("KOVA_HISTORY_STATION",
                                                    QStringLiteral("/tmp/kova-history-bench")) +
                               QStringLiteral("/kovadb");
        auto opened = std::make_unique<KovaDatabase>(folder);
        // Only an exact match of 1,000,000 is reused; any other count, including a half-built
        // station, is cleared and rebuilt.
        if (TestsIn(*opened) == MillionStationTests)
            return opened;
        std::fprintf(stderr, "building %d tests in %s ...\n", MillionStationTests,
                     qPrintable(folder));
        Exec(*opened, QStringLiteral("DELETE FROM Messungen"));
        Exec(*opened, QStringLiteral("DELETE FROM Kfz"));
        // Syncing is turned off and everything goes into one transaction, which keeps the
        // million-row insert to a single write pass.
        Exec(*opened, QStringLiteral("PRAGMA synchronous=OFF"));
        Exec(*opened, QStringLiteral("BEGIN"));
        // The recursive CTE yields i = 1..1,000,000. Every 1000th test gets the fixed plate, and
        // the others get "RO-MS " plus the last five characters of '0000' || (i % 50000), so i =
        // 412 gives "RO-MS 00412". Integer division dates the tests 999001..1000000 today and the
        // thousand before them one day back. Times run from 10:00 in 30-second steps up to
        // 18:19:30, and every seventh test takes the failing print data.
        QSqlQuery insert = opened->prepare(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU, "
                "Bearbeitet, Druckdaten, Grafikdaten) SELECT i, CASE WHEN i % %2 = 0 THEN '%3' "
                "ELSE 'RO-MS ' || substr('0000' || (i % %4), -5) END, date('now', '-' || ((%1 - "
                "i) / 1000) || ' days'), time(36000 + (i % 1000) * 30, 'unixepoch'), 'A' || i, "
                "i, '06.2027', '06.2027', 'j', CASE WHEN i % %5 = 0 THEN :failing ELSE :print "
                "END, :curves FROM n")
                .arg(MillionStationTests)
                .arg(MillionStationPlateEvery)
                .arg(MillionStationPlate)
                .arg(MillionStationVehicles)
                .arg(MillionStationFailEvery));
        insert.bindValue(QStringLiteral(":print"), BenchFixture("realistic-printdata.txt"));
        insert.bindValue(QStringLiteral(":failing"), RealisticPrintDataWithFront(60));
        insert.bindValue(QStringLiteral(":curves"), BenchFixture("realistic-curvedata.txt"));
        opened->exec(insert);
        // The make comes from the last two characters of the plate. For "RO-MS 00412" that is (50
        // + 3 * 49) % 12 = 5, which is SKODA.
        Exec(*opened,
             QStringLiteral("INSERT INTO Kfz (Kennzeichen, Fabrikat) SELECT DISTINCT Kennzeichen, "
                            "CASE abs(unicode(substr(Kennzeichen, -1)) + 3 * "
                            "unicode(substr(Kennzeichen, -2))) % 12 WHEN 0 THEN 'VOLKSWAGEN' "
                            "WHEN 1 THEN 'OPEL' WHEN 2 THEN 'FORD' WHEN 3 THEN 'BMW' WHEN 4 "
                            "THEN 'AUDI' WHEN 5 THEN 'SKODA' WHEN 6 THEN 'RENAULT' WHEN 7 THEN "
                            "'TOYOTA' WHEN 8 THEN 'FIAT' WHEN 9 THEN 'SEAT' WHEN 10 THEN 'DACIA' "
                            "ELSE 'MERCEDES-BENZ' END FROM Messungen"));
        Exec(*opened, QStringLiteral("COMMIT"));
        return opened;
    }();
    return *database;
}

void KeepEveryJudgement(KovaDatabase &station, const ReportContext &context) {
    KeptResults kept(station, context);
    {
        // Counts the judgement rows that do not meet the current condition; when there are none,
        // there is nothing to do.
        QSqlQuery stale = station.prepare(QStringLiteral("SELECT COUNT(*) FROM Beurteilungen WHERE "
                                                         "NOT ") +
                                          KeptResults::CurrentCondition());
        kept.bindCurrent(stale);
        station.exec(stale);
        if (!stale.next() || stale.value(0).toLongLong() == 0)
            return;
        std::fprintf(stderr, "keeping the judgements of %lld tests ...\n",
                     stale.value(0).toLongLong());
    }
    // Test 1 passes, test 7 fails: one of each kind.
    kept.judgeAndKeep({1, MillionStationFailEvery});
    // No date or time columns are listed, so each copied row keeps its own day and time.
    const QString columns = QStringLiteral(
        "Version, Variante, Fahrzeugtyp, Zulassung, Platten, Ergebnis, Fehler, Klasse, "
        "Bremsabschnitte, VADa, VALinks, VARechts, VADiff, VABand, HADa, HALinks, HARechts, "
        "HADiff, "
        "HABand, FBDa, FBLinks, FBRechts, FBDiff, FBBand, Gewogen, Abbremsung, AbbremsungOk, "
        "FBGemessen, FBAbbremsung, FBAbbremsungOk, Gesamturteil, FBUrteil, Lesefehler");
    Exec(station, QStringLiteral("BEGIN"));
    // Row 1 is copied to every Id with Id % 7 <> 0, and row 7 to every multiple of 7, matching the
    // build's failing choice. For example, Id 14 gets row 7's columns and Id 15 gets row 1's.
    for (const auto &[source, kind] : {std::pair{1, QStringLiteral("<>")},
                                       std::pair{MillionStationFailEvery, QStringLiteral("=")}})
        Exec(station,
             QStringLiteral("UPDATE Beurteilungen SET (%1) = (SELECT %1 FROM Beurteilungen WHERE "
                            "Id = %2) WHERE Id % %3 %4 0")
                 .arg(columns)
                 .arg(source)
                 .arg(MillionStationFailEvery)
                 .arg(kind));
    Exec(station, QStringLiteral("COMMIT"));
}
