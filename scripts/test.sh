#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh             format and commit check (scripts/lint.sh), normal build in build/
#   scripts/test.sh --release   release build in build-release/: what players get
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
#   scripts/test.sh --thread    ThreadSanitizer build in build-tsan/: the suites with threads
#                               of their own (HTTP client, ad SDK, API calls, server)
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-}"
settings=(-DSHRINE_WERROR=ON)
targets=()
selection=()
case "$mode" in
  "")
    build=build
    # The web build and its browser test too: the phones' game is what players get.
    settings+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHRINE_WEB_TESTS=ON) ;;
  --release)
    build=build-release
    settings+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHRINE_DEVELOPMENT=OFF -DSHRINE_SKIP=bench) ;;
  --sanitize)
    build=build-asan
    # The benchmarks are no tests, and the normal build compiles them already; each
    # instrumented one would take 150 MB of disk for nothing.
    settings+=(-DCMAKE_BUILD_TYPE=Debug -DSHRINE_SANITIZE=ON -DSHRINE_SKIP=bench) ;;
  --thread)
    build=build-tsan
    settings+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHRINE_THREAD_SANITIZE=ON -DSHRINE_SKIP=bench)
    targets=(--target engine_http_tests test_engine_ads shrine_api_tests shrine_server_tests)
    selection=(-L threads) ;;
  *)
    echo "usage: scripts/test.sh [--release | --sanitize | --thread]" >&2
    exit 2 ;;
esac

scripts/setup.sh
# Formatting and commit subjects once, with the normal run.
[[ -z "$mode" ]] && scripts/lint.sh
# Objects are cached outside the clone, keyed by what they are compiled from rather than
# where, so a later run on this machine (CI's next clone too) compiles only what changed.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
settings+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja "${settings[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"

# Headless everywhere: no display, no sound card.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp
# Font caches of pango (librsvg's SVG text) that a whole-game run would report as leaks.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600 "${selection[@]}"
