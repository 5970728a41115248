#!/usr/bin/env bash
# A throw-away PostgreSQL server in a folder of its own (data, socket and log):
#
#   tests/pg/server.sh init DIR    # a new cluster in DIR/data, its owner let in without a password
#   tests/pg/server.sh start DIR   # runs it, listening on a Unix socket in DIR only (no TCP port)
#   tests/pg/server.sh stop DIR    # stops it; its connections are ended ("fast")
#
# DIR must exist and be reached by nobody else: it is made readable by its owner alone. The server
# refuses to run as root, so as root it runs as the unprivileged user "nobody", who then owns DIR
# (which must lie where "nobody" can reach it, such as /tmp). KOVA_PG_DURABLE=1 keeps the server's
# default syncing (for the benchmarks); otherwise syncing is off, as nothing needs to survive a
# crash. start-server.sh runs the one server that the tests share; a test that stops a server runs
# one of its own through this script, so that the others are not disturbed.
# Without the Debian package "postgresql" it says so and fails.
set -u

command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ] || [ ! -d "$dir" ]; then
    echo "usage: server.sh init|start|stop DIR (an existing folder)" >&2
    exit 2
fi

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "server.sh: PostgreSQL is not installed (Debian package postgresql)" >&2
    exit 1
fi
as=()
[ "$(id -u)" -ne 0 ] || as=(runuser -u nobody --)

case "$command" in
init)
    chmod 700 "$dir"
    [ "$(id -u)" -ne 0 ] || chown nobody: "$dir"
    "${as[@]}" "$bindir/initdb" -D "$dir/data" -U kova --auth=trust -E UTF8 \
        --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    ;;
start)
    settings="-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=200"
    [ "${KOVA_PG_DURABLE:-0}" = 1 ] ||
        settings+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$settings" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    ;;
stop)
    "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null
    ;;
*)
    echo "usage: server.sh init|start|stop DIR" >&2
    exit 2
    ;;
esac
