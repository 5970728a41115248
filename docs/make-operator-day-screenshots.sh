#!/usr/bin/env bash
# Takes the screenshots of the maximised main window on a 1920 x 1080 screen, one per tab
# (docs/day-tab{1..5}.png), the list filter at work (docs/day-filter.png) and the status line
# while the lane sends a test (docs/day-status-receiving.png): KovaAssistant under Xvfb with the
# Openbox window manager, on a station of eight tests imported by kovactl (owners added, five
# filed), the lane on a pseudo-terminal behind "COM1:" playing one more test at 9600 baud. Needs
# the Debian packages xvfb, x11-utils, imagemagick, openbox, xdotool and sqlite3, and a build
# folder (default: build).
#   docs/make-operator-day-screenshots.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

station="$tmp/station"
mkdir -p "$station/ports"
# Settings: print on request, daily deletion, COM1:, German, two plates.
printf '\1\0\0\0\2\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\2\0\0\0' \
    > "$station/KOVA_Assistant.ini"
n=0
plates=("RO-MS 412" "M-AB 1234" "B-KV 77" "HH-LA 908" "K-OE 55" "S-TR 3021" "F-UL 8" "D-RE 640")
for plate in "${plates[@]}"; do
    n=$((n + 1))
    sed -e "s/^RO-MS 412       /$(printf '%-16s' "$plate")/" \
        "$root/tests/fixtures/realistic-printdata.txt" > "$tmp/print$n.txt"
    "$bin/lanesim" --make-stream "$tmp/print$n.txt" "$root/tests/fixtures/realistic-curvedata.txt" \
        > "$tmp/test$n.stream"
    "$bin/kovactl" --workdir "$station" import "$tmp/test$n.stream" > /dev/null
done
db="$(find "$station/kovadb" -name '*.sqlite' | head -1)"
sqlite3 "$db" "
  UPDATE Messungen SET AuftragsNr = 'A-' || (4700 + Id), Datum = date('now', 'localtime'),
    Uhrzeit = time('08:00', '+' || (25 * Id) || ' minutes');
  UPDATE Messungen SET Bearbeitet = 'j' WHERE Id <= 5;
  INSERT OR REPLACE INTO Kfz (Kennzeichen, Name, Vorname, Fabrikat, Modell)
    SELECT Kennzeichen, CASE Id % 4 WHEN 0 THEN 'Berger' WHEN 1 THEN 'Müller' WHEN 2 THEN 'O''Neill'
      ELSE 'Schmidt' END, 'Anna', 'VOLKSWAGEN', 'GOLF VII' FROM Messungen;"

# One more test, played at line speed once the assistant opens the port.
sed -e "s/^RO-MS 412       /$(printf '%-16s' 'HB-NE 7')/" \
    "$root/tests/fixtures/realistic-printdata.txt" > "$tmp/print-new.txt"
"$bin/lanesim" --make-stream "$tmp/print-new.txt" "$root/tests/fixtures/realistic-curvedata.txt" \
    > "$tmp/new.stream"

start_x 1920x1080
# Openbox with one key of its own: Super+Up maximises the window, as a desktop would.
cat > "$tmp/rc.xml" <<'XML'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard><keybind key="W-Up"><action name="Maximize"/></keybind></keyboard>
</openbox_config>
XML
openbox --replace --config-file "$tmp/rc.xml" >/dev/null 2>&1 &
pids+=($!)
sleep 1

"$bin/lanesim" --pty --baud-pace "$tmp/new.stream" > "$tmp/lanesim.out" &
pids+=($!)
for _ in $(seq 50); do grep -q '^pty ' "$tmp/lanesim.out" 2>/dev/null && break; sleep 0.1; done
ln -s "$(awk '/^pty / {print $2}' "$tmp/lanesim.out")" "$station/ports/COM1"

(cd "$station" && exec "$bin/KovaAssistant") &
pids+=($!)
for _ in $(seq 100); do xwininfo -name "KOVA Assistant 6.4" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1.5
id="$(xdotool search --name "KOVA Assistant 6.4" | head -1)"
xdotool windowactivate --sync "$id" || true
xdotool key --window "$id" super+Up
sleep 1.5
# The status line while the test arrives: the window's foot.
import -window root "$tmp/screen.png"
convert "$tmp/screen.png" -gravity South -crop 1920x60+0+0 +repage "$root/docs/day-status-receiving.png"
echo "wrote $root/docs/day-status-receiving.png"
# Let the test arrive, then one picture per tab.
sleep 30
for tab in 1 2 3 4 5; do
    import -window root "$root/docs/day-tab$tab.png"
    echo "wrote $root/docs/day-tab$tab.png"
    xdotool key --window "$id" ctrl+Tab
    sleep 1.5
done
# The archive narrowed: the filter typed as an operator types it.
xdotool key --window "$id" ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
sleep 1.5
xdotool key --window "$id" ctrl+f
xdotool type --delay 80 "ll"
sleep 1.5
import -window root "$root/docs/day-filter.png"
echo "wrote $root/docs/day-filter.png"
