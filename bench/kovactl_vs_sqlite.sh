#!/usr/bin/env bash
# kovactl against the sqlite3 shell, side by side in one run, on the same database file:
#   list:   `kovactl list` and `kovactl list --archive` against the shell running the same SELECT
#           over TESTS stored tests (default 100,000; every test carries a 3 KB print text and a
#           13 KB curve text, so the table is about 1.6 GB).
#   import: `kovactl import` of IMPORTS copies of the realistic lane stream (default 1,000)
#           against the shell inserting the same rows with the same blobs into the same schema,
#           one transaction per row, journal DELETE and synchronous FULL as kovactl stores them:
#           both are bound by one synced commit per test, the disk's limit.
# Every figure is the median of RUNS paired runs (default 5) with the lowest and highest, wall
# clock, output to /dev/null; the two programs take turns (which goes first alternates), so that
# both meet the same disk and load, and the disk is synced and left to settle before each part.
#   bench/kovactl_vs_sqlite.sh                 uses ./build
#   BUILD_DIR=dir TESTS=20000 bench/kovactl_vs_sqlite.sh
#   PARTS=import IMPORTS=10000 bench/kovactl_vs_sqlite.sh     only one of the two parts
# The scratch folder (TMPDIR, default /tmp) needs room for the table; it is removed at the end.
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/paired.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
TESTS="${TESTS:-100000}"
IMPORTS="${IMPORTS:-1000}"
RUNS="${RUNS:-5}"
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


# Times kovactl's command against the shell's, RUNS paired runs after the disk settled; sets
# KOVACTL_MS, SHELL_MS and RATIO ("median lowest highest").
compare() {
    settle
    paired "$RUNS" "$1" "$2"
    KOVACTL_MS=$OURS_MS SHELL_MS=$REF_MS
}
# Tests per second of a run of n tests that took ms, for each of "median lowest highest" (the
# slowest run gives the lowest rate).
rate_spread() { # $1: tests; $2..$4: median lowest highest ms
    awk -v n="$1" -v m="$2" -v a="$3" -v b="$4" \
        'BEGIN { printf "%.0f tests/s (%.0f-%.0f)", n * 1000 / m, n * 1000 / b, n * 1000 / a }'
}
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

LINES=$(list_kovactl | wc -l)
compare list_kovactl list_shell
LIST_KOVACTL=$KOVACTL_MS LIST_SHELL=$SHELL_MS LIST_RATIO=$RATIO

sqlite3 "$DB" "UPDATE Messungen SET Bearbeitet = 'j'"
ARCHIVE_LINES=$(archive_kovactl | wc -l)
compare archive_kovactl archive_shell
ARCHIVE_KOVACTL=$KOVACTL_MS ARCHIVE_SHELL=$SHELL_MS ARCHIVE_RATIO=$RATIO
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
IMPORT_KOVACTL=$KOVACTL_MS IMPORT_SHELL=$SHELL_MS IMPORT_RATIO=$RATIO
SHELL_ROWS=$(sqlite3 "$SCRATCH/shell.sqlite" "SELECT COUNT(*) FROM Messungen")
fi

row() { printf '| %s | %s | %s | %s |\n' "$@"; }
echo "kovactl against the sqlite3 shell ($(sqlite3 --version | cut -d' ' -f1)), median of $RUNS" \
    "paired runs (lowest-highest)"
echo
row "Work" "kovactl" "sqlite3" "Ratio"
row "---" "---:" "---:" "---:"
if wants list; then
    row "list, $LINES of $TESTS tests" "$(ms_spread $LIST_KOVACTL)" "$(ms_spread $LIST_SHELL)" \
        "$(ratio_spread $LIST_RATIO)"
    row "list --archive, $ARCHIVE_LINES of $TESTS tests" "$(ms_spread $ARCHIVE_KOVACTL)" \
        "$(ms_spread $ARCHIVE_SHELL)" "$(ratio_spread $ARCHIVE_RATIO)"
fi
if wants import; then
    row "import of $IMPORTS tests ($STORED / $SHELL_ROWS rows)" "$(ms_spread $IMPORT_KOVACTL)" \
        "$(ms_spread $IMPORT_SHELL)" "$(ratio_spread $IMPORT_RATIO)"
    row "import of $IMPORTS tests, tests per second" "$(rate_spread "$IMPORTS" $IMPORT_KOVACTL)" \
        "$(rate_spread "$IMPORTS" $IMPORT_SHELL)" \
        "$(echo $IMPORT_RATIO | awk '{ printf "%.2fx (%.2f-%.2f)", 1 / $1, 1 / $3, 1 / $2 }')"
fi
