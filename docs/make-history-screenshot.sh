#!/usr/bin/env bash
# Takes the screenshot docs/history.png: KovaAssistant under Xvfb with the Openbox window manager,
# on a station whose database holds four tests of one car (two yearly tests, a test failed on the
# front axle's difference and its re-test four days later) and a test of another car; the
# "Verlauf" button (Alt+V) of the unprocessed list opens the history of the newest test, the
# re-test of today. Needs the Debian packages xvfb, x11-utils, imagemagick, openbox, xdotool, sqlite3 and
# python3, and a build folder (default: build).
#   docs/make-history-screenshot.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

mkdir -p "$tmp/station"
fixtures="$root/tests/fixtures"

# The realistic test with the front axle's right forces at a share of the left ones, and another
# registration.
variant() { # PERCENT PLATE OUT
    python3 - "$fixtures/realistic-printdata.txt" "$1" "$2" "$3" <<'PY'
import sys
src, percent, plate, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
lines = open(src, "rb").read().split(b"\n")
front = False
for i, line in enumerate(lines):
    bare = line.strip()
    if bare.startswith(b"$"):
        front = bare == b"$00"
        continue
    if bare.startswith(b"RO-MS 412"):
        lines[i] = plate.encode().ljust(16) + b"\r"
    elif front and bare and not bare.startswith(b"LI"):
        right = int(line[:4]) * percent // 100
        lines[i] = line[:11] + b"%5d" % right + line[16:]
open(out, "wb").write(b"\n".join(lines))
PY
}
percents=(100 97 60 100 100)
plates=("RO-MS 412" "RO-MS 412" "RO-MS 412" "B-KV 77" "RO-MS 412")
for n in 1 2 3 4 5; do
    variant "${percents[n - 1]}" "${plates[n - 1]}" "$tmp/print$n.txt"
    "$bin/lanesim" --make-stream "$tmp/print$n.txt" "$fixtures/realistic-curvedata.txt" \
        > "$tmp/test$n.stream"
    "$bin/kovactl" --workdir "$tmp/station" import "$tmp/test$n.stream" >/dev/null
done
# The tests' days, times and order numbers as the station would have stored them, the re-test
# today; the three earlier tests of the car are filed.
day() { date -d "$1 days ago" +%F; }
sqlite3 "$tmp/station/kovadb/kovadb.sqlite" <<SQL
UPDATE Messungen SET Datum = '$(day 737)', Uhrzeit = '10:12:40', AuftragsNr = '1187', Bearbeitet = 'j' WHERE Id = 1;
UPDATE Messungen SET Datum = '$(day 371)', Uhrzeit = '08:47:05', AuftragsNr = '1302', Bearbeitet = 'j' WHERE Id = 2;
UPDATE Messungen SET Datum = '$(day 4)', Uhrzeit = '09:15:31', AuftragsNr = '1410', Bearbeitet = 'j' WHERE Id = 3;
UPDATE Messungen SET Datum = '$(day 1)', Uhrzeit = '11:02:10', AuftragsNr = '1433' WHERE Id = 4;
UPDATE Messungen SET Datum = '$(day 0)', Uhrzeit = '08:30:22', AuftragsNr = '1410' WHERE Id = 5;
INSERT INTO Kfz (Kennzeichen, Fabrikat, Modell, F_id, Name, Vorname, Ort)
    VALUES ('RO-MS 412', 'VOLKSWAGEN', 'GOLF VII', 'WVWZZZAUZFW1234', 'Muster', 'Max', 'Rosenheim');
SQL
# Settings: print on request, daily deletion, COM1:, German, two plates.
printf '\1\0\0\0\2\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\2\0\0\0' \
    > "$tmp/station/KOVA_Assistant.ini"

start_x 1400x900

(cd "$tmp/station" && exec "$bin/KovaAssistant") &
pids+=($!)
for _ in $(seq 100); do xwininfo -name "KOVA Assistant 6.4" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2
# A click on "Verlauf", the third button at the right of the unprocessed tab.
geometry="$(xwininfo -name "KOVA Assistant 6.4")"
x0="$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")"
y0="$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")"
width="$(awk '/Width:/ {print $2}' <<<"$geometry")"
xdotool mousemove $((x0 + width - 61)) $((y0 + 129)) click 1
for _ in $(seq 100); do xwininfo -name "Verlauf - RO-MS 412" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2
id="$(xwininfo -name "Verlauf - RO-MS 412" | awk '/Window id:/ {print $4}')"
import -frame -window "$id" "$root/docs/history.png"
echo "wrote $root/docs/history.png"
