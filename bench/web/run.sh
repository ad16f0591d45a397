#!/usr/bin/env bash
# The web build's benchmark (run.mjs) in headless Chromium: builds the site and fetches
# puppeteer-core first when either is missing (tests/web/prepare.sh, with BUILD_DIR's sound
# generator), then prints its table. The server must be built in BUILD_DIR.
#   bench/web/run.sh [BUILD_DIR] [--loads N] [--frames N]     (default build, 3 loads, 600 frames)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != --* ]]; then build=$1; shift; fi
server=$build/server/shrine-server
[[ -x $server ]] || { echo "run.sh: build $server first (cmake --build $build --target shrine-server)" >&2; exit 1; }

site=$root/build-web/site
modules=${XDG_CACHE_HOME:-$HOME/.cache}/shrine-web/node/node_modules
if [[ ! -f $site/index.html.br || ! -d $modules/puppeteer-core ]]; then
  "$root/tests/web/prepare.sh" "$build" >&2
fi
SHRINE_WEB_NODE_MODULES=$modules exec node "$here/run.mjs" --server "$server" --site "$site" "$@"
