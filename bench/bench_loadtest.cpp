// Loading a realistic car test from a database of 100,000 stored tests: the test row found by
// its Id, the vehicle row written back, the header lines read, and both texts decoded; and the
// evaluation that follows. With KOVA_BENCH_STATION=DIR the tests are those of that station (the
// 1,000,000 tests that bench_mainwindow builds) instead.
#include "benchsupport.h"
#include "decode/loadtest.h"
#include "evaluation/evaluate.h"
#include "store/dataset.h"
#include "store/query.h"

#include <QDate>
#include <QTime>
#include <benchmark/benchmark.h>

namespace {

constexpr int BuiltTestCount = 100000;
constexpr int VehicleCount = 20000; // five tests per vehicle

QString Plate(int i) {
    return QStringLiteral("RO-MS %1").arg(i % VehicleCount);
}

// The database is built once per run, in bulk, with the realistic test's two texts in every row;
// the vehicle table holds the owners of half the registrations.
BenchDatabase &BuiltDatabase() {
    static const QByteArray print = BenchFixture("realistic-printdata.txt");
    static const QByteArray curves = BenchFixture("realistic-curvedata.txt");
    static const QDate first(2020, 1, 1);
    static BenchDatabase database({
        {QStringLiteral("Messungen"),
         {"Kennzeichen", "Datum", "Uhrzeit", "AuftragsNr", "Km", "HU", "Bearbeitet", "AU",
          "Druckdaten", "Grafikdaten"},
         BuiltTestCount,
         [](int i) {
             return QVariantList{Plate(i),
                                 first.addDays(i / 50).toString(Qt::ISODate),
                                 QTime(8, 0).addSecs(i % 36000).toString("HH:mm:ss"),
                                 QString::number(4000 + i),
                                 double(10000 + i),
                                 QStringLiteral("06.2027"),
                                 i % 3 ? QStringLiteral("j") : QStringLiteral("n"),
                                 QStringLiteral("06.2027"),
                                 print,
                                 curves};
         }},
        {QStringLiteral("Kfz"),
         {"Kennzeichen", "Fabrikat", "Modell", "F_id", "Km", "TueV", "Name", "Vorname", "Strasse",
          "Plz", "Ort", "Telefon", "Inspektion"},
         VehicleCount / 2,
         [](int i) {
             return QVariantList{Plate(2 * i), "VW",      "Golf VII", "WVWZZZAUZFW1234", 0,
                                 "01.2020",    "Muster",  "Max",      "Hauptstr. 1",     "80331",
                                 "Muenchen",   "089 123", "09.2026"};
         }},
    });
    return database;
}

KovaDatabase &Database() {
    static KovaDatabase *database = [] {
        const QString station = qEnvironmentVariable("KOVA_BENCH_STATION");
        if (station.isEmpty())
            return BuiltDatabase().database.get();
        static KovaDatabase stationDatabase(station + QStringLiteral("/kovadb"));
        return &stationDatabase;
    }();
    return *database;
}

// Tests in the database, Ids 1 .. TestCount().
int32_t TestCount() {
    static const int32_t count = [] {
        KovaQuery query(Database());
        query.setSql(QStringLiteral("SELECT MAX(Id) AS n FROM Messungen"));
        query.open();
        return int32_t(query.fieldInt(QStringLiteral("n")));
    }();
    return count;
}

std::unique_ptr<AppState> BenchState() {
    auto state = std::make_unique<AppState>();
    state->LanguageIndex = 1;
    state->settings.VehicleType = 1;
    state->settings.PlateCount = 2;
    state->deriveCountryVariant();
    return state;
}

// Arg 0: every load brings its vehicle row up to date (a synced write of the engine each time).
// Arg 1: the tests of 1,000 vehicles loaded again, their vehicle rows already current.
void BM_LoadTest(benchmark::State &bench) {
    KovaDatabase &database = Database();
    auto state = BenchState();
    KovaTable taMessungen(database, MessungenTable());
    KovaTable taKFZ(database, KfzTable());
    KovaQuery quKFZ(database);
    taMessungen.open();
    taKFZ.open();
    TestTables tables{taMessungen, taKFZ, quKFZ};

    const bool vehiclesCurrent = bench.range(0) == 1;
    // Ids spread over the whole table, so the lookups do not stay in one page of the file; with
    // a step of 97 the first 1,000 belong to 1,000 different vehicles.
    const int32_t step = vehiclesCurrent ? 97 : 7919;
    const int32_t cycle = vehiclesCurrent ? 1000 * step : TestCount();
    // Fresh tests for every run of arg 0 (repetitions included), so each load has work to do.
    static int32_t nextFreshId = 0;
    int32_t id = vehiclesCurrent ? 0 : nextFreshId;
    if (vehiclesCurrent)
        for (int32_t k = 0; k < 1000; ++k)
            LoadTest(*state, *state, tables, 1 + k * step);
    const auto changes = [&database] {
        KovaQuery query(database);
        query.setSql(QStringLiteral("SELECT total_changes() AS n"));
        query.open();
        return query.fieldInt(QStringLiteral("n"));
    };
    const int changesBefore = changes();
    for (auto _ : bench) {
        id = (id + step) % cycle;
        const TestLabels labels = LoadTest(*state, *state, tables, id + 1);
        benchmark::DoNotOptimize(labels.laKennzeichen.size());
        benchmark::DoNotOptimize(state->curves.SectionMaxima[0].MaxLeft);
    }
    if (!vehiclesCurrent)
        nextFreshId = id;
    bench.counters["writes_per_load"] =
        double(changes() - changesBefore) / double(bench.iterations());
    if (state->curves.SectionMaxima[0].MaxLeft != 3320)
        bench.SkipWithError("the test was not decoded");
}
BENCHMARK(BM_LoadTest)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

namespace {

// The decoding alone, as a view re-decodes the current test.
void BM_DecodeTest(benchmark::State &bench) {
    KovaDatabase &database = Database();
    auto state = BenchState();
    KovaTable taMessungen(database, MessungenTable());
    taMessungen.open();
    taMessungen.findKey(TestCount() / 2);
    for (auto _ : bench) {
        DecodeTest(*state, *state, taMessungen);
        benchmark::DoNotOptimize(state->curves.SectionMaxima[0].MaxLeft);
    }
}
BENCHMARK(BM_DecodeTest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

namespace {

// The one evaluation a loaded test gets before it is shown or printed.
void BM_Evaluate(benchmark::State &bench) {
    auto state = RealisticCarTest();
    for (auto _ : bench) {
        const EvaluatedTest evaluated = Evaluate(*state, *state);
        benchmark::DoNotOptimize(evaluated.BrakeGraphicsScale);
    }
}
BENCHMARK(BM_Evaluate)->Unit(benchmark::kMicrosecond);

} // namespace
