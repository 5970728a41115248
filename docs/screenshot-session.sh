# Sourced by the screenshot scripts: the folders, a temporary folder removed on exit with every
# process started into `pids`, and an X server with the Openbox window manager.
#   source "$(dirname "$0")/screenshot-session.sh" "${1:-}"   then   start_x WIDTHxHEIGHT
# Sets root (the checkout), bin (the build's bin folder; the first argument names the build
# folder, default build) and tmp, with tmp/config and tmp/runtime as the session's XDG folders.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(cd "${1:-$root/build}/bin" && pwd)"
tmp="$(mktemp -d)"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"

# Starts Xvfb with a screen of the given size and Openbox on it; programs started after this run
# on that display.
start_x() { # WIDTHxHEIGHT
    local display=:$((90 + RANDOM % 9))
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp &
    pids+=($!)
    export DISPLAY="$display" QT_QPA_PLATFORM=xcb
    for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
    openbox --config-file /dev/null >/dev/null 2>&1 &
    pids+=($!)
}

# Fills `streams` with one lane stream per registration given: the realistic test, each with that
# registration and a mileage of its own, made by lanesim into tmp.
make_streams() { # PLATE...
    streams=()
    local n=0 plate
    for plate in "$@"; do
        n=$((n + 1))
        sed -e "s/^RO-MS 412       /$(printf '%-16s' "$plate")/" \
            -e "s/^KM:      123456 /KM:      $(printf '%6d' $((40000 * n + 1234))) /" \
            "$root/tests/fixtures/realistic-printdata.txt" > "$tmp/print$n.txt"
        "$bin/lanesim" --make-stream "$tmp/print$n.txt" \
            "$root/tests/fixtures/realistic-curvedata.txt" > "$tmp/test$n.stream"
        streams+=("$tmp/test$n.stream")
    done
}
