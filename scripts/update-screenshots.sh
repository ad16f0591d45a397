#!/usr/bin/env bash
# Rewrites the reference screenshots in tests/screenshots/reference from the game as it is
# now (normal build in build/), then shows which pictures changed: look at each before
# committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j"$(nproc)" --target screenshot_tests shrine
SHRINE_UPDATE_SCREENSHOTS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ctest --test-dir build -R GoldenScreenshot -j"$(nproc)" --output-on-failure >/dev/null
git status --short tests/screenshots/reference
