#!/usr/bin/env bash
# Takes the screenshot docs/kovabdeconf.png: KovaBdeConf under Xvfb with the Openbox window
# manager, on an engine configuration whose network directory is the root of drive C: (to be
# repaired) and whose alias kovadb is in order. Needs the Debian packages xvfb, x11-utils,
# imagemagick and openbox, and a build folder (default: build).
#   docs/make-kovabdeconf-screenshot.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/screenshot-session.sh" "${1:-}"

mkdir -p "$tmp/config/kova" "$tmp/runtime"
cat > "$tmp/config/kova/engine.conf" <<'CONF'
[ALIAS kovadb]
PATH=.\kovadb
DEFAULT DRIVER=PARADOX

[DRIVER PARADOX]
NET DIR=c:\
CONF

start_x 800x600
sleep 1
"$bin/KovaBdeConf" &
pids+=($!)
for _ in $(seq 50); do xwininfo -name "KOVABDE Config" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
id="$(xwininfo -name "KOVABDE Config" | awk '/Window id:/ {print $4}')"
import -frame -window "$id" "$root/docs/kovabdeconf.png"
echo "wrote $root/docs/kovabdeconf.png"
