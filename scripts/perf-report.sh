#!/usr/bin/env bash
# The figures of docs/performance.md, measured on this machine: every
# benchmark that feeds a goal, on all cores and again on two (taskset -c 0,1).
# Scene entry draws through the renderer the game picks here (the CPU
# renderer without a GPU); RENDERER=gl or RENDERER=cpu forces one.
# The machine may be shared: compare figures from one run, side by side.
# Usage: scripts/perf-report.sh [BUILD_DIR]   (default: build; needs the generated pictures)
set -euo pipefail
build="${1:-build}"
renderer="${RENDERER:-auto}"
bench="$build/bench"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for exe in bench_scene_entry bench_render_sprites bench_scene_frame bench_polar_level bench_polar_map \
    bench_gl_texture_memory bench_window_present; do
  [[ -x "$bench/$exe" ]] || { echo "missing $bench/$exe: cmake --build $build -j4" >&2; exit 1; }
done

run() {
  local cores="$1"; shift
  if [[ "$cores" == all ]]; then "$@"; else taskset -c "$cores" "$@"; fi
}

echo "=== what a GL texture costs beside its pixels (memory, one run)"
"$bench/bench_gl_texture_memory" 2>/dev/null

echo "=== where the memory lies before any scene and at its highest, the whole game played through (one run)"
"$bench/bench_scene_entry" --memory --renderer "$renderer" 2>/dev/null | grep -E '^(drawing|before|highest|peak)'

if command -v xvfb-run > /dev/null; then
  echo "=== showing a CPU-drawn frame in a 2048 x 1536 window (Xvfb), all cores and two"
  for cores in all 0,1; do
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 2048x1536x24" \
      bash -c 'if [[ "$1" == all ]]; then "$2"; else taskset -c "$1" "$2"; fi' _ "$cores" \
      "$bench/bench_window_present" 2>/dev/null | grep '^window'
  done
fi

for cores in all 0,1; do
  echo "=== cores: $cores"
  echo "--- scene entry at 2048 x 1536 (frames, decodes, textures, overdraw, memory; --detail: by picture)"
  run "$cores" "$bench/bench_scene_entry" --renderer "$renderer" 2>/dev/null
  echo "--- draw path: engine over a bare SDL_RenderGeometry loop"
  run "$cores" "$bench/bench_render_sprites" --benchmark_filter=EngineOverBare 2>/dev/null | grep BM_
  echo "--- 10 000 animated sprites through the director"
  run "$cores" "$bench/bench_scene_frame" 2>/dev/null | grep BM_
  echo "--- tap to the polar level's first frame"
  run "$cores" "$bench/bench_polar_level" --benchmark_filter=TapToFirst 2>/dev/null | grep BM_
  echo "--- polar map frame, traversal and drawn"
  run "$cores" "$bench/bench_polar_map" --benchmark_filter='Frame' 2>/dev/null | grep BM_
done
