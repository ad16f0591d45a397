#!/usr/bin/env bash
# The PostgreSQL cluster the server tests run on: made in DIR by an unprivileged user
# (nobody when run as root, as CI does), reachable only by a socket in DIR.
#   tests/support/postgres.sh start DIR
#   tests/support/postgres.sh stop DIR
# SHRINE_POSTGRES_SETTINGS adds "-c name=value" settings after the throwaway ones below
# (the benchmark asks for durable commits).
set -euo pipefail

action=$1
dir=$2
bin=${SHRINE_POSTGRES_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop() {
  if [[ -f $dir/data/postmaster.pid ]]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
  fi
  rm -rf "$dir"
}

case $action in
  start)
    [[ -x $bin/initdb ]] || { echo "postgres.sh: no PostgreSQL 15 in $bin (scripts/setup.sh installs it)" >&2; exit 1; }
    stop  # what an interrupted run left
    mkdir -m 0700 "$dir"
    [[ $(id -u) -eq 0 ]] && chown nobody "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U shrine -E UTF8 --locale=C --no-sync \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # Throwaway data: no syncing. Each test process has a pool and writers of its own.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
      "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=1000 -c shared_buffers=128MB ${SHRINE_POSTGRES_SETTINGS:-}" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: postgres.sh start|stop DIR" >&2
    exit 2
    ;;
esac
