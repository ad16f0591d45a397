#!/usr/bin/env bash
# Scaling of shrine-server across instances: 1, 2 and 4 instances on one PostgreSQL behind
# nginx, beside one instance on SQLite behind the same nginx and nginx's own static reply.
# The load spreads over many players (bench/server/post_many.lua); after every prize/apply
# run each player's points plus what its units cost must be exactly what it was granted.
# Beside each rate: the CPU cores the instances, PostgreSQL and nginx used meanwhile, which
# says what limits it, and the rate per PostgreSQL core. Last, pgbench's simple-update (an
# UPDATE, a SELECT and an INSERT per transaction, prepared) on the same cluster and CPUs:
# what PostgreSQL itself manages per core for writes of that size.
#   bench/server/run_scaling.sh [BUILD_DIR]      (default build)
#   SHRINE_BENCH_SECONDS (per run, default 10), SHRINE_BENCH_CONNECTIONS (64),
#   SHRINE_BENCH_THREADS (4), SHRINE_BENCH_PLAYERS (400), SHRINE_BENCH_PORT (19000),
#   SHRINE_BENCH_POSTGRES_INSTANCES (the instance counts on PostgreSQL: "1 2 4"),
#   TMPDIR (/tmp: where the data folders and the cluster go),
#   SHRINE_BENCH_CORE_PER_INSTANCE (0; 1: instance i runs on the i-th of the server CPUs
#   alone, so that instances scale by the cores they bring rather than share four),
#   CPUs as taskset lists: SHRINE_BENCH_SERVER_CPUS (0-3, shared by the instances),
#   SHRINE_BENCH_DB_CPUS (4-7), SHRINE_BENCH_NGINX_CPUS (8-9), SHRINE_BENCH_CLIENT_CPUS (10-13)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
server_bin=$build/server/shrine-server
here=$root/bench/server
# shellcheck source=bench/server/common.sh
source "$here/common.sh"
seconds=${SHRINE_BENCH_SECONDS:-10}
connections=${SHRINE_BENCH_CONNECTIONS:-64}
threads=${SHRINE_BENCH_THREADS:-4}
players=${SHRINE_BENCH_PLAYERS:-400}
base_port=${SHRINE_BENCH_PORT:-19000}
nginx_port=$((base_port + 100))
server_cpus=${SHRINE_BENCH_SERVER_CPUS:-$(default_cpus 0-3)}
core_per_instance=${SHRINE_BENCH_CORE_PER_INSTANCE:-0}
db_cpus=${SHRINE_BENCH_DB_CPUS:-$(default_cpus 4-7)}
nginx_cpus=${SHRINE_BENCH_NGINX_CPUS:-$(default_cpus 8-9)}
client_cpus=${SHRINE_BENCH_CLIENT_CPUS:-$(default_cpus 10-13)}
granted=1000000
price=1

check_bench_tools "$server_bin"

work=$(mktemp -d "${TMPDIR:-/tmp}/shrine-scaling-XXXXXX")
cluster=${TMPDIR:-/tmp}/shrine-scaling-pg-$$
pids=()
instance_pids=()
nginx_pid=""
stop_pids() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  pids=()
  instance_pids=()
}
cleanup() {
  stop_pids
  "$root/tests/support/postgres.sh" stop "$cluster" || true
  rm -rf "$work"
}
trap cleanup EXIT

# Durable commits, as in production: the test cluster's defaults skip syncing.
SHRINE_POSTGRES_SETTINGS="-c fsync=on -c synchronous_commit=on -c full_page_writes=on" \
  taskset -c "$db_cpus" "$root/tests/support/postgres.sh" start "$cluster"
postgres_url() { echo "postgresql:///$1?host=$cluster&user=shrine"; }

