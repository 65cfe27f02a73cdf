#!/usr/bin/env bash
# The monkey for a long time: scripts/soak.sh SECONDS SEEDS [JOBS]
#
# Plays SEEDS monkey runs (seeds 1..SEEDS), each for SECONDS of wall time, on
# the sanitizer build of the game (AddressSanitizer and UndefinedBehaviorSanitizer,
# built into build-sanitize/ when missing or out of date), JOBS at a time
# (default 1). Prints each run and then the scenes reached, the crashes and
# the hangs of all of them; the replays of any failure are kept under
# build-sanitize/soak/. Exit status 1 when there was a crash or a hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/soak.sh SECONDS SEEDS [JOBS]}
seeds=${2:?usage: scripts/soak.sh SECONDS SEEDS [JOBS]}
jobs=${3:-1}
scripts/sanitized-game.sh
[ -d build/assets ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build -j4 --target assets; }

out=build-sanitize/soak/$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$out"
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  'python3 tests/scenarios/monkey.py --exe build-sanitize/vovava-animals --assets build/assets --seed {} \
     --seconds 1e9 --wall "$1" --keep "$2/seed-{}" --report "$2/seed-{}.json" > "$2/seed-{}.txt" 2>&1 || true;
   grep -v "^\[" "$2/seed-{}.txt" | head -3' _ "$seconds" "$out"

python3 - "$out" <<'PY'
import glob, json, sys
reports = [json.load(open(p)) for p in sorted(glob.glob(sys.argv[1] + "/seed-*.json"))]
scenes = sorted(set().union(*[set(r["scenes"]) for r in reports])) if reports else []
crashes = sum(r["crashes"] for r in reports)
hangs = sum(r["hangs"] for r in reports)
print("soak: %d runs, %d steps, %.0f s of game time" % (len(reports), sum(r["steps"] for r in reports),
                                                         sum(r["gameSeconds"] for r in reports)))
print("scenes reached: %s" % ", ".join(scenes))
print("crashes: %d, hangs: %d" % (crashes, hangs))
for r in reports:
    for f in r["failures"]:
        print("  seed %d: %s: %s\n    replay: %s" % (r["seed"], f["kind"], f["what"], f["replay"]))
sys.exit(1 if crashes or hangs or len(reports) == 0 else 0)
PY
