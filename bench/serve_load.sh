#!/usr/bin/env bash
# Load test of kovactl serve on loopback with wrk, bounded in time: requests per second and the
# 99th-percentile latency of /api/tests/ID (a random test each request) and of a vehicle's history
# page (a random vehicle each request) on a station of TESTS tests (default 1,000,000) over
# VEHICLES vehicles (default 250,000: four tests a vehicle). Every test carries the realistic
# print and curve texts of tests/fixtures, so each request loads, decodes and judges a real test.
#   bench/serve_load.sh                       uses ./build; 50 connections, 30 s a route
#   TESTS=100000 VEHICLES=25000 DURATION=10 bench/serve_load.sh
#   STATION=dir bench/serve_load.sh           reuses (or keeps) the station in dir
# The scratch folder (TMPDIR, default /tmp) needs room for the station (about 15 KB a test).
. "$(dirname "$0")/common.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
TESTS="${TESTS:-1000000}"
VEHICLES="${VEHICLES:-250000}"
DURATION="${DURATION:-30}"
CONNECTIONS="${CONNECTIONS:-50}"
THREADS="${THREADS:-2}"
PORT="${PORT:-18080}"
KOVACTL="$BUILD_DIR/bin/kovactl"
[ -x "$KOVACTL" ] || { echo "$KOVACTL is missing: build first (./setup.sh)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is missing (apt-get install sqlite3)" >&2; exit 1; }

SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/serve-load.XXXXXX")"
STATION="${STATION:-$SCRATCH/station}"
SERVER_PID=""
cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
    rm -rf "$SCRATCH"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH" XDG_CONFIG_HOME="$SCRATCH/config"

DB="$STATION/kovadb/kovadb.sqlite"
if [ ! -s "$DB" ] || [ "$(sqlite3 "$DB" 'SELECT COUNT(*) FROM Messungen')" != "$TESTS" ]; then
    rm -rf "$STATION"
    mkdir -p "$STATION"
    "$KOVACTL" --workdir "$STATION" list >/dev/null # creates the database with its tables
    start=$(date +%s)
    fill_station "$DB" "$TESTS" "$VEHICLES" "$PWD/tests/fixtures/realistic-printdata.txt" \
        "$PWD/tests/fixtures/realistic-curvedata.txt"
    echo "Station filled in $(( $(date +%s) - start )) s ($(du -h "$DB" | cut -f1))" >&2
fi

"$KOVACTL" --workdir "$STATION" serve --listen "127.0.0.1:$PORT" > "$SCRATCH/serve.out" &
SERVER_PID=$!
for _ in $(seq 100); do grep -q serving "$SCRATCH/serve.out" 2>/dev/null && break; sleep 0.2; done
grep -q serving "$SCRATCH/serve.out" || { echo "kovactl serve did not start" >&2; exit 1; }
BASE="http://127.0.0.1:$PORT"

# A random test Id, or a random vehicle's history page, for every request.
cat > "$SCRATCH/test.lua" <<LUA
math.randomseed(os.time())
request = function()
    return wrk.format(nil, "/api/tests/" .. math.random(1, $TESTS))
end
LUA
cat > "$SCRATCH/history.lua" <<LUA
math.randomseed(os.time() + 1)
request = function()
    return wrk.format(nil, "/vehicles/RO-MS%20" .. math.random(0, $VEHICLES - 1) .. "/history")
end
LUA

# The server's CPU time so far (user + system), in clock ticks.
server_ticks() { awk '{ print $14 + $15 }' "/proc/$SERVER_PID/stat"; }

# Requests per second and the 99th percentile of one wrk run over a route, and the server's CPU
# time per request (which does not depend on what else the machine runs).
measure() {
    local name="$1" script="$2" out="$SCRATCH/$(basename "$2" .lua).txt"
    # A short warm-up, so that the workers have their connections and the pages are read once.
    wrk -t"$THREADS" -c"$CONNECTIONS" -d3s -s "$script" "$BASE" >/dev/null
    local before after
    before=$(server_ticks)
    wrk -t"$THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --timeout 10s --latency -s "$script" \
        "$BASE" > "$out"
    after=$(server_ticks)
    local rps p99 errors requests cpu
    rps=$(awk '/Requests\/sec/ { print $2 }' "$out")
    p99=$(awk '$1 == "99%" { print $2 }' "$out")
    requests=$(awk '/requests in/ { print $1 }' "$out")
    cpu=$(awk -v t=$((after - before)) -v r="$requests" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.2f ms", t * 1000 / hz / r }')
    errors=$(awk '/Non-2xx|Socket errors/ { print }' "$out" | tr '\n' ' ')
    printf '| %s | %s | %s | %s | %s |\n' "$name" "$rps" "$p99" "$cpu" "${errors:-none}"
}

echo "kovactl serve, $TESTS tests over $VEHICLES vehicles, $CONNECTIONS connections, $THREADS wrk threads, ${DURATION} s a route, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg) before"
echo "| route | requests/s | p99 latency | server CPU per request | errors |"
echo "|---|---|---|---|---|"
measure "/api/tests/ID" "$SCRATCH/test.lua"
measure "/vehicles/REG/history" "$SCRATCH/history.lua"
