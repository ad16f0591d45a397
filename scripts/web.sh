#!/usr/bin/env bash
# Builds the game for the web: installs what is missing, builds the C libraries once
# (scripts/web-libs.sh), builds the sounds with the desktop tree's generator, then the game
# with emscripten in build-web/. Prints, as its last line, the folder that holds the site.
#   scripts/web.sh [--desktop-build DIR]   (default build/, for the sound generator)
set -euo pipefail
cd "$(dirname "$0")/.."

desktop=build
if [[ ${1:-} == --desktop-build ]]; then desktop=$2; shift 2; fi

SHRINE_SETUP_WEB=1 scripts/setup.sh
# Debian's emcc runs its JavaScript optimiser with the node on the PATH, which finds
# Debian's acorn only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

prefixes=$(scripts/web-libs.sh | tail -1)
EM_PKG_CONFIG_PATH=$(tr ';' '\n' <<<"$prefixes" | sed 's|$|/lib/pkgconfig|' | paste -sd:)
export EM_PKG_CONFIG_PATH

# The sounds come from the desktop's generator; the web build packs them compressed.
if [[ ! -f $desktop/build.ninja ]]; then
  cmake -S . -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$desktop" --target shrine_sounds >&2

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHRINE_WERROR=ON \
  -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH="$prefixes" \
  -DSHRINE_WEB_SOUNDS_DIR="$(realpath "$desktop")/generated-assets/Audio" "${launcher[@]}" >&2
cmake --build build-web -j"${SHRINE_WEB_JOBS:-$(nproc)}" --target shrine_site >&2

realpath build-web/site
