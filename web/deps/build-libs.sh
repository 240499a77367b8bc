#!/usr/bin/env bash
# Builds the libraries under the engine for WebAssembly from Debian's source packages, once per
# machine: the result is cached outside any build tree, in a folder named after a key of the source
# versions, the compiler and the flags, so a second run only prints the folder.
#
#   web/deps/build-libs.sh [--threads]      prints the install prefix on its last line of stdout
#
# Sources come through a private apt sources list (deb-src lines) and private lists and caches, so
# the machine's own apt configuration is never read for sources nor changed.
# Environment: RAMBASH_WASM_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/rambash), RAMBASH_JOBS.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOBS="${RAMBASH_JOBS:-$(nproc)}"
THREADS=0
[[ "${1:-}" == "--threads" ]] && THREADS=1

say() { printf '==> %s\n' "$*" >&2; }
die() {
  printf 'web libraries: %s\n' "$*" >&2
  exit 1
}

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" # Debian's emcc finds its acorn there
command -v emcc >/dev/null || die "emcc not found (apt-get install emscripten)"

# Source package and version of each library: the versions the native build links against, so the
# browser runs the same code; a library without its -dev package installed takes the served version.
sources() {
  local dev src
  for dev in libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev \
    libbox2d-dev libsqlite3-dev nlohmann-json3-dev; do
    src="$(dpkg-query -W -f='${source:Package}=${source:Version}' "$dev" 2>/dev/null || true)"
    [[ "$src" == *=* ]] || src="$(apt-cache showsrc --only-source "${dev%-dev}" 2>/dev/null | awk '/^Package:/{print $2; exit}')"
    echo "$src"
  done
}

mapfile -t SOURCES < <(sources)
OPT_FLAGS="-O2 -fwasm-exceptions"
if [[ "$THREADS" == 1 ]]; then OPT_FLAGS+=" -pthread"; fi
EMCC_VERSION="$(emcc --version 2>/dev/null | head -n 1)"
KEY_TEXT="$(printf '%s\n' "${SOURCES[@]}" "$EMCC_VERSION" "$OPT_FLAGS" && cat "$HERE/build-libs.sh")"
KEY="$(printf '%s' "$KEY_TEXT" | sha256sum | cut -c1-16)"
CACHE_ROOT="${RAMBASH_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rambash}"
PREFIX="$CACHE_ROOT/wasm-$KEY"

if [[ -f "$PREFIX/.complete" ]]; then
  echo "$PREFIX"
  exit 0
fi

mkdir -p "$CACHE_ROOT"
# Two builds at once (a developer and land.sh) would only race each other: the second waits.
exec 9>"$CACHE_ROOT/wasm-$KEY.lock"
say "Waiting for the lock on $CACHE_ROOT/wasm-$KEY"
flock 9
if [[ -f "$PREFIX/.complete" ]]; then
  echo "$PREFIX"
  exit 0
fi

WORK="$CACHE_ROOT/wasm-$KEY.work"
# Installed in place (the CMake files it writes hold their own path); complete only with .complete.
STAGE="$PREFIX"
rm -rf "$WORK" "$STAGE"
mkdir -p "$WORK/src" "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$STAGE"
LOGS="$WORK/logs"
mkdir -p "$LOGS"
say "Building the WebAssembly libraries into $PREFIX (first run on this machine; logs in $LOGS)"

# --- Sources --------------------------------------------------------------------------------
cat >"$WORK/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
APT=(apt-get -q
  -o "Dir::Etc::SourceList=$WORK/apt/sources.list" -o Dir::Etc::SourceParts=-
  -o "Dir::State::Lists=$WORK/apt/lists" -o "Dir::Cache=$WORK/apt/cache"
  -o Debug::NoLocking=1)
