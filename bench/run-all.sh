#!/usr/bin/env bash
# Every benchmark of the assistant in one run, printed as one table: each figure beside its
# reference, measured in the same run on the same machine and files.
#   bench/run-all.sh [BUILD_DIR]                       (default build)
# STATION (default /tmp/kova-bench-station) holds the station of 1,000,000 tests that
# bench_mainwindow builds once (about 16 GB) and every later run reuses. IMPORTS (default 10000)
# sets the size of the import comparison. The work files go to TMPDIR (about 3 GB); KEEP=DIR keeps
# the programs' own outputs there.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
BIN="$BUILD_DIR/bin"
STATION="${STATION:-/tmp/kova-bench-station}"
IMPORTS="${IMPORTS:-10000}"
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is missing (apt-get install sqlite3)" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j 2 --target bench_framereceiver bench_loadtest bench_report \
    bench_charts bench_station bench_mainwindow kovactl lanesim >/dev/null

SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/kova-bench-all.XXXXXX")"
keep() { [ -z "${KEEP:-}" ] || { mkdir -p "$KEEP" && cp -a "$SCRATCH"/. "$KEEP"/; }; }
trap 'keep; rm -rf "$SCRATCH"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH"
say() { echo "[$(date +%H:%M:%S)] $*" >&2; }

# One Google Benchmark figure from its JSON output: a field ("real_time", "bytes_per_second", ...)
# of the named benchmark (an aggregate such as "BM_LoadTest/1/repeats:5_mean" where repetitions
# run), in the unit the benchmark reports. Rates are per CPU second of the benchmark's own process.
figure() { # $1: the output; $2: the name; $3: the field
    awk -v name="$2" -v field="\"$3\":" '
        $1 == "\"name\":" { current = $2; gsub(/^"|",?$/, "", current) }
        current == name && $1 == field { value = $2; sub(/,$/, "", value); print value; exit }' "$1"
}
gbench() { # $1: output file; the rest: the program and its options
    local out="$1"
    shift
    "$@" --benchmark_format=json >"$out" 2>/dev/null
}

# --- the station of 1,000,000 tests, start-up and peak memory ------------------------------------
say "main window on the station $STATION (built once when missing)"
mkdir -p "$STATION/config"
# A station built by an older version gets its missing indexes on this first open, outside the
# timed start-up.
[ -f "$STATION/kovadb/kovadb.sqlite" ] &&
    XDG_CONFIG_HOME="$STATION/config" "$BIN/kovactl" --workdir "$STATION" list >/dev/null
XDG_CONFIG_HOME="$STATION/config" "$BIN/bench_mainwindow" "$STATION" 1000000 >"$SCRATCH/window.txt"
mkdir -p "$SCRATCH/small/config"
XDG_CONFIG_HOME="$SCRATCH/small/config" "$BIN/bench_mainwindow" "$SCRATCH/small" 1 \
    >"$SCRATCH/window-small.txt"
window_figure() { # $1: file; $2: the start of the line
    awk -v what="$2" 'index($0, what) == 1 { print $(NF - 1); exit }' "$1"
}

# --- receiver and capture -----------------------------------------------------------------------
say "receiver and capture"
gbench "$SCRATCH/receiver.json" "$BIN/bench_framereceiver"

# --- LoadTest, decode, evaluate -----------------------------------------------------------------
say "LoadTest at 100,000 tests (database built in TMPDIR)"
gbench "$SCRATCH/load100k.json" "$BIN/bench_loadtest"
say "LoadTest at 1,000,000 tests (the station)"
KOVA_BENCH_STATION="$STATION" gbench "$SCRATCH/load1m.json" "$BIN/bench_loadtest" \
    --benchmark_filter='BM_LoadTest|BM_DecodeTest'

# --- lists and housekeeping at 1,000,000 tests, beside the sqlite3 shell --------------------------
say "lists and housekeeping at 1,000,000 tests"
KOVA_BENCH_STATION="$STATION" KOVA_BENCH_SQL="$SCRATCH/sql" \
    gbench "$SCRATCH/station.json" "$BIN/bench_station"
