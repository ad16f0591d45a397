#!/usr/bin/env bash
# Each server load script once, a second per run and few players, so that none stops working
# unnoticed between measurements; the figures mean nothing at this length. Fails when a
# script fails, a reply was not 2xx, or the points after the applications do not add up.
#   bench/server/run_once.sh [BUILD_DIR]      (default build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
export SHRINE_BENCH_SECONDS=1 SHRINE_BENCH_PLAYERS=20

for script in run_load run_instructions run_scaling; do
  echo "run_once: $script" >&2
  out=$("$here/$script.sh" "$build" 2>&1) || { echo "$out" >&2; exit 1; }
  if grep -Eq "non-2xx|WRONG" <<<"$out"; then
    echo "$out" >&2
    echo "run_once: $script had failed requests or points that do not add up" >&2
    exit 1
  fi
done
