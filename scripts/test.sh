#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The game alone under the sanitizers, for the monkey's run in the suite.
scripts/sanitized-game.sh
# The tests on, whatever an earlier scripts/play.sh or scripts/package.sh left in the cache.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVAVA_BUILD_TESTS=ON -DVOVAVA_BUILD_BENCH=ON \
  -DVOVAVA_MONKEY_GAME="$PWD/build-sanitize/vovava-animals"
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
