#!/usr/bin/env bash
# Builds the game's Debian package into build/: installs what is missing, builds the
# game with its resources, icons and manual page, and packs it with CPack.
#   scripts/package.sh
#   sudo apt install ./build/vovava-animals_*_amd64.deb
# VOVAVA_JOBS sets how many compilers run at once (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only what goes into the package is built; scripts/test.sh turns the tests on again.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVAVA_BUILD_TESTS=OFF -DVOVAVA_BUILD_BENCH=OFF
cmake --build build -j"${VOVAVA_JOBS:-$(nproc)}"
cd build
cpack -G DEB
ls -l vovava-animals_*.deb
