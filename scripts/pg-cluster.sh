#!/usr/bin/env bash
# The PostgreSQL cluster the SQL back-end's tests talk to, one per clone:
#   pg-cluster.sh init    makes it (once) and writes build/odbc/{odbcinst,odbc}.ini
#   pg-cluster.sh start   starts it and waits until it answers
#   pg-cluster.sh stop    stops it (nothing when it does not run)
#   pg-cluster.sh status  0 when it runs
# It listens on 127.0.0.1 only, on a port of its own derived from the clone's
# path (several clones on one machine run side by side), and trusts
# 127.0.0.1/32 alone: no password exists anywhere. PostgreSQL refuses to run
# as root: the packaged `postgres` user owns the cluster. Its folder is
# build/pgsql, or, when that user cannot reach the clone (a clone in root's
# home), a folder of the system's temporary directory named after the path.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
root=$PWD
odbc="$root/$build/odbc"
pgbin=/usr/lib/postgresql/15/bin

# From /: the clone itself may be closed to that user.
as_postgres() {
    if [ "$(id -un)" = postgres ]; then
        (cd / && "$@")
    elif [ "$(id -u)" -eq 0 ]; then
        (cd / && runuser -u postgres -- "$@")
    else
        (cd / && sudo -u postgres -- "$@")
    fi
}

port=$((20000 + $(printf '%s' "$root/$build" | cksum | cut -d' ' -f1) % 20000))
mkdir -p "$root/$build"
if as_postgres test -x "$root/$build"; then
    data="$root/$build/pgsql"
else
    data="${TMPDIR:-/tmp}/vxpg$(printf '%s' "$root/$build" | tr -c 'A-Za-z0-9\n' '_')"
fi

init() {
    if [ ! -f "$data/PG_VERSION" ]; then
        mkdir -p "$data"
        chmod 700 "$data"
        [ "$(id -un)" = postgres ] || chown postgres:postgres "$data" 2>/dev/null || sudo chown postgres:postgres "$data"
        as_postgres "$pgbin/initdb" -D "$data" -U postgres --auth=trust --encoding=UTF8 --locale=C >/dev/null
        as_postgres tee "$data/pg_hba.conf" >/dev/null <<EOF
# Only the tests of this clone, from this machine, without a password.
host all all 127.0.0.1/32 trust
EOF
        # A throw-away test cluster: durability is not wanted, speed is.
        as_postgres tee -a "$data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = ''
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
EOF
    fi
    local driver
    driver=$(dpkg -L odbc-postgresql 2>/dev/null | grep '/psqlodbca\.so$' | head -n1)
    [ -n "$driver" ] || { echo "pg-cluster: odbc-postgresql is not installed (run scripts/setup.sh)" >&2; exit 1; }
    mkdir -p "$odbc"
    cat >"$odbc/odbcinst.ini" <<EOF
[PostgreSQL ANSI]
Description=PostgreSQL (ANSI)
Driver=$driver
EOF
    # Texts cross as their ANSI bytes: the databases are WIN1252 and so is
    # the client encoding. The driver must not roll a transaction back on
    # an error by itself: the back-end keeps its own savepoints.
    cat >"$odbc/odbc.ini" <<EOF
[vxtest]
Driver=PostgreSQL ANSI
Servername=127.0.0.1
Port=$port
Database=postgres
Username=postgres
Protocol=7.4-0
UseServerSidePrepare=1
UseDeclareFetch=0
TextAsLongVarchar=1
UnknownsAsLongVarchar=0
BoolsAsChar=0
ConnSettings=SET client_encoding TO 'WIN1252'
EOF
}

running() {
    [ -f "$data/PG_VERSION" ] && as_postgres "$pgbin/pg_ctl" -D "$data" status >/dev/null 2>&1
}

case "${1:-}" in
init) init ;;
start)
    [ -f "$data/PG_VERSION" ] && [ -f "$odbc/odbc.ini" ] || init
    running || as_postgres "$pgbin/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 start >/dev/null
    ;;
stop)
    if running; then as_postgres "$pgbin/pg_ctl" -D "$data" -w -t 60 -m fast stop >/dev/null; fi
    ;;
status) running ;;
*)
    echo "usage: $0 init|start|stop|status" >&2
    exit 2
    ;;
esac
