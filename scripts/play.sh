#!/usr/bin/env bash
# Installs what is missing, builds the game and the reference server, and opens the game
# against the local server. A server already listening is used as it is; one started here
# is stopped when the game quits. The game keeps its store in the user's data folder, so
# a second run is the same player.
# With --web it builds the web version instead, serves it beside the API on 127.0.0.1 and
# prints the address to open; --web --lan serves it to phones on the same network too, and
# the server prints their addresses and the CA to trust (README: a phone on the same network).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --web ]]; then
  case ${2:-} in
    "") listen=(--listen 127.0.0.1:8443) ;;
    --lan) listen=(--listen 0.0.0.0:8443 --lan) ;;
    *) echo "usage: scripts/play.sh --web [--lan]" >&2; exit 2 ;;
  esac
  site=$(scripts/web.sh | tail -1)
  cmake --build build --target shrine-server >&2
  data="${XDG_DATA_HOME:-$HOME/.local/share}/shrine-server"
  echo "play: the game is at https://127.0.0.1:8443/ (the CA to trust: $data/ca.pem)"
  exec build/server/shrine-server serve --data-dir "$data" "${listen[@]}" --site "$site"
fi
scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target shrine shrine-server shrine_sounds -j"$(nproc)"

data="${XDG_DATA_HOME:-$HOME/.local/share}/shrine-server"
port=8443
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if ! listening; then
  build/server/shrine-server serve --data-dir "$data" --listen "127.0.0.1:$port" --quiet &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    listening && break
    kill -0 "$server" 2>/dev/null || { echo "play: shrine-server did not start" >&2; exit 1; }
    sleep 0.1
  done
  listening || { echo "play: shrine-server is not listening on port $port" >&2; exit 1; }
fi

build/app/shrine --server "https://127.0.0.1:$port/api/" --ca "$data/ca.pem" "$@"
