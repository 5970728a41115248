#!/usr/bin/env bash
# Runs the main-window benchmark on a station of 1,000,000 tests (built once in the folder given,
# default /tmp/kova-bench-station; about 4.5 GB).
#   bench/run-mainwindow-bench.sh [BUILD_DIR] [STATION_DIR] [TESTS]
set -euo pipefail
BUILD_DIR="${1:-build}"
STATION="${2:-/tmp/kova-bench-station}"
TESTS="${3:-1000000}"
mkdir -p "$STATION/config"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_CONFIG_HOME="$STATION/config"
exec "$BUILD_DIR/bin/bench_mainwindow" "$STATION" "$TESTS"
