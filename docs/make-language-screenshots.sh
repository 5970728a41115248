#!/usr/bin/env bash
# Takes the screenshots of a Polish and a Russian station, and of Qt's own printer set-up dialog in
# German: docs/main-window-{pl,ru}.png, docs/dialog-settings-{pl,ru}.png and
# docs/dialog-printer-setup-de.png. KovaAssistant runs under Xvfb with the Openbox window manager,
# with the shipped language file beside the program (docs/languages-pl.tsv or -ru.tsv as
# "languages.tsv") and the third language chosen in the settings; its lane has just sent two tests
# (played by lanesim into a pseudo-terminal behind "COM1:"). The dialogs are opened from the menus
# with the keyboard (xdotool), as an operator would. Needs the Debian packages xvfb, x11-utils,
# imagemagick, openbox and xdotool, and a build folder (default: build).
#   docs/make-language-screenshots.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

# Two tests of the realistic fixture, each with a registration and mileage of its own.
streams=()
n=0
for plate in "RO-MS 412" "M-AB 1234"; do
    n=$((n + 1))
    sed -e "s/^RO-MS 412       /$(printf '%-16s' "$plate")/" \
        -e "s/^KM:      123456 /KM:      $(printf '%6d' $((40000 * n + 1234))) /" \
        "$root/tests/fixtures/realistic-printdata.txt" > "$tmp/print$n.txt"
    "$bin/lanesim" --make-stream "$tmp/print$n.txt" "$root/tests/fixtures/realistic-curvedata.txt" \
        > "$tmp/test$n.stream"
    streams+=("$tmp/test$n.stream")
done

start_x 1024x768

# Waits for a window of this title and takes it with its frame.
take() { # title file
    for _ in $(seq 100); do xwininfo -name "$1" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 1
    local id
    id="$(xwininfo -name "$1" | awk '/Window id:/ {print $4}')"
    import -frame -window "$id" "$root/docs/$2"
    echo "wrote $root/docs/$2"
}

# A station of its own in the language (1 German, 3 the language file's), the lane's tests played
# into it; the program's pid in `station_pid`.
start_station() { # name language-index [language file]
    local dir="$tmp/$1"
    mkdir -p "$dir/program" "$dir/station/ports"
    cp "$bin/KovaAssistant" "$dir/program/"
    cp -r "$bin/bmps720" "$bin/bmps300" "$bin/bmpsScreen" "$dir/program/"
    [ -n "${3:-}" ] && cp "$3" "$dir/program/languages.tsv"
    # Settings: print on request, daily deletion, COM1:, the language, a car of period 1, two
    # plates.
    printf "\\1\\0\\0\\0\\2\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0\\$2\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0\\2\\0\\0\\0" \
        > "$dir/station/KOVA_Assistant.ini"
    "$bin/lanesim" --pty "${streams[@]}" > "$dir/lanesim.out" &
    pids+=($!)
    for _ in $(seq 50); do grep -q '^pty ' "$dir/lanesim.out" 2>/dev/null && break; sleep 0.1; done
    ln -s "$(awk '/^pty / {print $2}' "$dir/lanesim.out")" "$dir/station/ports/COM1"
    (cd "$dir/station" && exec "$dir/program/KovaAssistant") &
    station_pid=$!
    pids+=($station_pid)
    for _ in $(seq 100); do xwininfo -name "KOVA Assistant 6.4" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 3 # the lane's tests arrive
}

stop_station() {
    kill "$station_pid"
    wait "$station_pid" 2>/dev/null || true
    sleep 0.5
}

# Opens the first entry of the menu whose accelerator is this key (an X keysym).
open_menu_entry() { # keysym
    xdotool search --name "^KOVA Assistant 6.4$" windowactivate --sync
    xdotool key "alt+$1"
    sleep 0.5
    xdotool key Return
}

for code in pl ru; do
    start_station "$code" 3 "$root/docs/languages-$code.tsv"
    take "KOVA Assistant 6.4" "main-window-$code.png"
    # The settings menu's accelerator: "&Ustawienia", "&Настройки".
    if [ "$code" = pl ]; then key=u title="Ustawienia podstawowe"; else
        key=Cyrillic_EN title="Основные настройки"; fi
    open_menu_entry "$key"
    take "$title" "dialog-settings-$code.png"
    stop_station
done

# Qt's printer set-up dialog, from "&Datei" / "Druckereinstellung", in German.
start_station de 1
open_menu_entry d
take "Druckereinstellung" "dialog-printer-setup-de.png"
stop_station
