#!/usr/bin/env bash
# Every benchmark of the assistant in one run, printed as one table: each figure beside its
# reference, measured in the same run on the same machine and files. A figure set against a
# reference program or station is the median of RUNS (default 5) paired runs that take turns,
# with the lowest and highest; the disk is synced and left to settle before anything is timed.
#   bench/run-all.sh [BUILD_DIR]                       (default build)
# STATION (default /tmp/kova-bench-station) holds the station of 1,000,000 tests (STATION_TESTS)
# that bench_mainwindow builds once (about 16 GB) and every later run reuses. IMPORTS (default 1000)
# sets the size of the import comparison. The work files go to TMPDIR (about 3 GB); KEEP=DIR keeps
# the programs' own outputs there.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
BIN="$BUILD_DIR/bin"
STATION="${STATION:-/tmp/kova-bench-station}"
# The station's size: 1,000,000 tests unless STATION_TESTS says otherwise (for a station that
# fits a smaller disk; its own folder, STATION, then).
STATION_TESTS="${STATION_TESTS:-1000000}"
N=$(echo "$STATION_TESTS" | sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta')
IMPORTS="${IMPORTS:-1000}"
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is missing (apt-get install sqlite3)" >&2; exit 1; }
RUNS="${RUNS:-5}"
cmake --build "$BUILD_DIR" -j 2 --target bench_framereceiver bench_loadtest bench_report \
    bench_charts bench_pdf bench_station bench_mainwindow qtsql_floor kovactl lanesim >/dev/null
. bench/paired.sh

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
mkdir -p "$SCRATCH/small/config"
# Built once when missing (with synchronous=OFF, written back for seconds after): untimed, and the
# disk settles before the timed starts.
[ -f "$STATION/kovadb/kovadb.sqlite" ] ||
    XDG_CONFIG_HOME="$STATION/config" "$BIN/bench_mainwindow" "$STATION" "$STATION_TESTS" >/dev/null
XDG_CONFIG_HOME="$SCRATCH/small/config" "$BIN/bench_mainwindow" "$SCRATCH/small" 1 >/dev/null
settle
# RUNS starts on each station, taking turns; each run's figures are kept.
big_window() {
    XDG_CONFIG_HOME="$STATION/config" "$BIN/bench_mainwindow" "$STATION" "$STATION_TESTS" \
        >>"$SCRATCH/window.txt"
}
small_window() {
    XDG_CONFIG_HOME="$SCRATCH/small/config" "$BIN/bench_mainwindow" "$SCRATCH/small" 1 \
        >>"$SCRATCH/window-small.txt"
}
paired "$RUNS" big_window small_window
# "median lowest highest" of a figure over the runs of a file (the warm-up run left out).
window_figure() { # $1: file; $2: the start of the line
    awk -v what="$2" 'index($0, what) == 1 { print $(NF - 1) }' "$1" | tail -n +2 >"$SCRATCH/figure"
    median_spread "$SCRATCH/figure"
}
window_cell() { # $1: file; $2: the start of the line; $3: unit
    window_figure "$1" "$2" | awk -v u="$3" '{ printf "%.4g %s (%.4g-%.4g)", $1, u, $2, $3 }'
}

# --- receiver and capture -----------------------------------------------------------------------
say "receiver and capture"
gbench "$SCRATCH/receiver.json" "$BIN/bench_framereceiver"

# --- LoadTest, decode, evaluate -----------------------------------------------------------------
say "LoadTest at 100,000 tests (database built in TMPDIR)"
gbench "$SCRATCH/load100k.json" "$BIN/bench_loadtest"
say "LoadTest at $N tests (the station)"
KOVA_BENCH_STATION="$STATION" gbench "$SCRATCH/load1m.json" "$BIN/bench_loadtest" \
    --benchmark_filter='BM_LoadTest|BM_DecodeTest'

# --- lists and housekeeping at 1,000,000 tests, beside the sqlite3 shell --------------------------
say "lists and housekeeping at $N tests ($RUNS paired runs)"
DB="$STATION/kovadb/kovadb.sqlite"
# A statement that reads a page takes well under the shell timer's millisecond: the file's
# statements run REPEAT times in one shell, timed from outside, less the same shell running as many
# empty statements (its start and the opening of the file); ms per one of RUNS runs the file holds
# (search.sql holds the searches of 200 vehicles).
shell_batch_ms() { # $1: SQL file; $2: REPEAT; $3: RUNS
    local work="$SCRATCH/batch.sql" empty="$SCRATCH/empty.sql" start middle end
    for _ in $(seq "$2"); do cat "$1"; done >"$work"
    sed 's/.*/SELECT 1;/' "$work" >"$empty"
    start=$EPOCHREALTIME
    sqlite3 "$DB" <"$empty" >/dev/null
    middle=$EPOCHREALTIME
    sqlite3 "$DB" <"$work" >/dev/null
    end=$EPOCHREALTIME
    awk -v s="$start" -v m="$middle" -v e="$end" -v n="$(($2 * $3))" \
        'BEGIN { printf "%.4f\n", ((e - m) - (m - s)) * 1000 / n }'
}
# The delete, after 100 stale tests were added (untimed); the shell's own timer, in ms.
shell_timed_ms() { # $1: SQL file; $2: SQL run before it, untimed
    {
        printf '%s\n' "$2"
        echo ".timer on"
        cat "$1"
        echo ".timer off"
    } | sqlite3 -cmd ".timeout 10000" "$DB" |
        awk '/^Run Time: real/ { sum += $4 } END { printf "%.4f\n", sum * 1000 }'
}
STALE="INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, Bearbeitet, Druckdaten, Grafikdaten)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
SELECT 'STALE ' || i, '2001-01-01', '14:05:33', 'n', randomblob(3000), randomblob(13000) FROM n;"
# One run of ours (bench_station, which also writes the statements it ran into sql/) and one of
# the shell replaying them; the figures of each run appended to files of their own.
station_ours() {
    KOVA_BENCH_STATION="$STATION" KOVA_BENCH_SQL="$SCRATCH/sql" \
        gbench "$SCRATCH/station.json" "$BIN/bench_station"
    figure "$SCRATCH/station.json" BM_UnprocessedFirstPage real_time >>"$SCRATCH/list.ours"
    figure "$SCRATCH/station.json" BM_ArchiveSearch real_time >>"$SCRATCH/search.ours"
    figure "$SCRATCH/station.json" BM_HousekeepingDelete/iterations:5 real_time \
        >>"$SCRATCH/delete.ours"
}
station_shell() {
    shell_batch_ms "$SCRATCH/sql/list.sql" 200 1 >>"$SCRATCH/list.shell"
    shell_batch_ms "$SCRATCH/sql/search.sql" 1 200 >>"$SCRATCH/search.shell"
    shell_timed_ms "$SCRATCH/sql/housekeeping.sql" "$STALE" >>"$SCRATCH/delete.shell"
}
settle
station_ours # writes the statements the shell replays; not counted
rm -f "$SCRATCH"/*.ours
for i in $(seq "$RUNS"); do
    if ((i % 2)); then station_ours && station_shell; else station_shell && station_ours; fi
done
# "median lowest highest" of ours, of the shell and of the per-run ratios of a figure.
station_figures() { # $1: list, search or delete
    paste "$SCRATCH/$1.ours" "$SCRATCH/$1.shell" | awk '{ printf "%.4f\n", $1 / $2 }' \
        >"$SCRATCH/$1.ratio"
    echo "$(median_spread "$SCRATCH/$1.ours")|$(median_spread "$SCRATCH/$1.shell")|$(median_spread "$SCRATCH/$1.ratio")"
}
IFS='|' read -r LIST_OURS LIST_SHELL LIST_RATIO <<<"$(station_figures list)"
IFS='|' read -r SEARCH_OURS SEARCH_SHELL SEARCH_RATIO <<<"$(station_figures search)"
IFS='|' read -r DELETE_OURS DELETE_SHELL DELETE_RATIO <<<"$(station_figures delete)"

# --- import of IMPORTS tests beside the sqlite3 shell -------------------------------------------
say "import of $IMPORTS tests, kovactl and the sqlite3 shell ($RUNS paired runs)"
BUILD_DIR="$BUILD_DIR" PARTS=import IMPORTS="$IMPORTS" RUNS="$RUNS" bench/kovactl_vs_sqlite.sh \
    >"$SCRATCH/import.txt"
# The cells of a row of that table, by the start of its first cell.
import_cell() { # $1: the row's start; $2: the cell (2 kovactl, 3 sqlite3, 4 ratio)
    awk -F' [|] ' -v what="| $1" -v cell="$2" 'index($0, what) == 1 { sub(/ [|]$/, "", $NF); print $cell; exit }' \
        "$SCRATCH/import.txt"
}

# --- kovactl's start and the PDF against a bare Qt page ------------------------------------------
say "kovactl's start beside the sqlite3 shell"
RUNS=$((RUNS * 4 + 1)) bench/kovactl_startup.sh "$BUILD_DIR" >"$SCRATCH/startup.txt"
startup_cell() { # $1: the row's start; $2: the cell
    awk -F' [|] ' -v what="| $1" -v cell="$2" 'index($0, what) == 1 { sub(/ [|]$/, "", $NF); print $cell; exit }' \
        "$SCRATCH/startup.txt"
}
say "the PDF of a report against a bare QPdfWriter page"
"$BIN/bench_pdf" --benchmark_repetitions="$RUNS" --benchmark_enable_random_interleaving=true \
    --benchmark_format=json >"$SCRATCH/pdf.json" 2>/dev/null

# --- reports --------------------------------------------------------------------------------------
say "reports"
gbench "$SCRATCH/report.json" "$BIN/bench_report"
gbench "$SCRATCH/charts.json" "$BIN/bench_charts"

# --- the table ------------------------------------------------------------------------------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mbps() { awk -v b="$1" 'BEGIN { printf "%.1f MB/s", b / 1e6 }'; }
ms() { awk -v v="$1" 'BEGIN { printf "%.3g ms", v }'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }
# The repetitions of a benchmark of bench_pdf (its real times in ms), and the per-repetition
# ratios of the report to the bare page (the repetitions were interleaved).
pdf_times() { # $1: the benchmark
    awk -v name="$1" '
        $1 == "\"name\":" { current = $2; gsub(/^"|",?$/, "", current) }
        $1 == "\"run_type\":" { type = $2 }
        current == name && type ~ /iteration/ && $1 == "\"real_time\":" { v = $2; sub(/,$/, "", v); print v }' \
        "$SCRATCH/pdf.json"
}
pdf_cell() { # $1: the benchmark
    pdf_times "$1" >"$SCRATCH/figure"
    median_spread "$SCRATCH/figure" | awk '{ printf "%.3g ms (%.3g-%.3g)", $1, $2, $3 }'
}
pdf_ratio() {
    paste <(pdf_times BM_ReportPdf) <(pdf_times BM_BarePdfPage/0) | awk '{ printf "%.4f\n", $1 / $2 }' \
        >"$SCRATCH/figure"
    ratio_spread $(median_spread "$SCRATCH/figure")
}
R="$SCRATCH/receiver.json" L1="$SCRATCH/load100k.json" L2="$SCRATCH/load1m.json"
S="$SCRATCH/station.json" P="$SCRATCH/report.json" C="$SCRATCH/charts.json"
W="$SCRATCH/window.txt" w="$SCRATCH/window-small.txt"
LOAD100=$(figure "$L1" BM_LoadTest/1/repeats:5_mean real_time)
LOAD1M=$(figure "$L2" BM_LoadTest/1/repeats:5_mean real_time)
EVAL_US=$(figure "$L1" BM_Evaluate real_time)
RENDER=$(figure "$C" BM_BarReport real_time)

echo "KOVA Assistant benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), sqlite3 $(sqlite3 --version | cut -d' ' -f1)"
echo "Against a reference: the median of $RUNS paired runs taking turns (lowest-highest)."
echo
row "Work" "Ours" "Reference" "Ratio" "Target"
row "---" "---:" "---:" "---:" "---"
CAPTURE=$(figure "$R" BM_ReceiveAndCapture/1 bytes_per_second)
STORED=$(figure "$R" BM_ReceiveAndCapture/0 bytes_per_second)
row "Receiver + capture, realistic tests, texts built (no store)" "$(mbps "$CAPTURE")" \
    "0.00096 MB/s (the line)" "$(ratio "$CAPTURE" 960)" ">= 50 MB/s"
row "Receiver + capture, every test stored as it ends, the disk not waited for" "$(mbps "$STORED")" \
    "0.00096 MB/s (the line)" "$(ratio "$STORED" 960)" "-"
# Stored as it ends, each test is one synced commit: the disk's limit, the same for the shell
# committing the same rows one by one.
row "Receiver + capture, every test stored as it ends: one synced commit per test (kovactl import)" \
    "$(import_cell "import of $IMPORTS tests, tests per second" 2)" \
    "$(import_cell "import of $IMPORTS tests, tests per second" 3) sqlite3, a commit per row" \
    "$(import_cell "import of $IMPORTS tests, tests per second" 4)" ">= 0.67x (1 / 1.5)"
row "Receiver alone, mixed frames" "$(mbps "$(figure "$R" BM_ReceiveMixedStream bytes_per_second)")" \
    "0.00096 MB/s (the line)" "$(ratio "$(figure "$R" BM_ReceiveMixedStream bytes_per_second)" 960)" "-"
row "LoadTest + decode, $N tests (vehicle row current)" "$(ms "$LOAD1M")" \
    "$(ms "$LOAD100") at 100,000" "$(ratio "$LOAD1M" "$LOAD100")" "< 2 ms"
row "LoadTest + decode, $N tests (vehicle row written)" \
    "$(ms "$(figure "$L2" BM_LoadTest/0/repeats:5_mean real_time)")" \
    "$(ms "$(figure "$L1" BM_LoadTest/0/repeats:5_mean real_time)") at 100,000" \
    "$(ratio "$(figure "$L2" BM_LoadTest/0/repeats:5_mean real_time)" "$(figure "$L1" BM_LoadTest/0/repeats:5_mean real_time)")" "-"
row "LoadTest + decode + evaluate, $N tests" \
    "$(ms "$(awk -v a="$LOAD1M" -v b="$EVAL_US" 'BEGIN { print a + b / 1000 }')")" \
    "$(ms "$(awk -v a="$LOAD100" -v b="$EVAL_US" 'BEGIN { print a + b / 1000 }')") at 100,000" "-" "-"
row "Decode alone (a view re-decoding), $N tests" \
    "$(ms "$(figure "$L2" BM_DecodeTest/repeats:5_mean real_time)")" \
    "$(ms "$(figure "$L1" BM_DecodeTest/repeats:5_mean real_time)") at 100,000" "-" "-"
row "Unprocessed list, first page, $N tests" "$(ms_spread $LIST_OURS)" \
    "$(ms_spread $LIST_SHELL) sqlite3" "$(ratio_spread $LIST_RATIO)" "< 50 ms, <= 1.5x"
row "Archive search by registration, $N tests" "$(ms_spread $SEARCH_OURS)" \
    "$(ms_spread $SEARCH_SHELL) sqlite3" "$(ratio_spread $SEARCH_RATIO)" "< 50 ms, <= 1.5x"
row "Housekeeping delete of 100 stale tests, $N tests" "$(ms_spread $DELETE_OURS)" \
    "$(ms_spread $DELETE_SHELL) sqlite3" "$(ratio_spread $DELETE_RATIO)" "<= 1.5x"
row "Import of $IMPORTS tests (kovactl, one synced commit each)" \
    "$(import_cell "import of $IMPORTS tests (" 2)" "$(import_cell "import of $IMPORTS tests (" 3) sqlite3" \
    "$(import_cell "import of $IMPORTS tests (" 4)" "<= 1.5x"
row "kovactl list, empty station" "$(startup_cell "list, empty station" 2)" \
    "$(startup_cell "list, empty station" 3) sqlite3 select 1" \
    "$(startup_cell "list, empty station" 4)" "<= 2.5x"
row "kovactl list, 500 unprocessed tests" "$(startup_cell "list, 500 unprocessed" 2)" \
    "$(startup_cell "list, 500 unprocessed" 3) sqlite3 SELECT" \
    "$(startup_cell "list, 500 unprocessed" 4)" "<= 1.5x"
row "kovactl list, empty station, CPU time" "$(startup_cell "list, empty station / select 1, CPU" 2)" \
    "$(startup_cell "list, empty station / select 1, CPU" 3) sqlite3 select 1" \
    "$(startup_cell "list, empty station / select 1, CPU" 4)" "-"
row "kovactl list, empty station, CPU time, beside a bare Qt SQL program" \
    "$(startup_cell "list, empty station / qtsql_floor, CPU" 2)" \
    "$(startup_cell "list, empty station / qtsql_floor, CPU" 3) qtsql_floor" \
    "$(startup_cell "list, empty station / qtsql_floor, CPU" 4)" "-"
row "Numeric preview render (600 dpi printer page)" "$(ms "$(figure "$P" BM_NumericPreview/0 real_time)")" \
    "-" "-" "< 5 ms"
row "Curve report, both axles, 300 dpi" "$(ms "$(figure "$C" BM_CurveReport/1 real_time)")" "-" "-" "-"
row "Curve report, front axle with pedal, 300 dpi" "$(ms "$(figure "$C" BM_CurveReport/3 real_time)")" \
    "-" "-" "-"
row "Bar report, 300 dpi" "$(ms "$RENDER")" "-" "-" "-"
row "Numeric report written as PDF" "$(ms "$(figure "$C" BM_WriteReportFile/0 real_time)")" "-" "-" "-"
row "Numeric report written as PDF, 1200 dpi" "$(pdf_cell BM_ReportPdf)" \
    "$(pdf_cell BM_BarePdfPage/0) bare QPdfWriter page" "$(pdf_ratio)" "<= 1.2x"
row "Bare QPdfWriter page, pictures as JPEG (Qt's default), 1200 dpi" "$(pdf_cell BM_BarePdfPage/1)" \
    "-" "-" "-"
row "Numeric report written as PNG, 300 dpi" "$(ms "$(figure "$C" BM_WriteReportFile/1 real_time)")" \
    "-" "-" "-"
row "Start-up to the shown main window, $N tests" \
    "$(window_cell "$W" "start-up to the shown" ms)" "$(window_cell "$w" "start-up to the shown" ms), 1 test" \
    "-" "< 1000 ms"
row "Peak memory (max RSS), $N tests, archive scrolled to its end" \
    "$(window_cell "$W" "peak memory" MB)" "$(window_cell "$w" "peak memory" MB), 1 test" "-" "< 150 MB"
