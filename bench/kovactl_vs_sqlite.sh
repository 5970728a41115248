#!/usr/bin/env bash
# kovactl against the sqlite3 shell, side by side in one run, on the same database file:
#   list:   `kovactl list` and `kovactl list --archive` against the shell running the same SELECT
#           over TESTS stored tests (default 100,000; every test carries a 3 KB print text and a
#           13 KB curve text, so the table is about 1.6 GB).
#   import: `kovactl import` of IMPORTS copies of the realistic lane stream (default 1,000)
#           against the shell inserting the same rows with the same blobs into the same schema,
#           one transaction per row, journal DELETE and synchronous FULL as kovactl stores them.
# Every figure is the best of RUNS runs (default 3), wall-clock seconds, output to /dev/null; the
# two programs take turns, so that both meet the same disk and load.
#   bench/kovactl_vs_sqlite.sh                 uses ./build
#   BUILD_DIR=dir TESTS=20000 bench/kovactl_vs_sqlite.sh
#   PARTS=import IMPORTS=10000 bench/kovactl_vs_sqlite.sh     only one of the two parts
# The scratch folder (TMPDIR, default /tmp) needs room for the table; it is removed at the end.
. "$(dirname "$0")/common.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
TESTS="${TESTS:-100000}"
IMPORTS="${IMPORTS:-1000}"
RUNS="${RUNS:-3}"
PARTS="${PARTS:-list import}"
wants() { [[ " $PARTS " == *" $1 "* ]]; }
KOVACTL="$BUILD_DIR/bin/kovactl"
LANESIM="$BUILD_DIR/bin/lanesim"
for program in "$KOVACTL" "$LANESIM"; do
    [ -x "$program" ] || { echo "$program is missing: build first (./setup.sh)" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is missing (apt-get install sqlite3)" >&2; exit 1; }

SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/kovactl-vs-sqlite.XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH" XDG_CONFIG_HOME="$SCRATCH/config"


# Times kovactl's command against the shell's, RUNS times each, taking turns so that both meet
# the same state of the machine (disk write-back, other load); sets KOVACTL_BEST and SHELL_BEST.
compare() {
    local kovactl_command="$1" shell_command="$2"
    KOVACTL_BEST="" SHELL_BEST=""
    sync
    for _ in $(seq "$RUNS"); do
        KOVACTL_BEST=$(min_of "$KOVACTL_BEST" "$(seconds_of $kovactl_command)")
        SHELL_BEST=$(min_of "$SHELL_BEST" "$(seconds_of $shell_command)")
    done
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
shell_query() { sqlite3 -separator $'\t' "$1" "$2"; }

# --- list ---------------------------------------------------------------------------------------
if wants list; then
LISTDIR="$SCRATCH/list"
mkdir -p "$LISTDIR"
"$KOVACTL" --workdir "$LISTDIR" list >/dev/null # creates the database with its tables
DB="$LISTDIR/kovadb/kovadb.sqlite"
fill_station "$DB" "$TESTS"
UNPROCESSED="SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU FROM Messungen WHERE Bearbeitet = 'n' ORDER BY Id"
ARCHIVE="SELECT Messungen.Id, Kfz.Kennzeichen, Messungen.Datum, Messungen.Uhrzeit, Messungen.AuftragsNr, Messungen.Km, Messungen.HU, Messungen.AU, Kfz.Name, Kfz.Vorname FROM Kfz INNER JOIN Messungen ON Kfz.Kennzeichen = Messungen.Kennzeichen WHERE Messungen.Bearbeitet = 'j' ORDER BY Messungen.Id"

list_shell() { shell_query "$DB" "$UNPROCESSED"; }
list_kovactl() { "$KOVACTL" --workdir "$LISTDIR" list; }
archive_shell() { shell_query "$DB" "$ARCHIVE"; }
archive_kovactl() { "$KOVACTL" --workdir "$LISTDIR" list --archive; }

# Both read the warm file: one run of each first.
list_shell >/dev/null
LINES=$(list_kovactl | wc -l)
compare list_kovactl list_shell
LIST_KOVACTL=$KOVACTL_BEST LIST_SHELL=$SHELL_BEST

sqlite3 "$DB" "UPDATE Messungen SET Bearbeitet = 'j'"
archive_shell >/dev/null
ARCHIVE_LINES=$(archive_kovactl | wc -l)
compare archive_kovactl archive_shell
ARCHIVE_KOVACTL=$KOVACTL_BEST ARCHIVE_SHELL=$SHELL_BEST
rm -rf "$LISTDIR"
fi

# --- import -------------------------------------------------------------------------------------
if wants import; then
IMPORTDIR="$SCRATCH/import"
mkdir -p "$IMPORTDIR"
"$LANESIM" --make-stream tests/fixtures/realistic-printdata.txt \
    tests/fixtures/realistic-curvedata.txt >"$SCRATCH/one.bin"
for _ in $(seq "$IMPORTS"); do cat "$SCRATCH/one.bin"; done >"$SCRATCH/stream.bin"

import_once() {
    rm -rf "$IMPORTDIR/kovadb"
    "$KOVACTL" --workdir "$IMPORTDIR" import "$SCRATCH/stream.bin"
}
import_once >/dev/null
STORED=$(sqlite3 "$IMPORTDIR/kovadb/kovadb.sqlite" "SELECT COUNT(*) FROM Messungen")

# The same rows as INSERT statements (blobs as hexadecimal literals), each its own transaction,
# into an empty database of the same schema with the settings kovactl stores with.
SCHEMA=$(sqlite3 "$IMPORTDIR/kovadb/kovadb.sqlite" .schema | grep -v sqlite_sequence)
{
    echo "PRAGMA journal_mode=DELETE;"
    echo "PRAGMA synchronous=FULL;"
    sqlite3 "$IMPORTDIR/kovadb/kovadb.sqlite" ".mode insert Messungen" \
        "SELECT NULL AS Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, Bearbeitet, AU, Druckdaten, Grafikdaten FROM Messungen ORDER BY Id"
} >"$SCRATCH/inserts.sql"
shell_insert_once() {
    rm -f "$SCRATCH/shell.sqlite"
    echo "$SCHEMA" | sqlite3 "$SCRATCH/shell.sqlite"
    sqlite3 "$SCRATCH/shell.sqlite" <"$SCRATCH/inserts.sql"
}
compare import_once shell_insert_once
IMPORT_KOVACTL=$KOVACTL_BEST IMPORT_SHELL=$SHELL_BEST
SHELL_ROWS=$(sqlite3 "$SCRATCH/shell.sqlite" "SELECT COUNT(*) FROM Messungen")
fi

echo "kovactl against the sqlite3 shell ($(sqlite3 --version | cut -d' ' -f1)), best of $RUNS runs, seconds"
printf '%-44s %10s %10s %8s\n' "" "kovactl" "sqlite3" "ratio"
if wants list; then
    printf '%-44s %10s %10s %8s\n' "list, $LINES of $TESTS tests" "$LIST_KOVACTL" "$LIST_SHELL" \
        "$(ratio "$LIST_KOVACTL" "$LIST_SHELL")"
    printf '%-44s %10s %10s %8s\n' "list --archive, $ARCHIVE_LINES of $TESTS tests" \
        "$ARCHIVE_KOVACTL" "$ARCHIVE_SHELL" "$(ratio "$ARCHIVE_KOVACTL" "$ARCHIVE_SHELL")"
fi
if wants import; then
    printf '%-44s %10s %10s %8s\n' "import of $IMPORTS tests ($STORED / $SHELL_ROWS rows)" \
        "$IMPORT_KOVACTL" "$IMPORT_SHELL" "$(ratio "$IMPORT_KOVACTL" "$IMPORT_SHELL")"
fi
