#!/usr/bin/env bash
# Builds the collection reader's libFuzzer target with clang and runs it.
#   scripts/fuzz.sh [SECONDS]   (default 180; findings and new inputs go to build-fuzz/)
# The seed corpus is tests/fuzz/corpus; copy inputs worth keeping there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-180}"
out="$root/build-fuzz"
mkdir -p "$out/corpus" "$out/findings"

sources=("$root"/engine/store/*.cpp "$root"/shell/store/*.cpp "$root/engine/core/Log.cpp"
         "$root/tests/fuzz/CollectionReaderFuzz.cpp")
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "${sources[@]}" $(pkg-config --cflags --libs sqlite3 libsodium) \
  -o "$out/collection_reader_fuzz"

cd "$out/findings"
"$out/collection_reader_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=5 \
  -print_final_stats=1 "$out/corpus" "$root/tests/fuzz/corpus"
