// The test table with 100,000 tests: finding a test by Id, moving in the unprocessed view,
// searching vehicles by nearest registration, and posting a test with its full sync.
#include "store/database.h"
#include "store/dataset.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int TestCount = 100000;
constexpr int VehicleCount = 20000;
constexpr int UnprocessedEvery = 50; // the others are filed

QString Plate(int i) {
    return QStringLiteral("RO-MS %1").arg(i % VehicleCount, 5, 10, QLatin1Char('0'));
}

void Exec(QSqlQuery &query) {
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

// Built once, in bulk; every test carries a print text of 3 KB and a curve text of 13 KB.
struct BenchDatabase {
    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database;

    BenchDatabase() {
        database = std::make_unique<KovaDatabase>(dir.path());
        QSqlDatabase db = database->connection();
        const QByteArray print(3 * 1024, 'P');
        const QByteArray curves(13 * 1024, 'C');
        db.transaction();
        QSqlQuery test(db);
        test.prepare(
            QStringLiteral("INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, Km, "
                           "Bearbeitet, Druckdaten, Grafikdaten) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= TestCount; ++i) {
            test.addBindValue(Plate(i));
            test.addBindValue(QStringLiteral("2026-12-15"));
            test.addBindValue(QStringLiteral("14:05:33"));
            test.addBindValue(double(i));
            test.addBindValue(i % UnprocessedEvery == 0 ? QStringLiteral("n")
                                                        : QStringLiteral("j"));
            test.addBindValue(print);
            test.addBindValue(curves);
            Exec(test);
        }
        QSqlQuery vehicle(db);
        vehicle.prepare(QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name) VALUES (?, ?)"));
        for (int i = 0; i < VehicleCount; ++i) {
            vehicle.addBindValue(Plate(i));
            vehicle.addBindValue(QStringLiteral("Owner %1").arg(i));
            Exec(vehicle);
        }
        db.commit();
    }
};

BenchDatabase &Database() {
    static BenchDatabase database;
    return database;
}

void BM_FindTestById(benchmark::State &state) {
    KovaTable messungen(*Database().database, MessungenTable());
    messungen.open();
    int id = 1;
    for (auto _ : state) {
        id = (id * 7919) % TestCount + 1;
        if (!messungen.findKey(id))
            state.SkipWithError("test not found");
        benchmark::DoNotOptimize(messungen.fieldBytes(QStringLiteral("Grafikdaten")).size());
    }
}
BENCHMARK(BM_FindTestById)->Unit(benchmark::kMicrosecond);

void BM_UnprocessedLastAndPrior(benchmark::State &state) {
    KovaTable messungen(*Database().database, MessungenTable());
    messungen.setFilter(QStringLiteral("Bearbeitet='n'"));
    messungen.setFiltered(true);
    messungen.open();
    for (auto _ : state) {
        messungen.last();
        messungen.prior();
        benchmark::DoNotOptimize(messungen.fieldInt(QStringLiteral("Id")));
    }
}
BENCHMARK(BM_UnprocessedLastAndPrior)->Unit(benchmark::kMicrosecond);

void BM_FindNearestVehicle(benchmark::State &state) {
    KovaTable kfz(*Database().database, KfzTable());
    kfz.open();
    int i = 0;
    for (auto _ : state) {
        i = (i * 7919 + 13) % VehicleCount;
        kfz.findNearest(Plate(i).left(9));
        benchmark::DoNotOptimize(kfz.fieldText(QStringLiteral("Name")));
    }
}
BENCHMARK(BM_FindNearestVehicle)->Unit(benchmark::kMicrosecond);

// One test appended and posted in its own transaction, synced to disk.
void BM_PostTest(benchmark::State &state) {
    KovaTable messungen(*Database().database, MessungenTable());
    messungen.open();
    const QByteArray print(3 * 1024, 'P');
    const QByteArray curves(13 * 1024, 'C');
    for (auto _ : state) {
        messungen.append();
        messungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("NEW 1"));
        messungen.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
        messungen.setField(QStringLiteral("Druckdaten"), print);
        messungen.setField(QStringLiteral("Grafikdaten"), curves);
        messungen.post();
    }
}
BENCHMARK(BM_PostTest)->Unit(benchmark::kMillisecond);

} // namespace
