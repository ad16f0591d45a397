# What the server load scripts share, sourced by them: one wrk run read into numbers.
# Their nginx comes from tests/support/nginx-conf.sh, which the tests use too.

# default_cpus LIST
# LIST (a taskset list) when this machine has every CPU in it, else all its CPUs, which the
# roles then share: a small CI machine still runs the scripts, though the figures say less.
default_cpus() {
  local count highest
  count=$(nproc --all)
  highest=$(tr ',-' '\n\n' <<<"$1" | sort -n | tail -1)
  if ((highest < count)); then echo "$1"; else echo "0-$((count - 1))"; fi
}

# wrk_summary CPUS THREADS CONNECTIONS SECONDS LUA_SCRIPT URL
# One wrk run pinned to CPUS; prints "requests/s avg p50 p99 max". The Lua script reads its
# bodies from the environment the caller sets.
wrk_summary() {
  local cpus=$1 threads=$2 connections=$3 seconds=$4 script=$5 url=$6 out
  out=$(taskset -c "$cpus" wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -s "$script" "$url")
  if grep -q "Non-2xx" <<<"$out"; then echo "$(basename "$0"): $url had non-2xx replies" >&2; fi
  echo "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
    "$(awk '$1 == "Latency" {print $2; exit}' <<<"$out")" \
    "$(awk '$1 == "50%" {print $2}' <<<"$out")" \
    "$(awk '$1 == "99%" {print $2}' <<<"$out")" \
    "$(awk '$1 == "Latency" {print $4; exit}' <<<"$out")"
}

# check_bench_tools SERVER_BIN: wrk, nginx and python3 are installed and the server is built.
check_bench_tools() {
  local tool
  for tool in wrk nginx python3; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is missing (SHRINE_SETUP_BENCH=1 scripts/setup.sh)" >&2; exit 1; }
  done
  [[ -x $1 ]] || { echo "$(basename "$0"): build $1 first" >&2; exit 1; }
}

# await_listening LOG WHAT: waits, up to a minute, until the server writing LOG listens; ends
# the script with the log when it does not.
await_listening() {
  local log=$1 what=$2
  for _ in $(seq 600); do
    grep -q listening "$log" && return
    sleep 0.1
  done
  echo "$(basename "$0"): $what did not start:" >&2
  cat "$log" >&2
  exit 1
}

# bench_workspace NAME: a folder of the run's own in $work. It and every process noted in
# background_pids are gone when the script ends, however it ends.
background_pids=()
bench_workspace() {
  work=$(mktemp -d "/tmp/shrine-$1-XXXXXX")
  trap end_workspace EXIT
}
end_workspace() {
  local pid
  for pid in "${background_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# start_one_server LOG DATA PORT COMMAND...: starts COMMAND... serve (the server binary, behind
# taskset or valgrind) on DATA and 127.0.0.1:PORT in the background and waits until it
# listens; sets server_pid, which the workspace stops at the end.
start_one_server() {
  local log=$1 data=$2 port=$3
  shift 3
  "$@" serve --data-dir "$data" --listen "127.0.0.1:$port" --quiet 2>"$log" &
  server_pid=$!
  background_pids+=("$server_pid")
  await_listening "$log" shrine-server
}

# prepare_players SERVER_BIN DATA PORT COUNT: COUNT ranked players, the second with the points
# for every apply, and a prize at price 1. Sets AUTH_BODY, SESSION_BODY, APPLY_BODY, PLAYER_ID.
prepare_players() {
  local bin=$1 data=$2 port=$3 count=$4 prize
  # All the players come from one address.
  "$bin" admin --data-dir "$data" limit set login-tokens-per-hour $((count + 10)) >/dev/null
  # Records and coins come faster than play could earn them.
  "$bin" admin --data-dir "$data" limit set record-per-hour 0 >/dev/null
  "$bin" admin --data-dir "$data" limit set coins-per-hour 0 >/dev/null
  eval "$(python3 "$(dirname "${BASH_SOURCE[0]}")/make_players.py" "$port" "$data/ca.pem" "$count")"
  "$bin" admin --data-dir "$data" player grant "$PLAYER_ID" --points 100000000 >/dev/null
  prize=$("$bin" admin --data-dir "$data" prize add 負荷試験の景品 1)
  APPLY_BODY="$SESSION_BODY&prizeId=$prize&unit=1"
}

# The endpoints both scripts measure, and the form prepare_players made for each.
bench_endpoints=(login/authentication game/ranking prize/apply)
endpoint_body() {
  case $1 in
    login/authentication) echo "$AUTH_BODY" ;;
    game/ranking) echo "$SESSION_BODY" ;;
    prize/apply) echo "$APPLY_BODY" ;;
  esac
}
