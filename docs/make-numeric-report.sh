#!/usr/bin/env bash
# Renders the report pictures of docs/ from the realistic car test in tests/fixtures, as kovactl
# prints them at 300 dpi with a company address, a customer and an employee line:
# numeric-report.png, curve-report-1.png (both axles), curve-report-3.png (front axle with the
# pedal force) and bar-report.png. Uses the programs of a build folder (default: build).
#   docs/make-numeric-report.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$root/build}/bin" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp"

# A program folder of its own: kovactl, its pictures and the company address file beside it.
mkdir -p "$tmp/program" "$tmp/work"
cp "$bin/kovactl" "$tmp/program/"
cp -r "$bin/bmps300" "$bin/bmps720" "$bin/bmpsScreen" "$tmp/program/"
python3 - "$tmp/program/Params.ini" <<'PY'
import sys
lines = ["Autohaus Berger GmbH", "Industriestraße 12", "83022 Rosenheim", "Kfz-Meisterbetrieb",
         "Tel. 08031 40 77-0", "Fax 08031 40 77-99", "service@autohaus-berger.de", "www.autohaus-berger.de"]
record = b"".join(line.encode("cp1252")[:49].ljust(51, b"\0") for line in lines)
open(sys.argv[1], "wb").write(record.ljust(7968, b"\0"))
PY

fixtures="$root/tests/fixtures"
"$bin/lanesim" --make-stream "$fixtures/realistic-printdata.txt" "$fixtures/realistic-curvedata.txt" \
    > "$tmp/work/stream.bin"
"$tmp/program/kovactl" --workdir "$tmp/work" import "$tmp/work/stream.bin"
# The first load creates the vehicle row; then the office completes customer and vehicle data.
"$tmp/program/kovactl" --workdir "$tmp/work" report 1 --kind numeric --png "$tmp/first.png" --dpi 72
python3 - "$tmp/work/kovadb/kovadb.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("""UPDATE Kfz SET Fabrikat = 'Volkswagen', Modell = 'Golf VII 1.6 TDI',
              F_id = 'WVWZZZAUZFW123456', Name = 'Schneider', Vorname = 'Maria',
              Strasse = 'Am Anger 5', Plz = '83022', Ort = 'Rosenheim',
              Telefon = '08031 123456', Inspektion = '03.2027'
              WHERE Kennzeichen = 'RO-MS 412'""")
db.execute("UPDATE Messungen SET Uhrzeit = '14:05:33' WHERE Id = 1")
for text in ["Prüfer: J. Wagner", "Prüfer: S. Öztürk",
             "Geprüft von Michael Huber, Kfz-Meister - vielen Dank für Ihren Besuch!"]:
    db.execute("INSERT INTO Mitarbeiter (Text) VALUES (?)", (text,))
db.commit()
PY
report() {
    "$tmp/program/kovactl" --workdir "$tmp/work" report 1 "$@"
}
report --kind numeric --png "$root/docs/numeric-report.png"
report --kind curves --curves 1 --png "$root/docs/curve-report-1.png"
report --kind curves --curves 3 --png "$root/docs/curve-report-3.png"
report --kind bars --png "$root/docs/bar-report.png"
echo "wrote the report pictures into $root/docs"
