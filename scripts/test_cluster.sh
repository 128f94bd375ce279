# A throwaway PostgreSQL cluster for the test suite: initdb as an unprivileged user into a
# temporary folder, listening on a Unix socket in that folder and on a free local port.
# Source this file, call start_test_cluster, and stop_test_cluster on every way out.
# On success ROWSHIFT_TEST_DB holds the connection string of the cluster's maintenance database.

PG_BIN="${ROWSHIFT_PG_BIN:-}"
TEST_CLUSTER_DIR=""
TEST_CLUSTER_OWNER=""

find_pg_bin() {
    [ -n "$PG_BIN" ] && [ -x "$PG_BIN/initdb" ] && return 0
    local dir
    for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [ -x "$dir/initdb" ]; then PG_BIN="$dir"; return 0; fi
    done
    return 1
}

free_port() {
    local port
    for port in $(seq 54330 54429); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
    done
    return 1
}

# Runs a command as the cluster's owner (root may not run the server).
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$TEST_CLUSTER_OWNER" -- "$@"
    else
        "$@"
    fi
}

start_test_cluster() {
    find_pg_bin || { echo "PostgreSQL server programs not found" >&2; return 1; }
    TEST_CLUSTER_OWNER="$(id -un)"
    [ "$(id -u)" -eq 0 ] && TEST_CLUSTER_OWNER=nobody
    TEST_CLUSTER_DIR="$(mktemp -d /tmp/rowshift-pg.XXXXXX)"
    chmod 755 "$TEST_CLUSTER_DIR"
    [ "$(id -u)" -eq 0 ] && chown "$TEST_CLUSTER_OWNER" "$TEST_CLUSTER_DIR"
    local port
    port="$(free_port)" || { echo "no free port for the test cluster" >&2; return 1; }
    # The socket is trusted; TCP asks for the password, so that a wrong one can be tested.
    echo "rowshift-test" >"$TEST_CLUSTER_DIR/pw"
    [ "$(id -u)" -eq 0 ] && chown "$TEST_CLUSTER_OWNER" "$TEST_CLUSTER_DIR/pw"
    as_owner "$PG_BIN/initdb" -D "$TEST_CLUSTER_DIR/data" -U rowshift --auth-local=trust --auth-host=scram-sha-256 \
        --pwfile="$TEST_CLUSTER_DIR/pw" -E UTF8 \
        --locale=C.UTF-8 -N >"$TEST_CLUSTER_DIR/initdb.log" 2>&1 \
        || { cat "$TEST_CLUSTER_DIR/initdb.log" >&2; return 1; }
    # Durability is not tested here: without fsync the many throwaway databases are quick.
    as_owner "$PG_BIN/pg_ctl" -D "$TEST_CLUSTER_DIR/data" -l "$TEST_CLUSTER_DIR/server.log" -w -t 60 \
        -o "-p $port -k $TEST_CLUSTER_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >&2 || { cat "$TEST_CLUSTER_DIR/server.log" >&2; return 1; }
    export ROWSHIFT_TEST_DB="Driver=QPSQL;Host=$TEST_CLUSTER_DIR;Port=$port;Database=postgres;User=rowshift"
    export ROWSHIFT_TEST_PG_DATA="$TEST_CLUSTER_DIR/data"
    export ROWSHIFT_TEST_PG_CTL="$PG_BIN/pg_ctl"
    echo "test cluster on port $port, socket folder $TEST_CLUSTER_DIR" >&2
}

stop_test_cluster() {
    [ -n "$TEST_CLUSTER_DIR" ] || return 0
    if [ -f "$TEST_CLUSTER_DIR/data/postmaster.pid" ]; then
        as_owner "$PG_BIN/pg_ctl" -D "$TEST_CLUSTER_DIR/data" -m immediate -w stop >/dev/null 2>&1
    fi
    rm -rf "$TEST_CLUSTER_DIR"
    TEST_CLUSTER_DIR=""
}
