#!/usr/bin/env bash
# Installs what building, playing and testing Vovava Animals needs on Debian
# (scripts/install-deps.sh [--web]). Safe to run again: packages already there are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libcairo2-dev librsvg2-dev librsvg2-bin
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  libcurl4-openssl-dev ca-certificates openssl libtinyxml2-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox lame xvfb xauth
  libgl1-mesa-dri libegl-mesa0 libegl1
  fonts-comic-neue fonts-quicksand fonts-dejavu-core python3 xdg-utils
  # The Debian package and its checks: dpkg-shlibdeps, the desktop entry's and
  # the AppStream file's validators, and groff for the manual page.
  dpkg-dev desktop-file-utils appstream groff-base
  # Playing the game in a window under Xvfb with a scripted mouse and keyboard.
  xdotool
  # Counting a frame's instructions and cache lines for the performance notes.
  valgrind
)

# --web: also what scripts/web.sh and the browser tests need (the WebAssembly
# toolchain, Debian's tools for source packages, a headless browser).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten dpkg-dev chromium)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The art generator takes an emoji set from the npm registry. Debian's npm
# conflicts with the Node.js some machines already carry, so only install it
# where there is no npm at all.
if ! command -v npm >/dev/null; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends nodejs npm
fi
