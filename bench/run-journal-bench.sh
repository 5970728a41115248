#!/usr/bin/env bash
# The journal's cost and the check's throughput:
#   bench/run-journal-bench.sh                 IMPORTS=500 TESTS=100000, the build in ./build
#   TESTS=1000000 STATION=/big/folder bench/run-journal-bench.sh
# The import stores IMPORTS realistic tests with and without the journal (best of three each);
# the check builds a station of TESTS tests (each with the realistic 3 KB print and 13 KB curve
# texts: about 1.7 GB per 100,000 tests) in STATION (default a temporary folder, removed at the
# end), takes it into the journal and times `verify`'s whole check on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
IMPORTS="${IMPORTS:-500}"
TESTS="${TESTS:-100000}"
BENCH="$BUILD_DIR/bin/bench_journal"
[ -x "$BENCH" ] || { echo "$BENCH is missing: build first (./setup.sh)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
"$BENCH" import "$IMPORTS"
if [ -z "${STATION:-}" ]; then
    STATION="$(mktemp -d "${TMPDIR:-/tmp}/kova-journal-bench.XXXXXX")"
    trap 'rm -rf "$STATION"' EXIT
fi
KOVA_JOURNAL_STATION="$STATION" "$BENCH" verify "$TESTS"
