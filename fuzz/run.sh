#!/usr/bin/env bash
# Runs the fuzz targets, each for the given number of seconds, after building them (the CMake
# preset "fuzz", folder build-fuzz) and writing their seed corpus.
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]   TARGET: receiver, decode, files, reports
#   fuzz/run.sh all SECONDS [libFuzzer options...]      every target in turn, SECONDS each
#
# The corpus each target grows stays in build-fuzz/corpus/TARGET for the next run; a crashing,
# hanging or leaking input is written to build-fuzz/artifacts/TARGET/ and the script fails.
# Replay one: build-fuzz/bin/fuzz_TARGET build-fuzz/artifacts/TARGET/crash-...
# For a long run that goes on past a fault and collects all it finds, add
#   -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS=(receiver decode files reports)
if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
which=$1
seconds=$2
shift 2
if [ "$which" = all ]; then
    run=("${TARGETS[@]}")
else
    [[ " ${TARGETS[*]} " == *" $which "* ]] || { echo "unknown target $which" >&2; exit 2; }
    run=("$which")
fi

BUILD=build-fuzz
[ -f "$BUILD/CMakeCache.txt" ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
python3 fuzz/make-seeds.py "$BUILD/bin/lanesim" "$BUILD/seeds"

export QT_QPA_PLATFORM=offscreen
# The capture's database and the loaded files go to a temporary folder; in memory when there is
# one, so that the runs measure the parsing and not the disk's syncs.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"

failed=()
for target in "${run[@]}"; do
    corpus="$BUILD/corpus/$target"
    artifacts="$BUILD/artifacts/$target"
    log="$BUILD/fuzz-$target.log"
    mkdir -p "$corpus" "$artifacts"
    dict=()
    case $target in
    receiver) dict=(-dict=fuzz/stream.dict) ;;
    decode | reports) dict=(-dict=fuzz/texts.dict) ;;
    esac
    echo "== fuzz_$target for ${seconds}s (log $log)"
    if "$BUILD/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" "$@" "$corpus" \
        "$BUILD/seeds/$target" \
        >"$log" 2>&1; then
        # The last status line: executions so far, coverage (cov: edges, ft: features), corpus.
        grep -E '^#[0-9]+' "$log" | tail -1 || true
    else
        failed+=("$target")
        tail -60 "$log"
        echo "fuzz_$target FAILED: see $log and $artifacts/"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}"
    exit 1
fi
