#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: apt-get update runs
# once, and only when something is missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config ninja-build ccache git openssl ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev librsvg2-dev libx11-dev
  libbox2d-dev libcurl4-openssl-dev libicu-dev libsqlite3-dev libsodium-dev
  nlohmann-json3-dev libyaml-dev libcpp-httplib-dev libssl-dev libfontconfig-dev libstb-dev libfast-float-dev
  libboost1.81-dev libpq-dev prometheus-cpp-dev
  fonts-noto-cjk clang libclang-rt-14-dev clang-format-14
  postgresql-15 nginx
)
if [[ "${SHRINE_SETUP_BENCH:-0}" == 1 ]]; then packages+=(wrk valgrind); fi
if [[ "${SHRINE_SETUP_X11:-0}" == 1 ]]; then packages+=(xvfb xauth); fi
# The web build (scripts/web.sh): emscripten, what builds its libraries from Debian's sources
# (scripts/web-libs.sh), what packs its sounds and font, and the browser its tests drive.
if [[ "${SHRINE_SETUP_WEB:-0}" == 1 ]]; then
  packages+=(emscripten node-acorn dpkg-dev autoconf automake libtool tcl
             vorbis-tools fonttools python3-fonttools brotli chromium)
  # The browser test's driver comes from npm; a Node.js that brings its own npm needs no other.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
