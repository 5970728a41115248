#!/usr/bin/env bash
# Takes the screenshots of the three result views, docs/view-numeric-de.png, view-curves-de.png,
# view-bars-de.png and the same with -en: KovaAssistant under Xvfb with the Openbox window
# manager, on a station that holds the realistic test of tests/fixtures (imported by kovactl, the
# vehicle's owner added), once with German and once with English settings. Each tab is chosen
# with Ctrl+Tab as a user would; the curve tab also shows the front axle with its pedal force
# (view-curves-front-de.png). Needs the Debian packages xvfb, x11-utils, imagemagick, openbox,
# xdotool and sqlite3, and a build folder (default: build).
#   docs/make-result-views-screenshots.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

"$bin/lanesim" --make-stream "$root/tests/fixtures/realistic-printdata.txt" \
    "$root/tests/fixtures/realistic-curvedata.txt" > "$tmp/test.stream"

start_x 1366x768

shoot() { # language-number suffix
    local language=$1 suffix=$2 station="$tmp/station-$2"
    mkdir -p "$station"
    # Settings: print on request, daily deletion, COM1:, the language, two plates.
    printf '\1\0\0\0\2\0\0\0\1\0\0\0\1\0\0\0'"\\$language"'\0\0\0\1\0\0\0\1\0\0\0\2\0\0\0' \
        > "$station/KOVA_Assistant.ini"
    "$bin/kovactl" --workdir "$station" import "$tmp/test.stream" > /dev/null
    local db
    db="$(find "$station/kovadb" -name '*.sqlite' -o -name '*.db' | head -1)"
    sqlite3 "$db" "INSERT INTO Kfz (Kennzeichen, Name, Vorname) VALUES ('RO-MS 412', 'Berger', 'Anna');
                   UPDATE Messungen SET AuftragsNr = '4711';"

    (cd "$station" && exec "$bin/KovaAssistant") &
    local pid=$!
    for _ in $(seq 100); do xwininfo -name "KOVA Assistant 6.4" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 2
    local id
    id="$(xdotool search --name "KOVA Assistant 6.4" | head -1)"
    xdotool windowactivate --sync "$id" || true
    xdotool windowfocus --sync "$id" || true
    for view in numeric curves bars; do
        xdotool key --window "$id" ctrl+Tab
        sleep 1.5
        import -frame -window "$id" "$root/docs/view-$view-$suffix.png"
        echo "wrote $root/docs/view-$view-$suffix.png"
        if [ "$view" = curves ]; then
            # The front axle with its pedal force: the third speed button, right of the chart.
            xdotool mousemove --window "$id" "$FRONT_X" "$FRONT_Y" click 1
            sleep 1.5
            import -frame -window "$id" "$root/docs/view-curves-front-$suffix.png"
            echo "wrote $root/docs/view-curves-front-$suffix.png"
        fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Where the speed button of the front axle lies in the window at 100 % (scaled with the window).
FRONT_X=735
FRONT_Y=263
shoot 1 de
shoot 2 en
if [ "${WITH_SCALED:-0}" = 1 ]; then
    # The same at 125 % on the 1366 x 768 screen.
    export QT_SCALE_FACTOR=1.25
    FRONT_X=919
    FRONT_Y=329
    shoot 1 de-125
fi
