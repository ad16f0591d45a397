#!/usr/bin/env bash
# Instructions per request of the load test's endpoints, counted by callgrind in user space
# (the kernel's socket work is not counted). The load test's rates move by a quarter from run
# to run on a shared machine; this count moves by about 1 %, so a change to the request path
# shows as a number. One server under valgrind, 4 connections; about a minute in all. The
# count includes the 4 connections' TLS handshakes: compare runs of the same length.
#   bench/server/run_instructions.sh [BUILD_DIR]     (default build-server)
#   SHRINE_BENCH_SECONDS (counted part per endpoint, default 8), SHRINE_BENCH_PLAYERS (50),
#   SHRINE_BENCH_PORT (18643)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-server}
server_bin=$build/server/shrine-server
seconds=${SHRINE_BENCH_SECONDS:-8}
players=${SHRINE_BENCH_PLAYERS:-50}
port=${SHRINE_BENCH_PORT:-18643}
here=$root/bench/server
# shellcheck source=bench/server/common.sh
source "$here/common.sh"

check_bench_tools "$server_bin"
command -v valgrind >/dev/null || { echo "run_instructions: valgrind is missing (SHRINE_SETUP_BENCH=1 scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/shrine-instructions-XXXXXX)
server_pid=""
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_one_server "$work/server.log" "$work/data" "$port" \
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$server_bin"
prepare_players "$server_bin" "$work/data" "$port" "$players"

# wrk once; prints how many requests it made.
requests() {
  SHRINE_BODY=$2 wrk -t1 -c4 -d"$1"s -s "$here/post.lua" "https://127.0.0.1:$port/api/$3" |
    awk '/requests in/ {print $1}'
}

printf '\n%-22s %10s %22s\n' endpoint requests "instructions a request"
for endpoint in "${bench_endpoints[@]}"; do
  body=$(endpoint_body "$endpoint")
  requests 2 "$body" "$endpoint" >/dev/null  # statements prepared, caches filled
  callgrind_control --zero "$server_pid" >/dev/null 2>&1
  count=$(requests "$seconds" "$body" "$endpoint")
  callgrind_control --dump="$endpoint" "$server_pid" >/dev/null 2>&1
  dump=$(grep -l "^desc: Trigger: dump $endpoint\$" "$work"/callgrind.out.*)
  total=$(awk '/^summary:/ {print $2}' "$dump")
  printf '%-22s %10s %22s\n' "$endpoint" "$count" "$((total / count))"
done
echo
echo "user-space instructions of every server thread (HTTP and writer), ${seconds}s per endpoint"
