// The main of the benchmarks that draw nothing: a Qt application for the SQL drivers and the
// event loop, then the benchmarks.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