# Starts nginx in front of the given instance ports, with the data folder's certificate.
start_nginx() {
  local data=$1
  shift
  "$root/tests/support/nginx-conf.sh" "$work/nginx" "$nginx_port" "$data" "$(taskset -c "$nginx_cpus" nproc)" "$@"
  taskset -c "$nginx_cpus" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
  nginx_pid=$!
  pids+=($!)
  for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $nginx_port), 1)" 2>/dev/null && return
    sleep 0.1
  done
  echo "run_scaling: nginx did not start:" >&2; cat "$work/nginx/error.log" >&2; exit 1
}

# Starts COUNT instances on DATABASE (empty: SQLite in the data folder), one after the other:
# the first makes the certificate the others share.
start_instances() {
  local data=$1 database=$2 count=$3 i
  local cpus
  read -ra cpus < <(taskset -c "$server_cpus" python3 -c "import os; print(*sorted(os.sched_getaffinity(0)))")
  for ((i = 0; i < count; i++)); do
    local log=$work/instance$i.log on=$server_cpus
    if [[ $core_per_instance == 1 ]]; then on=${cpus[i % ${#cpus[@]}]}; fi
    taskset -c "$on" "$server_bin" serve --data-dir "$data" ${database:+--database "$database"} \
      --listen "127.0.0.1:$((base_port + i))" --quiet 2>"$log" &
    pids+=($!)
    instance_pids+=($!)
    await_listening "$log" "instance $i"
  done
}

# CPU seconds so far of the instances, PostgreSQL (when it serves this setup) and nginx.
cpu_now() {
  local postmaster=${1:-}
  echo "$(python3 "$here/cpu_seconds.py" "${instance_pids[@]}")" \
    "$([[ -n $postmaster ]] && python3 "$here/cpu_seconds.py" "$postmaster" || echo 0)" \
    "$(python3 "$here/cpu_seconds.py" "$nginx_pid")"
}

# Runs wrk once; prints requests/s, the 99th-percentile latency and the cores each part used.
measure() {
  local url=$1 bodies=$2 postmaster=${3:-} before after rps p99
  before=$(cpu_now "$postmaster")
  read -r rps _ _ p99 _ < <(SHRINE_BODIES=$bodies wrk_summary "$client_cpus" "$threads" "$connections" \
    "$seconds" "$here/post_many.lua" "$url")
  after=$(cpu_now "$postmaster")
  echo "$rps $p99" \
    "$(awk -v s="$seconds" -v b="$before" -v a="$after" 'BEGIN {
      split(b, x, " "); split(a, y, " ");
      printf "%.1f %.1f %.1f", (y[1] - x[1]) / s, (y[2] - x[2]) / s, (y[3] - x[3]) / s }')"
}

row() { printf '%-12s %-22s %11s %9s %10s %10s %7s %9s %7s\n' "$@"; }
# Requests per PostgreSQL core, when it served them.
per_core() { awk -v r="$1" -v c="$2" 'BEGIN { if (c > 0) printf "%.0f", r / c; else print "-" }'; }
echo
row setup endpoint "requests/s" p99 "instances" postgres nginx "per PG" points
row "" "" "" "" "cores" cores cores core ""
run_setup() {
  local label=$1 database=$2 count=$3 data=$work/data-$1
  local admin=("$server_bin" admin --data-dir "$data" ${database:+--database "$database"})
  start_instances "$data" "$database" "$count"
  local ports=()
  for ((i = 0; i < count; i++)); do ports+=($((base_port + i))); done
  start_nginx "$data" "${ports[@]}"
  # Every player comes through nginx, from one address.
  "${admin[@]}" limit set login-tokens-per-hour $((players + 10)) >/dev/null
  # Records come faster than play could earn them.
  "${admin[@]}" limit set record-per-hour 0 >/dev/null
  "${admin[@]}" limit set coins-per-hour 0 >/dev/null
  mkdir -p "$work/players-$label"
  python3 "$here/scaling_players.py" make "$nginx_port" "$data/ca.pem" "$players" "$work/players-$label"
  while read -r id; do "${admin[@]}" player grant "$id" --points "$granted" >/dev/null; done <"$work/players-$label/ids.txt"
  local prize
  prize=$("${admin[@]}" prize add 規模試験の景品 "$price")
  sed "s/\$/\&prizeId=$prize\&unit=1/" "$work/players-$label/session.txt" >"$work/players-$label/apply.txt"
  local url=https://127.0.0.1:$nginx_port/api postmaster=""
  [[ -n $database ]] && postmaster=$(head -1 "$cluster/data/postmaster.pid")
  local endpoint bodies
  for endpoint in login/authentication game/ranking prize/apply; do
    case $endpoint in
      login/authentication) bodies=auth ;;
      game/ranking) bodies=session ;;
      prize/apply) bodies=apply ;;
    esac
    read -r rps p99 cores_instances cores_pg cores_nginx < \
      <(measure "$url/$endpoint" "$work/players-$label/$bodies.txt" "$postmaster")
    local points=""
    if [[ $endpoint == prize/apply ]]; then
      local units
      if units=$(python3 "$here/scaling_players.py" check "$nginx_port" "$data/ca.pem" \
        "$work/players-$label" "$prize" "$price" "$granted"); then
        points="exact"
        echo "    $label: $units units applied for, each paid exactly" >&2
      else
        points="WRONG"
      fi
    fi
    row "$label" "$endpoint" "$rps" "$p99" "$cores_instances" "$cores_pg" "$cores_nginx" \
      "$(per_core "$rps" "$cores_pg")" "$points"
  done
  if [[ $label == sqlite-1 ]]; then
    read -r rps p99 _ _ cores_nginx < <(measure "https://127.0.0.1:$nginx_port/static" "$work/players-$label/auth.txt")
    row "nginx" "static JSON" "$rps" "$p99" "-" "-" "$cores_nginx" "-" ""
  fi
  stop_pids
}

