#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: `start DIR` creates and starts it with its
# Unix socket in DIR (no TCP), `stop DIR` stops it and removes DIR. As root it runs as the
# postgres system user, since initdb refuses root. Without PostgreSQL it says so and exits 0:
# the server tests then skip with that reason.
set -uo pipefail
action=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
start)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "PostgreSQL 15 is not installed (scripts/deps.sh installs it): server tests will be skipped"
    exit 0
  fi
  if [ -S "$dir/.s.PGSQL.5432" ] && as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    exit 0 # left running by an interrupted run: reuse it
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log"; exit 1; }
  # Tests need no durability; a benchmark sets PG_DURABLE=1 to compare like with like.
  quick="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${PG_DURABLE:-0}" = 1 ] && quick=""
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' $quick -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log"; exit 1; }
  echo "PostgreSQL test cluster at $dir"
  ;;
stop)
  if [ -n "$bin" ] && [ -d "$dir/data" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
  fi
  rm -rf "$dir"
  ;;
esac
