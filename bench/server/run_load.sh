#!/usr/bin/env bash
# Load test of shrine-server next to nginx serving a static JSON reply, both over TLS on
# loopback, in the same run. Bounded: one 10-second run per endpoint by default.
# Both servers are pinned to the same CPUs (default 0-1) and wrk to others (default 2-5),
# so they compete for the same budget whatever else runs on the machine.
#   bench/server/run_load.sh [BUILD_DIR]       (default build-server)
#   SHRINE_BENCH_SECONDS, SHRINE_BENCH_CONNECTIONS, SHRINE_BENCH_THREADS, SHRINE_BENCH_PLAYERS,
#   SHRINE_BENCH_SERVER_CPUS, SHRINE_BENCH_CLIENT_CPUS (taskset lists)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-server}
server_bin=$build/server/shrine-server
seconds=${SHRINE_BENCH_SECONDS:-10}
connections=${SHRINE_BENCH_CONNECTIONS:-32}
threads=${SHRINE_BENCH_THREADS:-4}
players=${SHRINE_BENCH_PLAYERS:-300}
server_port=${SHRINE_BENCH_PORT:-18443}
nginx_port=$((server_port + 1))
here=$root/bench/server
# shellcheck source=bench/server/common.sh
source "$here/common.sh"
server_cpus=${SHRINE_BENCH_SERVER_CPUS:-$(default_cpus 0-1)}
client_cpus=${SHRINE_BENCH_CLIENT_CPUS:-$(default_cpus 2-5)}
server_cpu_count=$(taskset -c "$server_cpus" nproc)

check_bench_tools "$server_bin"

bench_workspace load

start_one_server "$work/server.log" "$work/data" "$server_port" taskset -c "$server_cpus" "$server_bin"
prepare_players "$server_bin" "$work/data" "$server_port" "$players"

# nginx: same certificate, same CPUs.
"$root/tests/support/nginx-conf.sh" "$work/nginx" "$nginx_port" "$work/data" "$server_cpu_count"
taskset -c "$server_cpus" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
background_pids+=($!)
sleep 0.5

# Runs wrk once; prints "requests/s avg p50 p99 max".
measure() {
  SHRINE_BODY=$2 wrk_summary "$client_cpus" "$threads" "$connections" "$seconds" "$here/post.lua" "$1"
}

base=https://127.0.0.1:$server_port/api
nginx_url=https://127.0.0.1:$nginx_port/static
read -r n_rps n_avg n_p50 n_p99 _ < <(measure "$nginx_url" "")
printf '\n%-22s %12s %9s %9s %9s %9s\n' endpoint "requests/s" avg p50 p99 "vs nginx"
printf '%-22s %12s %9s %9s %9s %9s\n' "nginx static JSON" "$n_rps" "$n_avg" "$n_p50" "$n_p99" "1.00"
for endpoint in "${bench_endpoints[@]}"; do
  read -r rps avg p50 p99 _ < <(measure "$base/$endpoint" "$(endpoint_body "$endpoint")")
  ratio=$(awk -v a="$rps" -v b="$n_rps" 'BEGIN {printf "%.2f", a / b}')
  printf '%-22s %12s %9s %9s %9s %9s\n' "$endpoint" "$rps" "$avg" "$p50" "$p99" "$ratio"
done
echo
echo "connections $connections, wrk threads $threads, ${seconds}s per run, $players players ranked"
echo "servers on CPUs $server_cpus ($server_cpu_count), wrk on CPUs $client_cpus, machine has $(nproc)"
# Every apply must have been a real success: units taken equal points spent.
"$server_bin" admin --data-dir "$work/data" prize list | grep 負荷試験 | sed 's/^/prize after the run: /'
"$server_bin" admin --data-dir "$work/data" player show "$PLAYER_ID" | grep '^points' | sed 's/^/player /'
