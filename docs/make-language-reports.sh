#!/usr/bin/env bash
# Renders the report pictures of docs/ that show the reports in other languages: the realistic car
# test of tests/fixtures with difference verdicts at and over the limit (front axle 22 % at the
# limit, rear axle 30 % not OK, parking brake 45 % at the limit), printed by kovactl at 300 dpi with
# a company address, a customer and an employee line:
# numeric-report-fr.png, bar-report-fr.png (French), numeric-report-en.png (English), and with the
# shipped language files numeric-report-pl.png (Polish) and numeric-report-ru.png (Russian).
# Uses the programs of a build folder (default: build).
#   docs/make-language-reports.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$root/build}/bin" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp"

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

# The fixture's print data with the right wheel of each brake's last measured point weaker.
fixtures="$root/tests/fixtures"
python3 - "$fixtures/realistic-printdata.txt" "$tmp/work/printdata.txt" <<'PY'
import re, sys
lines = open(sys.argv[1], "rb").read().decode("cp1252").split("\r\n")
for marker, percent in (("$00", 22), ("$01", 30), ("$10", 45)):
    i = lines.index(marker) + 2
    while lines[i + 1].strip() and not lines[i + 1].startswith("$"):
        i += 1
    left = int(lines[i].split()[0])
    m = re.search(r"(\d+)(\s*)$", lines[i])
    right = str(left * (100 - percent) // 100).rjust(len(m.group(1)))
    lines[i] = lines[i][:m.start(1)] + right + lines[i][m.end(1):]
open(sys.argv[2], "wb").write("\r\n".join(lines).encode("cp1252"))
PY
"$bin/lanesim" --make-stream "$tmp/work/printdata.txt" "$fixtures/realistic-curvedata.txt" \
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
    "$tmp/program/kovactl" --workdir "$tmp/work" --lang "$1" report 1 "${@:2}"
}
report fr --kind numeric --png "$root/docs/numeric-report-fr.png"
report fr --kind bars --png "$root/docs/bar-report-fr.png"
report en --kind numeric --png "$root/docs/numeric-report-en.png"
# A Polish or Russian station: the language file's third column, with its country variant.
for code in pl ru; do
    "$tmp/program/kovactl" --workdir "$tmp/work" --language-table "$root/docs/languages-$code.tsv" \
        --lang "$code" report 1 --kind numeric --png "$root/docs/numeric-report-$code.png"
done
echo "wrote the language report pictures into $root/docs"
