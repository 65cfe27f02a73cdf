#!/usr/bin/env bash
# The game's peak memory with every level of the three worlds played, from a
# first launch, in a real 2048 x 1536 window (Xvfb) as a child's tablet would
# show it: tests/scenarios/all_levels_play.py driving the game, and the
# game's own high-water mark (VmHWM) read just before it quits. Then where
# the high-water mark last rose: the scene, what the texture cache held and
# the picture the worker was decoding, and how the resident memory divides.
# Takes about 15 minutes. Usage: scripts/play-memory.sh [BUILD_DIR] [--only WORLD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
shift || true
[[ -x "$build/vovava-animals" ]] || { echo "missing $build/vovava-animals: cmake --build $build -j4" >&2; exit 1; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
peaks="$(mktemp -t vovava-peaks.XXXXXX)"
trap 'rm -f "$peaks"' EXIT
VOVAVA_PEAK_LOG="$peaks" xvfb-run -a -s "-screen 0 2048x1536x24" python3 "$root/tests/scenarios/all_levels_play.py" \
  --exe "$build/vovava-animals" --assets "$build/assets" --window 2048x1536 --memory "$@"
# The last report, its first pictures (the biggest).
last="$(grep -n '^highest' "$peaks" | tail -1 | cut -d: -f1 || true)"
[[ -n "$last" ]] && tail -n "+$last" "$peaks" | head -n 8
