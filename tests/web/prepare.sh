#!/usr/bin/env bash
# The browser test's set-up: the site (scripts/web.sh, with this build tree's sound
# generator) and puppeteer-core in the cache beside the web libraries.
#   prepare.sh DESKTOP_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web.sh --desktop-build "$1"
modules=${XDG_CACHE_HOME:-$HOME/.cache}/shrine-web/node
if [[ ! -d $modules/node_modules/puppeteer-core ]]; then
  mkdir -p "$modules"
  (cd "$modules" && npm init -y >/dev/null && npm install --no-audit --no-fund puppeteer-core@25.16.0)
fi
