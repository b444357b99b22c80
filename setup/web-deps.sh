#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, SQLite and what
# they need) with Debian's emscripten from Debian's own source packages, into one prefix the web
# preset reads. Everything lives under the folder given (default build/web-deps): the sources,
# their builds, the prefix and emscripten's system-library cache. A library already built at the
# same version and recipe is not built again, so a second run does nothing.
#
# Usage: setup/web-deps.sh [FOLDER]     (JOBS sets the compile jobs in all, default 4)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
top=$(realpath -m "${1:-$root/build/web-deps}")
jobs=${JOBS:-4}
mkdir -p "$top"/{apt/sources.list.d,apt/lists/partial,downloads,src,build,prefix,em-cache}
prefix="$top/prefix"
# Debian's emscripten keeps its prebuilt system libraries in a read-only, frozen cache. The build's
# own cache starts as a tree of links to them, so only a variant Debian does not ship is built,
# and it is written here.
export EM_CACHE="$top/em-cache" EM_FROZEN_CACHE=""
# The compiler's JavaScript tools need Debian's acorn, which a Node.js from elsewhere does not see.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten carries an old copy of one CMake module beside its toolchain file, which
# CMake 3.25 cannot use; the build's own copy of the toolchain carries CMake's current one.
toolchain="$top/toolchain/Modules/Platform/Emscripten.cmake"
if [[ ! -f "$toolchain" ]]; then
  rm -rf "$top/toolchain" && cp -r /usr/share/emscripten/cmake "$top/toolchain"
  # CMake's own checks of byte order and type sizes compile without running anything.
  rm -f "$top/toolchain/Modules/CheckTypeSize.c.in" "$top/toolchain/Modules/TestBigEndian.cmake"
  # Its modules are looked up beside the copy, not in Debian's folder.
  sed -i 's|"${EMSCRIPTEN_ROOT_PATH}/cmake/Modules"|"${CMAKE_CURRENT_LIST_DIR}/.."|' "$toolchain"
  cmake_root=$(cmake --system-information 2>/dev/null | sed -n 's/^CMAKE_ROOT "\(.*\)"$/\1/p')
  cp "$cmake_root/Modules/CMakeSystemSpecificInformation.cmake" "$top/toolchain/Modules/"
fi
# Its check of type sizes runs test programs; the repository's compiles only.
cp "$root/setup/web/CheckTypeSize.cmake" "$top/toolchain/Modules/"
export EMSCRIPTEN=/usr/share/emscripten
emcmake() {
  cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DEMSCRIPTEN_ROOT_PATH=/usr/share/emscripten \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" "$@"
}
if [[ ! -e "$EM_CACHE/sysroot_install.stamp" ]]; then
  cp -as /usr/share/emscripten/cache/. "$EM_CACHE/"
  rm -f "$EM_CACHE/cache.lock"
fi

# Raised when a recipe below changes, so every library is built again with it.
recipe=3

# The source packages and the versions that went in, as Debian 12 ships them.
declare -A versions=(
  [libsdl2]=2.26.5+dfsg-1 [libsdl2-image]=2.6.3+dfsg-1 [libsdl2-ttf]=2.20.1+dfsg-2
  [libsdl2-mixer]=2.6.2+dfsg-2 [sqlite3]=3.40.1-2+deb12u2 [freetype]=2.12.1+dfsg-5+deb12u4
  [libogg]=1.3.5-3 [libvorbis]=1.3.7-1
  [mpg123]=1.31.2-1+deb12u1
)

stamp() { echo "$prefix/.built-$1-${versions[$1]}-r$recipe"; }
built() { [[ -f "$(stamp "$1")" ]]; }

# apt-get with a private source list: a deb-src copy of the machine's own sources, so the
# machine's apt set-up is left as it is.
private_apt() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$top/apt/sources.list.d" \
    -o Dir::State::Lists="$top/apt/lists" -o Debug::NoLocking=1 "$@"
}