run_setup sqlite-1 "" 1
for count in ${SHRINE_BENCH_POSTGRES_INSTANCES:-1 2 4}; do
  psql "$(postgres_url postgres)" -qc "CREATE DATABASE shrine_$count" >/dev/null
  run_setup "postgres-$count" "$(postgres_url "shrine_$count")" "$count"
done

# pgbench's clients stand in for the instances' writers, on the instances' CPUs.
pgbench_clients=${SHRINE_BENCH_PGBENCH_CLIENTS:-32}
psql "$(postgres_url postgres)" -qc "CREATE DATABASE pgbench" >/dev/null
pgbench -i -q -s 1 -h "$cluster" -U shrine pgbench >/dev/null 2>&1
postmaster=$(head -1 "$cluster/data/postmaster.pid")
before=$(python3 "$here/cpu_seconds.py" "$postmaster")
out=$(taskset -c "$server_cpus" pgbench -N -M prepared -c "$pgbench_clients" -j 4 -T "$seconds" \
  -h "$cluster" -U shrine pgbench 2>/dev/null)
after=$(python3 "$here/cpu_seconds.py" "$postmaster")
tps=$(awk '/^tps/ {printf "%.2f", $3}' <<<"$out")
latency=$(awk '/^latency average/ {print $4 "ms"}' <<<"$out")
cores_pg=$(awk -v s="$seconds" -v b="$before" -v a="$after" 'BEGIN { printf "%.1f", (a - b) / s }')
row pgbench simple-update "$tps" "~$latency" "-" "$cores_pg" "-" "$(per_core "$tps" "$cores_pg")" ""
echo
echo "pgbench: $pgbench_clients clients, scale 1; its latency is the average, not the 99th percentile"
echo "connections $connections, wrk threads $threads, ${seconds}s per run, $players players (half log in, half play)"
echo "instances on CPUs $server_cpus$([[ $core_per_instance == 1 ]] && echo ", one each"), PostgreSQL on $db_cpus (fsync on), nginx on $nginx_cpus, wrk on $client_cpus; machine has $(nproc)"
