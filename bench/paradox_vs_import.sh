#!/usr/bin/env bash
# The Paradox import of N realistic tests into SQLite, against kovactl import of the same tests
# from their lane streams: wall time and peak memory of each. Run by hand, never in CI.
#   bench/paradox_vs_import.sh [N] [BUILD_DIR]
set -euo pipefail
N="${1:-100000}"
BIN="$(cd "${2:-build}" && pwd)/bin"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK" QT_QPA_PLATFORM=offscreen

"$BIN/make_paradox_station" "$N" "$WORK/old"
mkdir -p "$WORK/paradox" "$WORK/stream"
measure() { # label, command...
    local label=$1; shift
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" > /dev/null
    read -r seconds kb < "$WORK/time"
    awk -v l="$label" -v s="$seconds" -v k="$kb" -v n="$N" \
        'BEGIN { printf "%-16s %8d tests %9.2f s %8.3f ms/test %8.1f MB peak\n", l, n, s, 1000*s/n, k/1024 }'
}
measure "paradox import" "$BIN/kovactl" --workdir "$WORK/paradox" migrate --from-paradox "$WORK/old"

"$BIN/lanesim" --make-stream "$ROOT/tests/fixtures/realistic-printdata.txt" \
    "$ROOT/tests/fixtures/realistic-curvedata.txt" > "$WORK/one.bin"
python3 - "$WORK/one.bin" "$WORK/all.bin" "$N" <<'PY'
import sys
one = open(sys.argv[1], 'rb').read()
with open(sys.argv[2], 'wb') as out:
    for _ in range(int(sys.argv[3])):
        out.write(one)
PY
measure "kovactl import" "$BIN/kovactl" --workdir "$WORK/stream" import "$WORK/all.bin"
