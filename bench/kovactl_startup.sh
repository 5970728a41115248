#!/usr/bin/env bash
# What a kovactl command costs beside the sqlite3 shell on the same file: `kovactl list` of an
# empty station against `sqlite3 FILE 'select 1'` (the fixed cost of a call: loading the program
# and its libraries, the application, the database opened), and `kovactl list` of the 500
# unprocessed tests against the shell running the same SELECT. Beside them the least any program
# on Qt's SQL layer pays for the same (qtsql_floor: a core application, the driver, the file
# opened, "select 1"), and what handing a call over to kovactl-full costs: `kovactl report 1
# --pdf` against `kovactl-full report 1 --pdf`. Paired runs, alternating, the median of RUNS
# (default 21) with the lowest and highest: wall clock, and where perf is installed the CPU time
# (task-clock) of the same calls, which the other work of a busy machine does not stretch.
#   bench/kovactl_startup.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/paired.sh
BUILD_DIR="${1:-build}"
KOVACTL="$BUILD_DIR/bin/kovactl"
FULL_PROGRAM="$BUILD_DIR/bin/kovactl-full"
FLOOR="$BUILD_DIR/bin/qtsql_floor"
LANESIM="$BUILD_DIR/bin/lanesim"
RUNS="${RUNS:-21}"
for program in "$KOVACTL" "$FLOOR"; do
    [ -x "$program" ] || { echo "$program is missing: build first (./setup.sh)" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is missing (apt-get install sqlite3)" >&2; exit 1; }

SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/kovactl-startup.XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH" XDG_CONFIG_HOME="$SCRATCH/config"

EMPTY="$SCRATCH/empty" FULL="$SCRATCH/full"
mkdir -p "$EMPTY" "$FULL"
"$KOVACTL" --workdir "$EMPTY" list >/dev/null # creates the database with its tables
"$KOVACTL" --workdir "$FULL" list >/dev/null
. bench/common.sh
fill_station "$FULL/kovadb/kovadb.sqlite" 500 2>/dev/null
REPORT="$SCRATCH/report"
mkdir -p "$REPORT"
"$LANESIM" --make-stream tests/fixtures/realistic-printdata.txt \
    tests/fixtures/realistic-curvedata.txt >"$SCRATCH/one.stream"
"$KOVACTL" --workdir "$REPORT" import "$SCRATCH/one.stream" >/dev/null
settle

UNPROCESSED="SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU FROM Messungen WHERE Bearbeitet = 'n' ORDER BY Id"
# Each call as a command (NAME_cmd) and as a function of that name that runs it.
empty_kovactl_cmd=("$KOVACTL" --workdir "$EMPTY" list)
empty_shell_cmd=(sqlite3 "$EMPTY/kovadb/kovadb.sqlite" 'select 1')
full_kovactl_cmd=("$KOVACTL" --workdir "$FULL" list)
full_shell_cmd=(sqlite3 -separator $'\t' "$FULL/kovadb/kovadb.sqlite" "$UNPROCESSED")
floor_qt_cmd=("$FLOOR" "$EMPTY/kovadb/kovadb.sqlite")
report_kovactl_cmd=("$KOVACTL" --workdir "$REPORT" report 1 --kind numeric --pdf "$SCRATCH/a.pdf")
report_full_cmd=("$FULL_PROGRAM" --workdir "$REPORT" report 1 --kind numeric --pdf "$SCRATCH/b.pdf")
for call in empty_kovactl empty_shell full_kovactl full_shell floor_qt report_kovactl report_full; do
    eval "$call() { \"\${${call}_cmd[@]}\"; }"
done

# CPU milliseconds (user and system, perf's task-clock) of one run of a call.
cpu_ms() {
    local -n command="${1}_cmd"
    perf stat -x, -e task-clock -o "$SCRATCH/perf.txt" -- "${command[@]}" >/dev/null 2>&1
    awk -F, '$3 == "task-clock" || $3 ~ /^task-clock/ { print $1; exit }' "$SCRATCH/perf.txt"
}
# The same pairs as paired, by CPU time.
paired_cpu() { # $1: RUNS; $2: ours; $3: the reference
    local i a b
    : >"$SCRATCH/cpu.ours"
    : >"$SCRATCH/cpu.ref"
    : >"$SCRATCH/cpu.ratio"
    for i in $(seq "$1"); do
        if ((i % 2)); then a=$(cpu_ms "$2"); b=$(cpu_ms "$3"); else b=$(cpu_ms "$3"); a=$(cpu_ms "$2"); fi
        echo "$a" >>"$SCRATCH/cpu.ours"
        echo "$b" >>"$SCRATCH/cpu.ref"
        awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }' >>"$SCRATCH/cpu.ratio"
    done
    OURS_MS=$(median_spread "$SCRATCH/cpu.ours")
    REF_MS=$(median_spread "$SCRATCH/cpu.ref")
    RATIO=$(median_spread "$SCRATCH/cpu.ratio")
}
# A row of the table: the work, its two sides and its target, by wall clock and by CPU time.
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }
measure() { # $1: the work; $2: ours; $3: the reference; $4: the target
    paired "$RUNS" "$2" "$3"
    row "$1" "$(ms_spread $OURS_MS)" "$(ms_spread $REF_MS)" "$(ratio_spread $RATIO)" "$4"
    if command -v perf >/dev/null && cpu_ms "$3" >/dev/null && [ -n "$(cpu_ms "$3")" ]; then
        paired_cpu "$RUNS" "$2" "$3"
        row "$1, CPU time" "$(ms_spread $OURS_MS)" "$(ms_spread $REF_MS)" \
            "$(ratio_spread $RATIO)" "-"
    fi
}
echo "kovactl beside the sqlite3 shell ($(sqlite3 --version | cut -d' ' -f1)), $(nproc) cores," \
    "load $(cut -d' ' -f1-3 /proc/loadavg); median of $RUNS paired runs (lowest-highest)"
echo
row "Work" "Ours" "Reference" "Ratio" "Target"
row "---" "---:" "---:" "---:" "---"
measure "list, empty station / select 1" empty_kovactl empty_shell "<= 2.5x"
measure "list, 500 unprocessed tests / the same SELECT" full_kovactl full_shell "<= 1.5x"
measure "qtsql_floor (Qt Core + Qt Sql, select 1) / select 1" floor_qt empty_shell "-"
measure "list, empty station / qtsql_floor" empty_kovactl floor_qt "-"
measure "report --pdf, handed over / kovactl-full itself" report_kovactl report_full "-"