fetch_sources() {
  local wanted=()
  for p in "${!versions[@]}"; do
    built "$p" || [[ -f "$top/downloads/.got-$p-${versions[$p]}" ]] || wanted+=("$p=${versions[$p]}")
  done
  [[ ${#wanted[@]} -eq 0 ]] && return 0
  local sources
  for sources in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$sources" ]] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$sources" >"$top/apt/sources.list.d/$(basename "$sources")"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list >"$top/apt/sources.list.d/system.list"
  fi
  echo "web-deps: fetching Debian sources: ${wanted[*]}"
  private_apt update -qq
  (cd "$top/downloads" && private_apt source --download-only -qq "${wanted[@]}")
  for w in "${wanted[@]}"; do touch "$top/downloads/.got-${w%%=*}-${w#*=}"; done
}

# Unpacks a source package's upstream tarball into src/NAME (fresh each build).
unpack() {
  local name=$1 upstream=${versions[$1]%-*}
  local tarball
  tarball=$(ls "$top/downloads/${1}_${upstream}.orig.tar."* | grep -v '\.asc$' | head -n 1)
  rm -rf "$top/src/$name" && mkdir -p "$top/src/$name"
  tar -xf "$tarball" -C "$top/src/$name" --strip-components=1
}

# A configure check that links runs the whole of emscripten's linker (seconds each); the libraries'
# checks are of headers, types and symbols, which compiling alone answers. SDL itself is checked
# with linking: it asks which functions the C library has.
try_type=STATIC_LIBRARY
# One CMake library: unpack, then configure, build and install it from its own top folder.
cmake_lib() {
  local name=$1
  shift
  built "$name" && return 0
  unpack "$name"
  cmake_lib_at "$name" "$top/src/$name" "$@"
}

# Only what the game's fonts (TrueType and OpenType outlines) need.
build_freetype() {
  cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_ogg() { cmake_lib libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_vorbis() { cmake_lib libvorbis -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF; }
# The decoder alone, portable C: no assembly, no output modules.
build_mpg123() {
  built mpg123 && return 0
  unpack mpg123
  cmake_lib_at mpg123 "$top/src/mpg123/ports/cmake" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DNO_MOREINFO=ON \
    -DCPU_OPTIMIZATION=generic_fpu -DLFS_ALIAS=OFF -DNETWORK=OFF
}
# Configure a CMake tree at DIR with emcmake, build it and install it into the prefix.
cmake_lib_at() {
  local name=$1 dir=$2
  shift 2
  local b="$top/build/$name"
  rm -rf "$b"
  emcmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-Oz" -DCMAKE_TRY_COMPILE_TARGET_TYPE="$try_type" "$@" >"$b.log" 2>&1 ||
    { tail -n 30 "$b.log"; return 1; }
  cmake --build "$b" -j "$per_lib" >>"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  touch "$(stamp "$name")"
  echo "web-deps: $name ${versions[$name]} built"
}
# Debian ships SQLite's full tree: the amalgamation is made with the host's compiler and tclsh,
# then compiled once with emcc, without threads or extensions loaded at run time.
build_sqlite() {
  built sqlite3 && return 0
  unpack sqlite3
  local src="$top/src/sqlite3" b="$top/build/sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$src/configure" --disable-tcl >"$b.log" 2>&1 && make sqlite3.c >>"$b.log" 2>&1) ||
    { tail -n 30 "$b.log"; return 1; }
  emcc -Oz -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED >>"$b.log" 2>&1 || { tail -n 30 "$b.log"; return 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  touch "$(stamp sqlite3)"
  echo "web-deps: sqlite3 ${versions[sqlite3]} built"
}
# SDL without threads (the shipped page needs no cross-origin isolation) and without what a
# browser does not have.
build_sdl() {
  local try_type=EXECUTABLE
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}
# PNG and JPEG through the stb_image decoder SDL_image keeps in its own source.
build_sdl_image() {
  cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_sdl_ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}
build_sdl_mixer() {
  cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}

fetch_sources
# Three rounds of independent libraries, each round's builds side by side.
run_round() {
  local pids=() f status=0
  per_lib=$(((jobs + $# - 1) / $#))
  for f in "$@"; do
    "$f" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  return $status
}
run_round build_sdl build_freetype build_ogg build_mpg123 build_sqlite
run_round build_vorbis build_sdl_ttf build_sdl_image build_sdl_mixer
