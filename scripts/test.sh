#!/usr/bin/env bash
# Installs what is missing, builds everything (the browser page too) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
# The game alone under the sanitizers, for the monkey's run in the suite.
scripts/sanitized-game.sh
# The tests on, whatever an earlier scripts/play.sh or scripts/package.sh left in the cache.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVAVA_BUILD_TESTS=ON -DVOVAVA_BUILD_BENCH=ON \
  -DVOVAVA_MONKEY_GAME="$PWD/build-sanitize/vovava-animals" -DVOVAVA_WEB_PAGE="$PWD/build-web/web"
cmake --build build -j"$(nproc)"
# The browser page, from the resources just built; its tests run with the rest (label web).
scripts/web.sh
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
