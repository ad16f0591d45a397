#!/usr/bin/env bash
# Builds the C libraries of the web build with Debian's emscripten from Debian's own source
# packages. Each library goes into a folder of its own outside the clone, named by its version
# and this script's recipe (${SHRINE_WEB_CACHE:-$XDG_CACHE_HOME/shrine-web}/<lib>-<version>-<recipe>),
# and is built only when that folder is missing, so a warm run is a few checks. Debian's emscripten ships a frozen ports
# cache (-sUSE_SDL=2 and friends would download), hence this.
# Prints, as its last line, the CMake prefix list of the built libraries.
set -euo pipefail
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

cache=${SHRINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shrine-web}
jobs=${SHRINE_WEB_JOBS:-$(nproc)}
mkdir -p "$cache"

# Debian bookworm's versions: the folder names, so a new version builds afresh beside the old.
declare -A version=(
  [libsdl2]=2.26.5+dfsg-1
  [freetype]=2.12.1+dfsg-5+deb12u4
  [libsdl2-ttf]=2.20.1+dfsg-2
  [libsdl2-mixer]=2.6.2+dfsg-2
  [libsdl2-image]=2.6.3+dfsg-1
  [sqlite3]=3.40.1-2+deb12u2
  [libsodium]=1.0.18-1+deb12u1
  [libyaml]=0.2.5-1
  [box2d]=2.4.1-3
  [icu]=72.1-3+deb12u1
  [libstb]=0.0~git20220908.8b5f1f3+ds-1
  [nlohmann-json3]=3.11.2-2
  [fast-float]=3.9.0-1
)
order=(libsdl2 freetype libsdl2-ttf libsdl2-mixer libsdl2-image sqlite3 libsodium libyaml box2d icu libstb
       nlohmann-json3 fast-float)

# The recipe (set below, once every build function exists) keys each folder too.
prefix_of() { echo "$cache/$1-${version[$1]}-$recipe"; }

# Our own apt lists for bookworm's sources, so the system's lists stay as they are.
apt_src() {
  local dir=$cache/apt
  mkdir -p "$dir/lists/partial" "$dir/parts"
  if [[ ! -f $dir/sources.list ]]; then
    cat > "$dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
  fi
  local opts=(-o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts"
              -o Dir::State::Lists="$dir/lists" -o Debug::NoDropPrivs=1 -o APT::Sandbox::User=root)
  if [[ ! -f $dir/updated ]]; then
    apt-get "${opts[@]}" update -qq && touch "$dir/updated"
  fi
  apt-get "${opts[@]}" "$@"
}

