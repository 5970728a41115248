// The test table with 100,000 tests: finding a test by Id, moving in the unprocessed view,
// searching vehicles by nearest registration, and posting a test with its full sync.
#include "benchsupport.h"
#include "store/dataset.h"

#include <benchmark/benchmark.h>

namespace {

// Ids come out of BM_FindTestById's step formula in the range 1 to TestCount.
constexpr int TestCount = 100000;
constexpr int VehicleCount = 20000;
// Row i (1-based) is 'n' when i % 50 == 0, so 2,000 of the 100,000 tests are in the unprocessed
// view.
constexpr int UnprocessedEvery = 50; // the others are filed

// Wraps i into 0..19999 and pads it to five digits, so i = 20412 gives "RO-MS 00412". Test rows
// use i = 1..100000 and vehicle rows use i = 0..19999, so each test's plate matches exactly one
// vehicle row.
QString Plate(int i) {
    return QStringLiteral("RO-MS %1").arg(i % VehicleCount, 5, 10, QLatin1Char('0'));
}

// Built once, in bulk; every test carries a print text of 3 KB and a curve text of 13 KB.
BenchDatabase &Database() {
    // Static, so the capture-less row lambda can use the texts, and they are built only once.
    static const QByteArray print(3 * 1024, 'P');
    static const QByteArray curves(13 * 1024, 'C');
    // The database is built on the first call, which happens before any timing loop starts, and
    // then all benchmarks in the process share it.
    static BenchDatabase database({
        {QStringLiteral("Messungen"),
         {"Kennzeichen", "Datum", "Uhrzeit", "Km", "Bearbeitet", "Druckdaten", "Grafikdaten"},
         TestCount,
         [](int row) {
             // The generator's row is 0-based, so it is shifted to make the unprocessed rows 50,
             // 100, and so on.
             const int i = row + 1;
             return QVariantList{Plate(i),
                                 QStringLiteral("2026-12-15"),
                                 QStringLiteral("14:05:33"),
                                 double(i),
                                 i % UnprocessedEvery == 0 ? QStringLiteral("n")
                                                           : QStringLiteral("j"),
                                 print,
                                 curves};
         }},
        {QStringLiteral("Kfz"),
         {"Kennzeichen", "Name"},
         VehicleCount,
         [](int i) {
             return QVariantList{Plate(i), QStringLiteral("Owner %1").arg(i)};
         }},
    });
    return database;
}

void BM_FindTestById(benchmark::State &state) {
    KovaTable messungen(*Database().database, MessungenTable());
    messungen.open();
    int id = 1;
    for (auto _ : state) {
        // The step stays in 1..100000 and cannot overflow an int, because 100000 * 7919 is below
        // 2^31. Starting from 1 it gives 7920, then 18481.
        id = (id * 7919) % TestCount + 1;
        if (!messungen.findKey(id))
            state.SkipWithError("test not found");
        // Reading the 13 KB curve field makes each lookup also pay for fetching the large value.
        benchmark::DoNotOptimize(messungen.fieldBytes(QStringLiteral("Grafikdaten")).size());
    }
}
BENCHMARK(BM_FindTestById)->Unit(benchmark::kMicrosecond);

void BM_UnprocessedLastAndPrior(benchmark::State &state) {
    KovaTable messungen(*Database().database, MessungenTable());
    // The filter is set before open, so the opened view holds only the 2,000 'n' rows.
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
        // left(9) cuts "RO-MS 02960" to "RO-MS 029", a prefix no plate equals, so every search has
        // to settle on a nearest match. Starting from 0, the step gives i = 13, then 2960.
        kfz.findNearest(Plate(i).left(9));
        benchmark::DoNotOptimize(kfz.fieldText(QStringLiteral("Name")));
    }
}
BENCHMARK(BM_FindNearestVehicle)->Unit(benchmark::kMicrosecond);

// One test appended and posted in its own transaction, synced to disk.
void BM_PostTest(benchmark::State &state) {
    // Posted rows stay in the shared static database for the rest of the process, so the table
    // grows with each iteration.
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
