# Sourced by the benchmark scripts that time kovactl against the sqlite3 shell.

# Seconds a command takes, wall clock; its standard output is dropped.
seconds_of() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
# The smaller of two figures; an empty first one counts as none.
min_of() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

# fill_station DB TESTS [VEHICLES [PRINT CURVE]] fills the station database DB (made by
# kovactl with its tables) with TESTS unprocessed tests of realistic size (3 KB print data, 13 KB
# curve data) over VEHICLES vehicles (default 20,000), each with its vehicle row. With PRINT and
# CURVE (files of stored texts, such as the fixtures of tests/fixtures) every test carries those
# texts, so that it decodes as a real test; else random bytes of the same size.
fill_station() {
    local db="$1" tests="$2" vehicles="${3:-20000}" print="${4:-}" curve="${5:-}"
    local texts="randomblob(3 * 1024), randomblob(13 * 1024)"
    [ -n "$print" ] && texts="readfile('$print'), readfile('$curve')"
    echo "Filling $tests tests of $vehicles vehicles into $db ..." >&2
    sqlite3 "$db" <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $tests)
INSERT INTO Messungen (Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU, Bearbeitet,
                       Druckdaten, Grafikdaten)
SELECT 'RO-MS ' || (i % $vehicles), '2026-12-15', '14:05:33', '4711    ', i, '06.2027', '05.2027',
       'n', $texts FROM n;
INSERT INTO Kfz (Kennzeichen, Name, Vorname)
SELECT DISTINCT Kennzeichen, 'Muster', 'Erika' FROM Messungen;
COMMIT;
SQL
}
