#!/usr/bin/env bash
# Builds the game alone with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ (no tests, benchmarks or resources: the monkey plays
# it on build/assets). Up to date in a second when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOVAVA_SANITIZE=ON \
  -DVOVAVA_BUILD_TESTS=OFF -DVOVAVA_BUILD_BENCH=OFF -DVOVAVA_BUILD_ASSETS=OFF > /dev/null
jobs=$(nproc); [ "$jobs" -le 4 ] || jobs=4
cmake --build build-sanitize -j"$jobs" --target vovava-animals
