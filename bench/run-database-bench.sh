#!/usr/bin/env bash
# The database benchmark on both drivers: SQLite in a temporary folder, then a PostgreSQL server
# of its own with the server's default syncing (tests/pg/start-server.sh, KOVA_PG_DURABLE=1).
#   bench/run-database-bench.sh [BUILD_DIR]     (default build; builds bench_database first)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
cmake --build "$BUILD_DIR" --target bench_database -j 2 >/dev/null
BENCH="$BUILD_DIR/bin/bench_database"
echo "== SQLite"
"$BENCH" --benchmark_counters_tabular=true
echo "== PostgreSQL"
KOVA_PG_DURABLE=1 source tests/pg/start-server.sh
KOVA_BENCH_POSTGRES="$KOVA_TEST_POSTGRES" "$BENCH" --benchmark_counters_tabular=true