# Unpacks a package's source with Debian's patches applied into a fresh work folder; echoes it.
fetch() {
  local pkg=$1 work=$cache/work/$1
  rm -rf "$work" && mkdir -p "$work"
  if ! (cd "$work" && apt_src source -qq "$pkg=${version[$pkg]}" >&2); then
    echo "web-libs: cannot fetch the source of $pkg ${version[$pkg]}" >&2
    return 1
  fi
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

prefix_list() {
  local list=() p
  for p in "${order[@]}"; do list+=("$(prefix_of "$p")"); done
  (IFS=';'; echo "${list[*]}")
}

cmake_build() {  # SOURCE_DIR PREFIX CMAKE_ARGS...
  local src=$1 out=$2; shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$(prefix_list)" -DCMAKE_PREFIX_PATH="$(prefix_list)" "$@" >&2
  cmake --build "$src/build-web" -j"$jobs" >&2
  cmake --install "$src/build-web" >&2
}

build_libsdl2() {
  cmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_freetype() {
  cmake_build "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2-ttf() {
  cmake_build "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_libsdl2-mixer() {
  # The game decodes its clips itself (WAV, and Ogg Vorbis through libstb's stb_vorbis, whose
  # symbols SDL_mixer's own copy would clash with); SDL_mixer only mixes them.
  cmake_build "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
}
build_libsdl2-image() {
  # stb_image reads PNG and miniz writes it; SVG comes from the browser, not from here.
  cmake_build "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  # Its package file asks for libpng even when stb_image reads the PNGs.
  sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)$/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED)/' \
    "$2/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
}
build_sqlite3() {
  # The amalgamation is made by the source tree's own (host) tools, then compiled for the web.
  local src=$1 out=$2
  (cd "$src" && ./configure --disable-tcl --disable-readline >&2 && make -j"$jobs" sqlite3.c >&2)
  mkdir -p "$out/include" "$out/lib/pkgconfig"
  # A page is the only process on its files: exclusive locking keeps the WAL index in
  # memory, away from the shared-memory mapping emscripten can only emulate.
  emcc -O2 -c "$src/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 >&2
  emar rcs "$out/lib/libsqlite3.a" "$src/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$out/include/"
}
build_libsodium() {
  local src=$1 out=$2
  # Debian's tarball is the release tag: its configure script is made here.
  (cd "$src" && ./autogen.sh -s >&2 && emconfigure ./configure --prefix="$out" --disable-shared --enable-static \
     --disable-asm --disable-ssp --without-pthreads --host=wasm32-unknown-emscripten >&2 &&
   emmake make -j"$jobs" install >&2)
}
build_libyaml() {
  cmake_build "$1" "$2" -DBUILD_TESTING=OFF -DINSTALL_CMAKE_DIR=lib/cmake/yaml
  mkdir -p "$2/lib/pkgconfig"
  cat > "$2/lib/pkgconfig/yaml-0.1.pc" <<EOF
prefix=$2
Name: LibYAML
Description: Library to parse and emit YAML
Version: 0.2.5
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lyaml
EOF
}
build_nlohmann-json3() {
  # Header-only, but the desktop's copy sits in /usr/include, which a web build must not see.
  cmake_build "$1" "$2" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_fast-float() {
  # Headers only, the same on every architecture: Debian's libfast-float-dev (set-up installs
  # it for the desktop) copied where the web build looks, its CMake package with it.
  local out=$2
  mkdir -p "$out/include" "$out/lib/cmake"
  cp -r /usr/include/fast_float "$out/include/"
  cp -r /usr/lib/cmake/FastFloat "$out/lib/cmake/"
}
build_box2d() {
  cmake_build "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_libstb() {
  # Only the Ogg Vorbis decoder, laid out as Debian's libstb-dev: the whole source as the
  # header (included with STB_VORBIS_HEADER_ONLY), the code in libstb.
  local src=$1 out=$2
  mkdir -p "$out/include/stb" "$out/lib/pkgconfig"
  emcc -O2 -c "$src/stb_vorbis.c" -o "$src/stb_vorbis.o" >&2
  emar rcs "$out/lib/libstb.a" "$src/stb_vorbis.o"
  cp "$src/stb_vorbis.c" "$out/include/stb/stb_vorbis.h"
  cat > "$out/lib/pkgconfig/stb.pc" <<EOF
prefix=$out
Name: stb
Description: single-file image and audio processing libraries for C/C++
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb
EOF
}
build_icu() {
  # ICU cross-builds against a native build of itself, whose tools also cut the data down
  # to what the game asks ICU for: Japanese line and character breaking.
  local src=$1/source out=$2 host=$1/build-host wasm=$1/build-web
  local common=(--disable-shared --enable-static --disable-tests --disable-samples --disable-extras
                --disable-layoutex --disable-icuio)
  mkdir -p "$host" "$wasm/lib" "$wasm/bin"
  (cd "$host" && "$src/configure" "${common[@]}" >&2 && make -j"$jobs" >&2)
  # ICU's config.sub knows no emscripten; as far as ICU's build cares, it is a Linux.
  (cd "$wasm" &&
   emconfigure "$src/configure" "${common[@]}" --prefix="$out" --host=wasm32-unknown-linux \
     --with-cross-build="$host" --disable-tools --with-data-packaging=archive >&2 &&
   for part in stubdata common i18n; do emmake make -j"$jobs" -C "$part" install >&2; done &&
   emmake make install-local >&2)
  local dat=$src/data/in/icudt72l.dat items=$1/items.txt
  "$host/bin/icupkg" -l "$dat" |
    grep -E '^((brkitr/)?(root|ja|res_index)\.res|brkitr/(line[a-z_]*|char|word)\.brk|brkitr/cjdict\.dict|(pool|likelySubtags)\.res)$' > "$items"
  mkdir -p "$out/share/icu" "$1/items"
  "$host/bin/icupkg" -x "$items" -d "$1/items" "$dat" >&2
  # Line, character and word breaking (the word breaker with its CJK dictionary keeps
  # Japanese words whole across lines); the other break kinds, which root.res names, stay out.
  "$host/bin/icupkg" --ignore-deps -a "$items" -s "$1/items" new "$out/share/icu/icudt72l.dat" >&2
}

# A change to how the libraries are built (the functions above, comments aside) or to the
# compiler builds them all afresh, so no library is kept that an older recipe made. (The
# compiler's whole answer is read: head would close the pipe early, and under pipefail
# emcc's SIGPIPE would end the script without a word.)
compiler=$(emcc --version 2>/dev/null)
recipe=$( (declare -f; echo "${compiler%%$'\n'*}") | sha256sum | cut -c1-12)

for pkg in "${order[@]}"; do
  out=$(prefix_of "$pkg")
  [[ -f $out/.built ]] && continue
  echo "web-libs: building $pkg ${version[$pkg]} into $out" >&2
  start=$SECONDS
  rm -rf "$out"
  src=
  [[ $pkg == fast-float ]] || src=$(fetch "$pkg")
  "build_$pkg" "$src" "$out"
  touch "$out/.built"
  rm -rf "$cache/work/$pkg"
  echo "web-libs: $pkg took $((SECONDS - start)) s" >&2
done

prefix_list
