#!/usr/bin/env bash
# Installs what is missing, builds the game and the reference server, and opens the game
# against the local server. A server already listening is used as it is; one started here
# is stopped when the game quits. The game keeps its store in the user's data folder, so
# a second run is the same player.
set -euo pipefail
cd "$(dirname "$0")/.."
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
