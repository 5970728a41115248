#!/usr/bin/env bash
# Takes the screenshots of the three settings dialogs, in German and in English:
# docs/dialog-{company,employee,settings}-{de,en}.png. KovaAssistant runs under Xvfb with the
# Openbox window manager on a new station with a company address and five employee lines; each
# dialog is opened from the "Einstellungen" menu with the keyboard (xdotool), as an operator
# would. Needs the Debian packages xvfb, x11-utils, imagemagick, openbox, xdotool and sqlite3, and
# a build folder (default: build).
#   docs/make-dialog-screenshots.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

mkdir -p "$tmp/program" "$tmp/station"
# The program in a folder of its own, so that its company address file "Params.ini" is this
# station's and not the build's.
cp "$bin/KovaAssistant" "$tmp/program/"

# The company address: eight fields of 51 bytes (Windows-1252, zero-terminated), 7968 bytes.
python3 - "$tmp/program/Params.ini" <<'PY'
import sys
lines = ["Prüfstelle Müller GmbH", "Hauptstraße 12", "80331 München", "Werkstatt Halle 3",
         "089 123456-0", "089 123456-99", "info@pruefstelle-mueller.de", "www.pruefstelle-mueller.de"]
data = bytearray(7968)
for n, line in enumerate(lines):
    raw = line.encode("cp1252")[:49]
    data[51 * n:51 * n + len(raw)] = raw
open(sys.argv[1], "wb").write(data)
PY
# The employee lines, stored in the station's database (created by kovactl as the assistant
# would create it).
(cd "$tmp/station" && "$bin/kovactl" list >/dev/null)
sqlite3 "$tmp/station/kovadb/kovadb.sqlite" <<'SQL'
INSERT INTO Mitarbeiter (Text) VALUES ('Prüfer: Dipl.-Ing. A. Schmidt, Sachverständiger');
INSERT INTO Mitarbeiter (Text) VALUES ('Prüfer: B. Meier, Kfz-Meister');
INSERT INTO Mitarbeiter (Text) VALUES ('Prüfer: C. Yilmaz');
INSERT INTO Mitarbeiter (Text) VALUES ('Annahme: D. Wagner');
INSERT INTO Mitarbeiter (Text) VALUES ('Prüfstelle Müller GmbH - anerkannte Kfz-Werkstatt');
SQL

start_x 1366x768

# Opens item <downs> of the settings menu (the menu's accelerator key opens it), waits for the
# window of that title, takes it with its frame and closes it again.
shoot() { # menu-key downs title file
    local key="$1" downs="$2" title="$3" file="$4"
    xdotool search --name "^KOVA Assistant 6.4$" windowactivate --sync
    xdotool key "alt+$key"
    sleep 0.5
    for ((d = 1; d < downs; d++)); do xdotool key Down; done
    xdotool key Return
    for _ in $(seq 50); do xwininfo -name "$title" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 1
    local id
    id="$(xwininfo -name "$title" | awk '/Window id:/ {print $4}')"
    import -frame -window "$id" "$root/docs/$file"
    echo "wrote $root/docs/$file"
    xdotool windowactivate --sync "$id" key Escape
    sleep 0.5
}

for language in de en; do
    # Settings: print on request, daily deletion, COM1:, the language, two plates.
    if [ "$language" = de ]; then lang='\1'; else lang='\2'; fi
    printf "\\1\\0\\0\\0\\2\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0${lang}\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0\\2\\0\\0\\0" \
        > "$tmp/station/KOVA_Assistant.ini"
    (cd "$tmp/station" && exec "$tmp/program/KovaAssistant") &
    pid=$!
    pids+=($pid)
    for _ in $(seq 100); do xwininfo -name "KOVA Assistant 6.4" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 2
    if [ "$language" = de ]; then
        menu=e titles=("Grundeinstellungen" "Mitarbeiter Text erfassen" "Firmen Anschrift")
    else
        menu=s titles=("Adjust Base" "Employer Text Line" "Address")
    fi
    shoot "$menu" 1 "${titles[0]}" "dialog-settings-$language.png"
    shoot "$menu" 2 "${titles[1]}" "dialog-employee-$language.png"
    shoot "$menu" 3 "${titles[2]}" "dialog-company-$language.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    unset 'pids[${#pids[@]}-1]'
done
