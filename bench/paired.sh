# Sourced by the benchmark scripts that time a program against its reference: paired runs that
# take turns, so that both meet the same state of the machine (disk write-back, other load), and
# the median of each side with its spread.

# settle: writes back everything written so far and lets the disk go quiet, so that no run pays
# for an earlier one's writing (a station written with synchronous=OFF is still being written for
# seconds after its program ended).
settle() {
    sync
    sleep "${SETTLE_SECONDS:-2}"
}

# Milliseconds one run of a command takes, wall clock, standard output dropped; timed by the
# shell's own clock (EPOCHREALTIME), so that starting a timer program costs neither side.
run_ms() {
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
}

# median_spread FILE: "median min max" of the numbers in FILE, one a line.
median_spread() {
    sort -g "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f %.3f %.3f\n", m, v[1], v[NR] }'
}

# paired RUNS OURS REFERENCE: runs the two shell functions (or commands) OURS and REFERENCE RUNS
# times each, alternating which goes first, after one untimed run of each (both read a warm file).
# Sets OURS_MS, REF_MS ("median min max" in ms) and RATIO ("median min max" of the per-pair ratios).
paired() {
    local runs="$1" ours="$2" reference="$3" dir i a b
    dir=$(mktemp -d)
    "$ours" >/dev/null
    "$reference" >/dev/null
    for i in $(seq "$runs"); do
        if ((i % 2)); then
            a=$(run_ms "$ours")
            b=$(run_ms "$reference")
        else
            b=$(run_ms "$reference")
            a=$(run_ms "$ours")
        fi
        echo "$a" >>"$dir/ours"
        echo "$b" >>"$dir/reference"
        awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }' >>"$dir/ratio"
    done
    OURS_MS=$(median_spread "$dir/ours")
    REF_MS=$(median_spread "$dir/reference")
    RATIO=$(median_spread "$dir/ratio")
    rm -rf "$dir"
}

# "12.3 ms (11.9-13.0)" from "median min max" in ms; in seconds from 1000 ms on.
ms_spread() {
    awk -v m="$1" -v a="$2" -v b="$3" 'BEGIN {
        if (m >= 1000) printf "%.3g s (%.3g-%.3g)", m / 1000, a / 1000, b / 1000
        else printf "%.3g ms (%.3g-%.3g)", m, a, b }'
}
# "1.23x (1.10-1.31)" from "median min max".
ratio_spread() { awk -v m="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.2fx (%.2f-%.2f)", m, a, b }'; }
