#!/usr/bin/env bash
# kovactl backup and restore against the sqlite3 shell's .backup and .restore of the same station
# database: TESTS stored tests (default 100,000; each with a 3 KB print text and a 13 KB curve
# text, about 1.6 GB), every figure the best of RUNS runs (default 2), wall-clock seconds, the two
# programs taking turns. Run by hand, not in CI:
#   bench/backup_vs_sqlite.sh                  uses ./build
#   BUILD_DIR=dir TESTS=20000 RUNS=3 bench/backup_vs_sqlite.sh
# kovactl restore also compares every row and field of the copy with the backup (as migrate
# does); the shell's .restore only copies pages. The scratch folder (TMPDIR, default /tmp) needs
# room for about four copies of the database; it is removed at the end.
. "$(dirname "$0")/common.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
TESTS="${TESTS:-100000}"
RUNS="${RUNS:-2}"
KOVACTL="$BUILD_DIR/bin/kovactl"
[ -x "$KOVACTL" ] || { echo "$KOVACTL is missing: build first (./setup.sh)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is missing" >&2; exit 1; }

SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/backup-vs-sqlite.XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH" XDG_CONFIG_HOME="$SCRATCH/config"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
compare() {
    local ours="$1" shell="$2"
    OURS_BEST="" SHELL_BEST=""
    for _ in $(seq "$RUNS"); do
        sync
        OURS_BEST=$(min_of "$OURS_BEST" "$(seconds_of $ours)")
        sync
        SHELL_BEST=$(min_of "$SHELL_BEST" "$(seconds_of $shell)")
    done
}

STATION="$SCRATCH/station"
mkdir -p "$STATION"
"$KOVACTL" --workdir "$STATION" list >/dev/null # creates the database with its tables
DB="$STATION/kovadb/kovadb.sqlite"
fill_station "$DB" "$TESTS"
SIZE=$(stat -c %s "$DB")

backup_ours() { rm -f "$SCRATCH/ours.kovabackup"; "$KOVACTL" --workdir "$STATION" backup "$SCRATCH/ours.kovabackup"; }
backup_shell() { rm -f "$SCRATCH/shell.sqlite"; sqlite3 "$DB" ".backup '$SCRATCH/shell.sqlite'"; }
restore_ours() { rm -rf "$SCRATCH/restored"; mkdir "$SCRATCH/restored"; "$KOVACTL" --workdir "$SCRATCH/restored" restore "$SCRATCH/ours.kovabackup"; }
restore_shell() { rm -f "$SCRATCH/restored.sqlite"; sqlite3 "$SCRATCH/restored.sqlite" ".restore '$SCRATCH/shell.sqlite'"; }

compare backup_ours backup_shell
BACKUP_OURS=$OURS_BEST BACKUP_SHELL=$SHELL_BEST
compare restore_ours restore_shell
RESTORE_OURS=$OURS_BEST RESTORE_SHELL=$SHELL_BEST
[ "$(sqlite3 "$SCRATCH/restored/kovadb/kovadb.sqlite" 'SELECT COUNT(*) FROM Messungen')" = "$TESTS" ]

echo "kovactl backup/restore against the sqlite3 shell ($(sqlite3 --version | cut -d' ' -f1)), $TESTS tests, $((SIZE / 1048576)) MB, best of $RUNS runs, seconds"
printf '%-34s %10s %10s %8s\n' "" "kovactl" "sqlite3" "ratio"
printf '%-34s %10s %10s %8s\n' "backup (.backup)" "$BACKUP_OURS" "$BACKUP_SHELL" "$(ratio "$BACKUP_OURS" "$BACKUP_SHELL")"
printf '%-34s %10s %10s %8s\n' "restore, checked (.restore)" "$RESTORE_OURS" "$RESTORE_SHELL" "$(ratio "$RESTORE_OURS" "$RESTORE_SHELL")"
