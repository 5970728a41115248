#!/usr/bin/env bash
# Takes the screenshot docs/kovabdeconf.png: KovaBdeConf under Xvfb with the Openbox window
# manager, on an engine configuration whose network directory is the root of drive C: (to be
# repaired) and whose alias kovadb is in order. Needs the Debian packages xvfb, x11-utils,
# imagemagick and openbox, and a build folder (default: build).
#   docs/make-kovabdeconf-screenshot.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$root/build}/bin" && pwd)"
tmp="$(mktemp -d)"
pids=()
cleanup() {
    # The programs first, the display last.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/config/kova" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cat > "$tmp/config/kova/engine.conf" <<'CONF'
[ALIAS kovadb]
PATH=.\kovadb
DEFAULT DRIVER=PARADOX

[DRIVER PARADOX]
NET DIR=c:\
CONF

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
pids+=($!)
export DISPLAY="$display" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"
export QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox --config-file /dev/null >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$bin/KovaBdeConf" &
pids+=($!)
for _ in $(seq 50); do xwininfo -name "KOVABDE Config" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
id="$(xwininfo -name "KOVABDE Config" | awk '/Window id:/ {print $4}')"
import -frame -window "$id" "$root/docs/kovabdeconf.png"
echo "wrote $root/docs/kovabdeconf.png"
