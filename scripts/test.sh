#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
build=build
skip=""
if [[ "${1:-}" == "--sanitize" ]]; then
  sanitize=ON
  build=build-asan
  # The benchmarks are no tests, and the normal build compiles them already; each
  # instrumented one would take 150 MB of disk for nothing.
  skip=bench
fi

scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DSHRINE_WERROR=ON -DSHRINE_SANITIZE="$sanitize" -DSHRINE_SKIP="$skip" \
  -DCMAKE_BUILD_TYPE="$([[ $sanitize == ON ]] && echo Debug || echo RelWithDebInfo)" >/dev/null
cmake --build "$build" -j"$(nproc)"

# Headless everywhere: no display, no sound card.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Font caches of pango (librsvg's SVG text) that a whole-game run would report as leaks.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