[[ "$(id -u)" == 0 ]] && APT+=(-o APT::Sandbox::User=root)
"${APT[@]}" update >"$LOGS/apt-update.log" 2>&1 || {
  tail -n 20 "$LOGS/apt-update.log" >&2
  die "could not read the source lists (log: $LOGS/apt-update.log)"
}
(
  cd "$WORK/src"
  for s in "${SOURCES[@]}"; do
    say "apt-get source $s"
    "${APT[@]}" source "$s" >>"$LOGS/apt-source.log" 2>&1 || {
      tail -n 20 "$LOGS/apt-source.log" >&2
      die "could not fetch the source of $s (log: $LOGS/apt-source.log)"
    }
  done
)
srcdir() { find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# --- Building -------------------------------------------------------------------------------
CFLAGS_ALL="$OPT_FLAGS"
cmake_lib() { # name srcdir [cmake args...]
  local name="$1" src="$2"
  shift 2
  say "building $name"
  {
    emcmake cmake -S "$src" -B "$WORK/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$STAGE" -DCMAKE_PREFIX_PATH="$STAGE" -DCMAKE_FIND_ROOT_PATH="$STAGE" \
      -DCMAKE_C_FLAGS="$CFLAGS_ALL" -DCMAKE_CXX_FLAGS="$CFLAGS_ALL" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$WORK/build/$name" -j "$JOBS" &&
      cmake --install "$WORK/build/$name"
  } >"$LOGS/$name.log" 2>&1 || {
    tail -n 30 "$LOGS/$name.log" >&2
    die "building $name failed (log: $LOGS/$name.log)"
  }
}

build_sdl2() {
  local threads=OFF
  [[ "$THREADS" == 1 ]] && threads=ON
  cmake_lib SDL2 "$(srcdir libsdl2)" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF \
    -DSDL_THREADS="$threads" -DSDL2_DISABLE_SDL2MAIN=ON
}

build_freetype() {
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_box2d() {
  cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# The amalgamation is generated natively (it needs tclsh), then compiled with emcc.
build_sqlite() {
  local src threadsafe=0
  src="$(srcdir sqlite3)"
  [[ "$THREADS" == 1 ]] && threadsafe=1
  say "building sqlite3"
  {
    mkdir -p "$WORK/build/sqlite3" && cd "$WORK/build/sqlite3" &&
      "$src/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c &&
      emcc $CFLAGS_ALL -DSQLITE_THREADSAFE=$threadsafe -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
        -c sqlite3.c -o sqlite3.o &&
      emar rcs libsqlite3.a sqlite3.o &&
      mkdir -p "$STAGE/lib" "$STAGE/include" &&
      cp libsqlite3.a "$STAGE/lib/" && cp sqlite3.h sqlite3ext.h "$STAGE/include/"
  } >"$LOGS/sqlite3.log" 2>&1 || {
    tail -n 30 "$LOGS/sqlite3.log" >&2
    die "building sqlite3 failed (log: $LOGS/sqlite3.log)"
  }
}

build_json() {
  mkdir -p "$STAGE/include"
  cp -r "$(srcdir nlohmann-json3)/single_include/nlohmann" "$STAGE/include/"
}

build_image() {
  cmake_lib SDL2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=ON
  # The installed config asks for the JPEG and PNG libraries even when stb decodes them: drop that.
  local cfg
  for cfg in "$STAGE"/lib/cmake/SDL2_image/*.cmake; do
    sed -i -e 's/^\( *\)find_dependency(\(JPEG\|PNG\)[^)]*)/\1# (decoded by stb)/' \
      -e 's/^\( *\)include(\(.*\)Find\(JPEG\|PNG\)\.cmake)/\1# (decoded by stb)/' "$cfg"
  done
}

build_ttf() {
  cmake_lib SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$STAGE/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$STAGE/include/freetype2"
}

build_mixer() {
  cmake_lib SDL2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= \
    -DSDL2MIXER_WAVE=ON
}

# SDL2 alone takes minutes to configure: the libraries that do not need it build beside it.
pids=()
build_sdl2 &
pids+=($!)
(build_freetype && build_box2d && build_json) &
pids+=($!)
build_sqlite &
pids+=($!)
for p in "${pids[@]}"; do wait "$p" || die "a library failed to build (logs in $LOGS)"; done
pids=()
build_image &
pids+=($!)
build_ttf &
pids+=($!)
build_mixer &
pids+=($!)
for p in "${pids[@]}"; do wait "$p" || die "a library failed to build (logs in $LOGS)"; done

printf '%s\n' "${SOURCES[@]}" "$EMCC_VERSION" "flags: $OPT_FLAGS" >"$STAGE/VERSIONS.txt"
touch "$STAGE/.complete"
rm -rf "$WORK"
say "WebAssembly libraries ready in $PREFIX"
echo "$PREFIX"
