# What the server load scripts share, sourced by them: one wrk run read into numbers.
# Their nginx comes from tests/support/nginx-conf.sh, which the tests use too.

# wrk_summary CPUS THREADS CONNECTIONS SECONDS LUA_SCRIPT URL
# One wrk run pinned to CPUS; prints "requests/s avg p50 p99". The Lua script reads its
# bodies from the environment the caller sets.
wrk_summary() {
  local cpus=$1 threads=$2 connections=$3 seconds=$4 script=$5 url=$6 out
  out=$(taskset -c "$cpus" wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -s "$script" "$url")
  if grep -q "Non-2xx" <<<"$out"; then echo "$(basename "$0"): $url had non-2xx replies" >&2; fi
  echo "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
    "$(awk '$1 == "Latency" {print $2; exit}' <<<"$out")" \
    "$(awk '$1 == "50%" {print $2}' <<<"$out")" \
    "$(awk '$1 == "99%" {print $2}' <<<"$out")"
}

# check_bench_tools SERVER_BIN: wrk, nginx and python3 are installed and the server is built.
check_bench_tools() {
  local tool
  for tool in wrk nginx python3; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is missing (SHRINE_SETUP_BENCH=1 scripts/setup.sh)" >&2; exit 1; }
  done
  [[ -x $1 ]] || { echo "$(basename "$0"): build $1 first" >&2; exit 1; }
}
