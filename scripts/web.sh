#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (the page in build-web/web/),
# or serves that page:  scripts/web.sh [--deps-only] | --serve [PORT]
# On a fresh Debian machine it first installs the toolchain and builds the SDL
# family for the browser from Debian's source packages, once, into build-web/deps/.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps

if [ "${1:-}" = "--serve" ]; then
  port=${2:-8080}
  [ -f "$out/web/index.html" ] || { echo "web: no page yet: run scripts/web.sh first" >&2; exit 1; }
  echo "web: open http://127.0.0.1:$port/ in a browser (Ctrl-C stops)"
  exec python3 "$root/web/serve.py" --root "$out/web" --port "$port"
fi

jobs=${VOVAVA_JOBS:-4}
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "web: run as root or install sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

# --- the toolchain, a browser for the tests, and the desktop build's tools
# (the page's resources come from the desktop build's generator)
"$root/scripts/install-deps.sh" --web

# Debian's emscripten ships its system libraries prebuilt in a frozen cache;
# its JavaScript tools find their modules (acorn) among Debian's node packages.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$deps/src" "$deps/prefix"

# --- Debian's source packages: a deb-src twin of the machine's own apt source
ensure_deb_src() {
  if apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q dsc; then return; fi
  local from=/etc/apt/sources.list.d/debian.sources
  local to=/etc/apt/sources.list.d/vovava-deb-src.sources
  if [ -f "$from" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$from" | "${sudo_cmd[@]}" tee "$to" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vovava-deb-src.list >/dev/null
  else
    echo "web: no apt source to derive a deb-src entry from" >&2; exit 1
  fi
  "${sudo_cmd[@]}" apt-get update
}

# Source package name -> the folder its tarball unpacks to is found after download.
fetch_source() {
  local pkg=$1
  local dir=$deps/src/$pkg
  if [ -f "$dir/.unpacked" ]; then echo "$dir"; return; fi
  ensure_deb_src >&2
  rm -rf "$dir"; mkdir -p "$dir"
  # The newest version first; an archive that lacks it (a security update
  # whose sources are not mirrored here) falls back to the release's own.
  local version got=
  for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if (cd "$dir" && apt-get source --download-only -qq "$pkg=$version" >/dev/null 2>&1); then got=$version; break; fi
    rm -f "$dir"/*
  done
  [ -n "$got" ] || { echo "web: cannot download the source package $pkg" >&2; exit 1; }
  local tarball
  tarball=$(ls "$dir"/*.orig.tar.* | head -1)
  tar -xf "$tarball" -C "$dir"
  touch "$dir/.unpacked"
  echo "$dir"
}

src_of() { find "$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

prefix=$deps/prefix
cm_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

build_dep() {
  local name=$1; shift
  [ -f "$deps/$name.done" ] && return
  echo "web: building $name for the browser"
  local src
  src=$(src_of "$(fetch_source "$name")")
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src" -B "$deps/build/$name" "${cm_common[@]}" "$@" >"$deps/$name.log" 2>&1 ||
    { tail -40 "$deps/$name.log" >&2; exit 1; }
  { cmake --build "$deps/build/$name" -j"$jobs" && cmake --install "$deps/build/$name"; } >>"$deps/$name.log" 2>&1 ||
    { tail -40 "$deps/$name.log" >&2; exit 1; }
  touch "$deps/$name.done"
}

# zlib's CMake file wants Windows resources the Debian tarball leaves out: its own configure script.
build_zlib() {
  [ -f "$deps/zlib.done" ] && return
  echo "web: building zlib for the browser"
  local src
  src=$(src_of "$(fetch_source zlib)")
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install) \
    >"$deps/zlib.log" 2>&1 || { tail -40 "$deps/zlib.log" >&2; exit 1; }
  touch "$deps/zlib.done"
}

# FFmpeg for the intro video: the demuxer, decoder and scaler the desktop
# decoder uses, nothing else (no programs, no network, no threads, no assembly).
build_ffmpeg() {
  [ -f "$deps/ffmpeg.done" ] && return
  echo "web: building FFmpeg for the browser"
  local src
  src=$(src_of "$(fetch_source ffmpeg)")
  rm -rf "$deps/build/ffmpeg"; mkdir -p "$deps/build/ffmpeg"
  (cd "$deps/build/ffmpeg" && emconfigure "$src/configure" --prefix="$prefix" \
      --target-os=none --arch=x86_32 --enable-cross-compile --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib \
      --nm=llvm-nm --disable-asm --disable-inline-asm --disable-x86asm --disable-stripping \
      --disable-programs --disable-doc --disable-debug --disable-network --disable-pthreads --disable-w32threads \
      --disable-os2threads --disable-autodetect --disable-everything \
      --enable-avformat --enable-avcodec --enable-swscale --enable-avutil \
      --enable-protocol=file --enable-demuxer=mov --enable-decoder=h264 --enable-parser=h264 \
      --disable-avdevice --disable-avfilter --disable-swresample --disable-postproc \
      --extra-cflags=-O2 --pkg-config-flags=--static &&
    emmake make -j"$jobs" && emmake make install) >"$deps/ffmpeg.log" 2>&1 ||
    { tail -40 "$deps/ffmpeg.log" >&2; exit 1; }
  touch "$deps/ffmpeg.done"
}

build_deps() {
  build_zlib
  build_ffmpeg
  build_dep libsdl2 -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_dep freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
  build_dep libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  build_dep libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  build_dep libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF
  build_dep tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF
  # Header-only: the Debian source's single header.
  if [ ! -f "$deps/nlohmann-json3.done" ]; then
    local src
    src=$(src_of "$(fetch_source nlohmann-json3)")
    mkdir -p "$prefix/include"
    cp -r "$src/single_include/nlohmann" "$prefix/include/"
    touch "$deps/nlohmann-json3.done"
  fi
}

build_deps
[ "${1:-}" = "--deps-only" ] && exit 0

# --- the resources, made by the desktop build's generator (shared with scripts/play.sh and test.sh)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target assets -j"$jobs"

# --- the game for the browser and its page
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DVOVAVA_WEB_DEPS="$prefix" -DVOVAVA_WEB_ASSETS="$root/build/assets" >"$out/configure.log" 2>&1 ||
  { tail -40 "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j"$jobs"
echo "web: the page is in $out/web (scripts/web.sh --serve [PORT] serves it)"
