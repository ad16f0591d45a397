#!/usr/bin/env bash
# Instructions per request of the load test's endpoints, counted by callgrind in user space
# (the kernel's socket work is not counted). The load test's rates move by a quarter from run
# to run on a shared machine; this count moves by about 1 %, so a change to the request path
# shows as a number. One server under valgrind and one connection: each endpoint is counted
# over 300 and over 900 requests, and (I(900) - I(300)) / 600 leaves out what does not grow
# with the requests (the connection's handshake, its first buffers). A few minutes in all.
#   bench/server/run_instructions.sh [BUILD_DIR]     (default build-server)
#   SHRINE_BENCH_PLAYERS (50), SHRINE_BENCH_PORT (18643)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-server}
server_bin=$build/server/shrine-server
players=${SHRINE_BENCH_PLAYERS:-50}
port=${SHRINE_BENCH_PORT:-18643}
here=$root/bench/server
# shellcheck source=bench/server/common.sh
source "$here/common.sh"

check_bench_tools "$server_bin"
command -v valgrind >/dev/null || { echo "run_instructions: valgrind is missing (SHRINE_SETUP_BENCH=1 scripts/setup.sh)" >&2; exit 1; }

bench_workspace instructions

start_one_server "$work/server.log" "$work/data" "$port" \
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$server_bin"
prepare_players "$server_bin" "$work/data" "$port" "$players"

# Instructions of COUNT requests on one new connection: instructions COUNT BODY ENDPOINT.
instructions() {
  local count=$1 body=$2 endpoint=$3 name=$3-$1 dump
  callgrind_control --zero "$server_pid" >/dev/null 2>&1
  python3 "$here/post_count.py" "$port" "$work/data/ca.pem" "$endpoint" "$body" "$count"
  callgrind_control --dump="$name" "$server_pid" >/dev/null 2>&1
  dump=$(grep -l "^desc: Trigger: dump $name\$" "$work"/callgrind.out.*)
  awk '/^summary:/ {print $2}' "$dump"
}

printf '\n%-22s %22s\n' endpoint "instructions a request"
for endpoint in "${bench_endpoints[@]}"; do
  body=$(endpoint_body "$endpoint")
  instructions 20 "$body" "$endpoint" >/dev/null  # statements prepared, caches filled
  few=$(instructions 300 "$body" "$endpoint")
  many=$(instructions 900 "$body" "$endpoint")
  printf '%-22s %22s\n' "$endpoint" "$(((many - few) / 600))"
done
echo
echo "user-space instructions of every server thread (HTTP and writer): (I(900) - I(300)) / 600"