DB="$STATION/kovadb/kovadb.sqlite"
# A statement that reads a page takes well under the shell timer's millisecond: the file's
# statements run REPEAT times in one shell, timed from outside, less the same shell running as many
# empty statements (its start and the opening of the file); ms per one of RUNS runs the file holds
# (search.sql holds the searches of 200 vehicles), the best of 3.
seconds_now() { date +%s.%N; }
shell_batch_ms() { # $1: SQL file; $2: REPEAT; $3: RUNS
    local work="$SCRATCH/batch.sql" empty="$SCRATCH/empty.sql" best="" start middle end
    for _ in $(seq "$2"); do cat "$1"; done >"$work"
    sed 's/.*/SELECT 1;/' "$work" >"$empty"
    for _ in 1 2 3; do
        start=$(seconds_now)
        sqlite3 "$DB" <"$empty" >/dev/null
        middle=$(seconds_now)
        sqlite3 "$DB" <"$work" >/dev/null
        end=$(seconds_now)
        best=$(awk -v s="$start" -v m="$middle" -v e="$end" -v b="$best" -v n="$(($2 * $3))" '
            BEGIN { v = ((e - m) - (m - s)) * 1000 / n; print (b == "" || v < b) ? v : b }')
    done
    printf '%.3f' "$best"
}
# The delete runs SHELL_RUNS times, each after 100 stale tests were added (untimed); the median of
# the shell's own timer, in ms.
shell_timed_ms() { # $1: SQL file; $2: SQL run before each, untimed
    {
        for _ in $(seq "$SHELL_RUNS"); do
            printf '%s\n' "$2"
            echo ".timer on"
            cat "$1"
            echo ".timer off"
            echo ".print END"
        done
    } | sqlite3 -cmd ".timeout 10000" "$DB" |
        awk '/^Run Time: real/ { sum += $4 } /^END$/ { printf "%.3f\n", sum * 1000; sum = 0 }' |
        sort -n | awk '{ runs[NR] = $1 } END { printf "%.2f", runs[int((NR + 1) / 2)] }'
}
STALE="INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, Bearbeitet, Druckdaten, Grafikdaten)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
SELECT 'STALE ' || i, '2001-01-01', '14:05:33', 'n', randomblob(3000), randomblob(13000) FROM n;"
LIST_SHELL=$(shell_batch_ms "$SCRATCH/sql/list.sql" 200 1)
SEARCH_SHELL=$(shell_batch_ms "$SCRATCH/sql/search.sql" 1 200)
SHELL_RUNS=5
DELETE_SHELL=$(shell_timed_ms "$SCRATCH/sql/housekeeping.sql" "$STALE")

# --- import of IMPORTS tests beside the sqlite3 shell -------------------------------------------
say "import of $IMPORTS tests, kovactl and the sqlite3 shell (one run each)"
BUILD_DIR="$BUILD_DIR" PARTS=import IMPORTS="$IMPORTS" RUNS=1 bench/kovactl_vs_sqlite.sh \
    >"$SCRATCH/import.txt"
read -r IMPORT_OURS IMPORT_SHELL < <(awk '/^import of/ { print $(NF - 2), $(NF - 1) }' "$SCRATCH/import.txt")

# --- reports --------------------------------------------------------------------------------------
say "reports"
gbench "$SCRATCH/report.json" "$BIN/bench_report"
gbench "$SCRATCH/charts.json" "$BIN/bench_charts"

# --- the table ------------------------------------------------------------------------------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mbps() { awk -v b="$1" 'BEGIN { printf "%.1f MB/s", b / 1e6 }'; }
ms() { awk -v v="$1" 'BEGIN { printf "%.3g ms", v }'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }
R="$SCRATCH/receiver.json" L1="$SCRATCH/load100k.json" L2="$SCRATCH/load1m.json"
S="$SCRATCH/station.json" P="$SCRATCH/report.json" C="$SCRATCH/charts.json"
W="$SCRATCH/window.txt" w="$SCRATCH/window-small.txt"
LOAD100=$(figure "$L1" BM_LoadTest/1/repeats:5_mean real_time)
LOAD1M=$(figure "$L2" BM_LoadTest/1/repeats:5_mean real_time)
EVAL_US=$(figure "$L1" BM_Evaluate real_time)
LIST_OURS=$(figure "$S" BM_UnprocessedFirstPage real_time)
SEARCH_OURS=$(figure "$S" BM_ArchiveSearch real_time)
DELETE_OURS=$(figure "$S" BM_HousekeepingDelete/iterations:5 real_time)
RENDER=$(figure "$C" BM_BarReport real_time)

echo "KOVA Assistant benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), sqlite3 $(sqlite3 --version | cut -d' ' -f1)"
echo
row "Work" "Ours" "Reference" "Ratio" "Target"
row "---" "---:" "---:" "---:" "---"
CAPTURE=$(figure "$R" BM_ReceiveAndCapture/1 bytes_per_second)
STORED=$(figure "$R" BM_ReceiveAndCapture/0 bytes_per_second)
row "Receiver + capture, realistic tests, texts built (no store)" "$(mbps "$CAPTURE")" \
    "0.00096 MB/s (the line)" "$(ratio "$CAPTURE" 960)" ">= 50 MB/s"
row "Receiver + capture, every test stored as it ends" "$(mbps "$STORED")" \
    "0.00096 MB/s (the line)" "$(ratio "$STORED" 960)" ">= 50 MB/s"
row "Receiver alone, mixed frames" "$(mbps "$(figure "$R" BM_ReceiveMixedStream bytes_per_second)")" \
    "0.00096 MB/s (the line)" "$(ratio "$(figure "$R" BM_ReceiveMixedStream bytes_per_second)" 960)" "-"
row "LoadTest + decode, 1,000,000 tests (vehicle row current)" "$(ms "$LOAD1M")" \
    "$(ms "$LOAD100") at 100,000" "$(ratio "$LOAD1M" "$LOAD100")" "< 2 ms"
row "LoadTest + decode, 1,000,000 tests (vehicle row written)" \
    "$(ms "$(figure "$L2" BM_LoadTest/0/repeats:5_mean real_time)")" \
    "$(ms "$(figure "$L1" BM_LoadTest/0/repeats:5_mean real_time)") at 100,000" \
    "$(ratio "$(figure "$L2" BM_LoadTest/0/repeats:5_mean real_time)" "$(figure "$L1" BM_LoadTest/0/repeats:5_mean real_time)")" "-"
row "LoadTest + decode + evaluate, 1,000,000 tests" \
    "$(ms "$(awk -v a="$LOAD1M" -v b="$EVAL_US" 'BEGIN { print a + b / 1000 }')")" \
    "$(ms "$(awk -v a="$LOAD100" -v b="$EVAL_US" 'BEGIN { print a + b / 1000 }')") at 100,000" "-" "-"
row "Decode alone (a view re-decoding), 1,000,000 tests" \
    "$(ms "$(figure "$L2" BM_DecodeTest/repeats:5_mean real_time)")" \
    "$(ms "$(figure "$L1" BM_DecodeTest/repeats:5_mean real_time)") at 100,000" "-" "-"
row "Unprocessed list, first page, 1,000,000 tests" "$(ms "$LIST_OURS")" "$(ms "$LIST_SHELL") sqlite3" \
    "$(ratio "$LIST_OURS" "$LIST_SHELL")" "< 50 ms, <= 1.5x"
row "Archive search by registration, 1,000,000 tests" "$(ms "$SEARCH_OURS")" \
    "$(ms "$SEARCH_SHELL") sqlite3" "$(ratio "$SEARCH_OURS" "$SEARCH_SHELL")" "< 50 ms, <= 1.5x"
row "Housekeeping delete of 100 stale tests, 1,000,000 tests" "$(ms "$DELETE_OURS")" \
    "$(ms "$DELETE_SHELL") sqlite3" "$(ratio "$DELETE_OURS" "$DELETE_SHELL")" "<= 1.5x"
row "Import of $IMPORTS tests (kovactl, one synced commit each)" "$IMPORT_OURS s" \
    "$IMPORT_SHELL s sqlite3" "$(ratio "$IMPORT_OURS" "$IMPORT_SHELL")" "<= 1.5x"
row "Numeric preview render (600 dpi printer page)" "$(ms "$(figure "$P" BM_NumericPreview/0 real_time)")" \
    "-" "-" "< 5 ms"
row "Curve report, both axles, 300 dpi" "$(ms "$(figure "$C" BM_CurveReport/1 real_time)")" "-" "-" "-"
row "Curve report, front axle with pedal, 300 dpi" "$(ms "$(figure "$C" BM_CurveReport/3 real_time)")" \
    "-" "-" "-"
row "Bar report, 300 dpi" "$(ms "$RENDER")" "-" "-" "-"
row "Numeric report written as PDF" "$(ms "$(figure "$C" BM_WriteReportFile/0 real_time)")" "-" "-" "-"
row "Numeric report written as PNG, 300 dpi" "$(ms "$(figure "$C" BM_WriteReportFile/1 real_time)")" \
    "-" "-" "-"
row "Start-up to the shown main window, 1,000,000 tests" \
    "$(window_figure "$W" "start-up to the shown") ms" "$(window_figure "$w" "start-up to the shown") ms, 1 test" \
    "-" "< 1000 ms"
row "Peak memory (max RSS), 1,000,000 tests, archive scrolled to its end" \
    "$(window_figure "$W" "peak memory") MB" "$(window_figure "$w" "peak memory") MB, 1 test" "-" "< 150 MB"
