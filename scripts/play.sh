#!/usr/bin/env bash
# Installs what is missing, builds the game with its resources and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVAVA_BUILD_TESTS=OFF -DVOVAVA_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/vovava-animals "$@"
