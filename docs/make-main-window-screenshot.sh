#!/usr/bin/env bash
# Takes the screenshot docs/main-window.png: KovaAssistant under Xvfb with the Openbox window
# manager, on a new station whose lane has just sent four tests (played by lanesim into a
# pseudo-terminal behind "COM1:"). Needs the Debian packages xvfb, x11-utils, imagemagick and
# openbox, and a build folder (default: build).
#   docs/make-main-window-screenshot.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

mkdir -p "$tmp/station/ports"
# Four tests of the realistic fixture, each with a registration and mileage of its own.
make_streams "RO-MS 412" "M-AB 1234" "B-KV 77" "HH-LA 908"
# Settings: print on request, daily deletion, COM1:, German, two plates.
printf '\1\0\0\0\2\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\2\0\0\0' \
    > "$tmp/station/KOVA_Assistant.ini"

start_x 1024x768

"$bin/lanesim" --pty "${streams[@]}" > "$tmp/lanesim.out" &
pids+=($!)
for _ in $(seq 50); do grep -q '^pty ' "$tmp/lanesim.out" 2>/dev/null && break; sleep 0.1; done
ln -s "$(awk '/^pty / {print $2}' "$tmp/lanesim.out")" "$tmp/station/ports/COM1"

(cd "$tmp/station" && exec "$bin/KovaAssistant") &
pids+=($!)
for _ in $(seq 100); do xwininfo -name "KOVA Assistant 6.4" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 4 # the lane's four tests arrive
id="$(xwininfo -name "KOVA Assistant 6.4" | awk '/Window id:/ {print $4}')"
import -frame -window "$id" "$root/docs/main-window.png"
echo "wrote $root/docs/main-window.png"
