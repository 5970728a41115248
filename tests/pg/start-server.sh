#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server for the tests and benchmarks, and names it to them.
#
#   source tests/pg/start-server.sh    # exports KOVA_TEST_POSTGRES; the server stops on exit
#
# The database tests run their PostgreSQL cases when KOVA_TEST_POSTGRES is set and skip them
# otherwise; the benchmark bench_database takes the same text as KOVA_BENCH_POSTGRES.
#
# The server lives in a temporary folder of its own (data and socket), listens on a Unix socket in
# that folder only (no TCP port) and lets its owner in without a password: the folder is readable
# by its owner alone. The server refuses to run as root, so as root it runs as the unprivileged
# user "nobody" and owns the folder. KOVA_PG_DURABLE=1 keeps the server's default syncing (for the
# benchmarks); the tests switch syncing off, as nothing needs to survive a crash. server.sh beside
# this script makes, starts and stops such a server.
# Without the Debian package "postgresql" it says so and returns 1.

KOVA_PG_SCRIPT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/server.sh"

kova_pg_start() {
    # As root the folder must be reachable by "nobody": /tmp, whatever TMPDIR says.
    local base="${TMPDIR:-/tmp}"
    [ "$(id -u)" -ne 0 ] || base=/tmp
    KOVA_PG_DIR=$(mktemp -d "$base/kova-pg.XXXXXX")
    bash "$KOVA_PG_SCRIPT" init "$KOVA_PG_DIR" && bash "$KOVA_PG_SCRIPT" start "$KOVA_PG_DIR" ||
        return 1
    export KOVA_TEST_POSTGRES="host=$KOVA_PG_DIR port=5432 user=kova"
    echo "PostgreSQL test server: $KOVA_TEST_POSTGRES"
}

kova_pg_stop() {
    if [ -n "${KOVA_PG_DIR:-}" ] && [ -d "$KOVA_PG_DIR" ]; then
        [ ! -f "$KOVA_PG_DIR/data/postmaster.pid" ] ||
            bash "$KOVA_PG_SCRIPT" stop "$KOVA_PG_DIR" >/dev/null 2>&1 || true
        rm -rf "$KOVA_PG_DIR"
    fi
    unset KOVA_TEST_POSTGRES KOVA_PG_DIR
}

if kova_pg_start; then
    trap kova_pg_stop EXIT
else
    kova_pg_stop
    false
fi
