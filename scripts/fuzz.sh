#!/usr/bin/env bash
# Builds libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   (default 180 s each; targets: collection json form layout script)
# Findings and new inputs go to build-fuzz/TARGET/. The seed corpora are tests/fuzz/corpus/TARGET;
# copy inputs worth keeping there, and ctest replays them in every build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-180}"
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(collection json form layout script)

"$root/scripts/setup.sh"

sources_of() {
  case "$1" in
    collection) echo "$root"/engine/store/*.cpp "$root"/shell/store/*.cpp "$root/engine/core/Log.cpp" \
                     "$root/engine/platform/DataFolder.cpp" "$root/engine/platform/desktop/DesktopDataFolder.cpp" \
                     "$root/tests/fuzz/CollectionReaderFuzz.cpp" ;;
    json) echo "$root/engine/json/JsonObject.cpp" "$root/tests/fuzz/JsonReplyFuzz.cpp" ;;
    form) echo "$root/server/Form.cpp" "$root/tests/fuzz/FormFuzz.cpp" ;;
    layout) echo "$root"/engine/core/*.cpp "$root/tests/fuzz/LayoutFuzz.cpp" ;;
    script) echo "$root/app/ScriptSteps.cpp" "$root/engine/core/LayoutNode.cpp" "$root/tests/fuzz/ScriptFuzz.cpp" ;;
    *) echo "fuzz: unknown target $1" >&2; exit 2 ;;
  esac
}
libraries_of() {
  case "$1" in
    collection) pkg-config --cflags --libs sqlite3 libsodium ;;
    form) pkg-config --cflags --libs icu-uc ;;
    layout) pkg-config --cflags --libs yaml-0.1 icu-uc icu-i18n ;;
    script) pkg-config --cflags --libs yaml-0.1 ;;
  esac
}
# The engine's core finds its assets (a layout's templates) through these.
assets=(-DENGINE_ASSETS_DIR="\"$root/assets\"" -DENGINE_GENERATED_ASSETS_DIR="\"$root/build-fuzz/generated-assets\"")

for target in "${targets[@]}"; do
  out="$root/build-fuzz/$target"
  mkdir -p "$out/corpus" "$out/findings"
  # shellcheck disable=SC2046
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "${assets[@]}" $(sources_of "$target") $(libraries_of "$target") -o "$out/fuzz"
  echo "fuzz: $target for ${seconds} s" >&2
  (cd "$out/findings" && "$out/fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=5 \
    -print_final_stats=1 "$out/corpus" "$root/tests/fuzz/corpus/$target" 2>"$out/log" ) || {
    tail -40 "$out/log" >&2
    echo "fuzz: $target found a fault; the input is in $out/findings" >&2
    exit 1
  }
  grep -E "^stat::number_of_executed_units|^Done" "$out/log" >&2 || true
done
