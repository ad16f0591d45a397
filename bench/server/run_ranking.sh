#!/usr/bin/env bash
# The ranking under churn: wrk on game/ranking with many ranked players, once quiet and once
# while another player improves its record many times a second. Every change of a record
# changes the ranking; the rate under churn should stay near the quiet one.
#   bench/server/run_ranking.sh [BUILD_DIR]       (default build-server)
#   SHRINE_BENCH_PLAYERS (200000), SHRINE_BENCH_CHURN (improvements a second, 50),
#   SHRINE_BENCH_SECONDS, SHRINE_BENCH_CONNECTIONS, SHRINE_BENCH_THREADS,
#   SHRINE_BENCH_SERVER_CPUS, SHRINE_BENCH_CLIENT_CPUS, SHRINE_BENCH_CHURN_CPUS (taskset
#   lists; the player who improves runs apart from both, default CPU 6)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-server}
server_bin=$build/server/shrine-server
seconds=${SHRINE_BENCH_SECONDS:-10}
connections=${SHRINE_BENCH_CONNECTIONS:-32}
threads=${SHRINE_BENCH_THREADS:-4}
players=${SHRINE_BENCH_PLAYERS:-200000}
churn=${SHRINE_BENCH_CHURN:-50}
server_port=${SHRINE_BENCH_PORT:-18443}
here=$root/bench/server
# shellcheck source=bench/server/common.sh
source "$here/common.sh"
server_cpus=${SHRINE_BENCH_SERVER_CPUS:-$(default_cpus 0-1)}
client_cpus=${SHRINE_BENCH_CLIENT_CPUS:-$(default_cpus 2-5)}
churn_cpus=${SHRINE_BENCH_CHURN_CPUS:-$(default_cpus 6)}

check_bench_tools "$server_bin"

bench_workspace ranking

start_one_server "$work/server.log" "$work/data" "$server_port" taskset -c "$server_cpus" "$server_bin"
prepare_players "$server_bin" "$work/data" "$server_port" 2
python3 "$here/rank_players.py" "$work/data/shrine.db" "$players"

measure() {
  SHRINE_BODY=$SESSION_BODY wrk_summary "$client_cpus" "$threads" "$connections" "$seconds" \
    "$here/post.lua" "https://127.0.0.1:$server_port/api/game/ranking"
}

read -r q_rps q_avg q_p50 q_p99 q_max < <(measure)
taskset -c "$churn_cpus" python3 "$here/churn.py" "$server_port" "$work/data/ca.pem" "$churn" "$AUTH_BODY" >"$work/churn.out" &
churn_pid=$!
background_pids+=("$churn_pid")
read -r c_rps c_avg c_p50 c_p99 c_max < <(measure)
kill "$churn_pid"
wait "$churn_pid" || true
made=$(cat "$work/churn.out")

printf '\n%-26s %12s %9s %9s %9s %9s\n' "game/ranking" "requests/s" avg p50 p99 max
printf '%-26s %12s %9s %9s %9s %9s\n' quiet "$q_rps" "$q_avg" "$q_p50" "$q_p99" "$q_max"
printf '%-26s %12s %9s %9s %9s %9s\n' "one record ${churn}/s" "$c_rps" "$c_avg" "$c_p50" "$c_p99" "$c_max"
echo
echo "under churn / quiet: $(awk -v a="$c_rps" -v b="$q_rps" 'BEGIN {printf "%.2f", a / b}')," \
  "$((players + 2)) players ranked, $made record improvements in ${seconds}s"
echo "connections $connections, wrk threads $threads; server on CPUs $server_cpus, wrk on CPUs $client_cpus"
