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
# benchmarks); the tests switch syncing off, as nothing needs to survive a crash.
# Without the Debian package "postgresql" it says so and returns 1.

kova_pg_start() {
    local bindir
    bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
        echo "start-server.sh: PostgreSQL is not installed (Debian package postgresql)" >&2
        return 1
    fi
    # As root the folder must be reachable by "nobody": /tmp, whatever TMPDIR says.
    local base="${TMPDIR:-/tmp}"
    [ "$(id -u)" -ne 0 ] || base=/tmp
    KOVA_PG_DIR=$(mktemp -d "$base/kova-pg.XXXXXX")
    chmod 700 "$KOVA_PG_DIR"
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody: "$KOVA_PG_DIR"
        as=(runuser -u nobody --)
    fi
    local settings="-c listen_addresses='' -c unix_socket_directories='$KOVA_PG_DIR' -c max_connections=200"
    [ "${KOVA_PG_DURABLE:-0}" = 1 ] || settings+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    "${as[@]}" "$bindir/initdb" -D "$KOVA_PG_DIR/data" -U kova --auth=trust -E UTF8 \
        --locale=C.UTF-8 >"$KOVA_PG_DIR/initdb.log" 2>&1 ||
        { cat "$KOVA_PG_DIR/initdb.log" >&2; return 1; }
    "${as[@]}" "$bindir/pg_ctl" -D "$KOVA_PG_DIR/data" -l "$KOVA_PG_DIR/server.log" -w -t 60 \
        -o "$settings" start >/dev/null ||
        { cat "$KOVA_PG_DIR/server.log" >&2; return 1; }
    KOVA_PG_STOP=("${as[@]}" "$bindir/pg_ctl" -D "$KOVA_PG_DIR/data" -m fast -w stop)
    export KOVA_TEST_POSTGRES="host=$KOVA_PG_DIR port=5432 user=kova"
    echo "PostgreSQL test server: $KOVA_TEST_POSTGRES"
}

kova_pg_stop() {
    if [ -n "${KOVA_PG_DIR:-}" ] && [ -d "$KOVA_PG_DIR" ]; then
        "${KOVA_PG_STOP[@]}" >/dev/null 2>&1 || true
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
