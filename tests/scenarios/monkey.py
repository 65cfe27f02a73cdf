#!/usr/bin/env python3
"""The monkey: random touches, drags, back keys and trips to the background
over every scene of the real game, headless, through `--script -`.

Each step reads the scene back (`dump -`) and aims most taps at what is there
to be tapped (buttons, menu items, animals, cards, the bubble), the rest at
random points. A game that quits (the back key on the menu) is started again
on the same data folder, and so is one that has played a few minutes;
at each start the progress files may be prepared
(worlds partly or wholly solved, so that levels, the book, the restart and
the congratulations are reached) or damaged (cut, overwritten, emptied).

It reports the scenes reached, the crashes (the game dying, or a sanitizer
report on its standard error) and the hangs (a dump not answered in time, or
a scene still behind its loading screen 10 s of game time after it came up).
On a crash or a hang the commands since that start are written out as a
script that replays it. Exit status 1 when there was a crash or a hang, or
when a scene named with --require was never reached.
"""

import argparse
import json
import os
import plistlib
import random
import select
import shutil
import subprocess
import sys
import tempfile
import time

# A sanitizer's verdict on standard error.
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")

# What a child can tap: node classes that answer touches.
TAPPABLE = {"Button", "MenuItem", "MenuItemImage", "MenuItemSprite", "AnimalAnimation", "MemoryCard",
            "MoreGames", "Sprite"}
# Classes that name a scene or something laid over one.
SCENE_CLASSES = {"CompanyLogo", "GameLogo", "GameMenu", "GameScenePolar", "GameSceneAfrican", "GameSceneHalloween",
                 "LevelScenePolar", "LevelSceneAfrican", "LevelSceneHalloween", "GameMemory", "GameQuiz",
                 "BookScene", "ParentalControl", "MoreGamesScene", "RestartAlert", "CongratsPopup", "ResultPopup"}

WORLDS = [(1, 20, "polar"), (21, 16, "african"), (37, 8, "halloween")]


class Stop(Exception):
    """The game is gone or stuck: what happened, and whether it was a clean quit."""

    def __init__(self, kind, message):
        super().__init__(message)
        self.kind = kind  # "quit", "crash", "hang"


class Game:
    """The game on the other end of a pipe, with a wall-clock limit on every answer."""

    def __init__(self, exe, assets, data_dir, work_dir, seed, extra, answer_seconds):
        self.sent = []
        self.answer_seconds = answer_seconds
        self.stderr_path = os.path.join(work_dir, "stderr-%d.txt" % seed)
        self.stderr = open(self.stderr_path, "w")
        env = dict(os.environ)
        # A sanitizer report ends the run with a status the driver sees.
        env.setdefault("ASAN_OPTIONS", "abort_on_error=0:detect_leaks=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        cmd = [exe, "--headless", "--data-dir", data_dir, "--assets", assets, "--seed", str(seed),
               "--script", "-"] + list(extra)
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
                                     env=env, bufsize=0)
        self.buffer = b""
        self.time = 0.0

    def send(self, line):
        self.sent.append(line)
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.gone("before '%s'" % line)

    def gone(self, where):
        status = self.proc.wait(timeout=60)
        text = self.stderr_text()
        if any(r in text for r in REPORTS):
            raise Stop("crash", "sanitizer report %s" % where)
        # Only the back key may end the game (on the menu or the intro).
        # (It may end a frame or two after the key.)
        if status == 0 and "key back" in self.sent[-12:]:
            raise Stop("quit", "the game ended %s" % where)
        if status == 0:
            raise Stop("crash", "the game ended by itself %s" % where)
        raise Stop("crash", "the game died with status %d %s" % (status, where))

    def stderr_text(self):
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def dump(self):
        self.send("dump -")
        deadline = time.monotonic() + self.answer_seconds
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                if line.startswith(b"{"):
                    d = json.loads(line)
                    self.time = d["time"]
                    return d
            left = deadline - time.monotonic()
            if left <= 0:
                raise Stop("hang", "no answer to a dump within %d s (game time %.2f)" % (self.answer_seconds, self.time))
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                self.gone("while answering a dump")
            self.buffer += chunk

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.close()
            except OSError:
                pass
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.stderr.close()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if not self.stderr.closed:
            self.stderr.close()


# --- reading dumps ---------------------------------------------------------------

def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def scenes_in(d):
    if d["root"] is None:
        return set()
    return {n["class"] for n in walk(d["root"]) if n["class"] in SCENE_CLASSES}


def targets(d):
    """Centres of what answers a touch and is on the screen."""
    if d["root"] is None:
        return []
    w, h = d["visibleSize"]
    out = []
    for n in walk(d["root"]):
        if n["class"] not in TAPPABLE or not n.get("visible", True) or n.get("enabled") is False:
            continue
        if n["class"] == "Sprite" and not n.get("texture", "").startswith(("polar/animals/cut/", "halloween/")):
            continue  # plain pictures: only puzzle parts and the Halloween dots are worth a touch
        x, y, bw, bh = n["box"]
        if (bw <= 0 or bh <= 0) and n.get("children"):
            # A node with no size of its own (a memory card) is hit through what it holds.
            boxes = [c["box"] for c in n["children"] if c["box"][2] > 0 and c["box"][3] > 0]
            if boxes:
                x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
                x1, y1 = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
                x, y, bw, bh = x0, y0, x1 - x0, y1 - y0
        cx, cy = x + bw / 2, y + bh / 2
        if bw <= 0 or bh <= 0 or not (0 <= cx <= w and 0 <= cy <= h):
            continue
        out.append((n["class"], (cx, cy), (bw, bh)))
    return out


def memory_pair(d):
    """Centres of two face-down memory cards showing the same animal, or None."""
    if d["root"] is None:
        return None
    faces = {}
    for n in walk(d["root"]):
        if n["class"] != "MemoryCard" or n.get("scale", [1])[0] < 1:
            continue
        face = next((c for c in n.get("children", []) if c.get("z") == 1), None)
        cover = next((c for c in n.get("children", []) if c.get("z") == 2), None)
        if face and cover and cover.get("texture") == "memory/origami/1.png":
            b = face["box"]
            faces.setdefault(face.get("texture"), []).append((b[0] + b[2] / 2, b[1] + b[3] / 2))
    pairs = [v[:2] for v in faces.values() if len(v) >= 2]
    return pairs[0] if pairs else None


# A loading screen leads to the next scene within a few seconds.
STUCK_SECONDS = 10.0
LOADING_Z = 100001


def loading_key(d):
    """The scene under a loading screen on the stage, or None."""
    if d["root"] is None:
        return None
    for n in walk(d["root"]):
        if n["class"] in SCENE_CLASSES and any(c.get("z") == LOADING_Z for c in n.get("children", [])):
            return n["class"]
    return None


# --- the progress a start may find -----------------------------------------------

def prepare_progress(rng, data_dir, log):
    """Worlds solved up to a random level (sometimes all of them), the book to match."""
    progress, book = {}, {"new": rng.random() < 0.5}
    for first, count, name in WORLDS:
        done = rng.choice([0, 1, rng.randint(0, count), count - 1, count])
        for n in range(count):
            state = 4 if n < done else 2 if n == done or n == 0 else 1
            progress[str(first + n)] = state
            book[str(first + n)] = state == 4 and rng.random() < 0.9
        progress["polar_map_offset_" + name] = -float(rng.randint(0, 3000))
    shown = dict(progress)
    for k in list(shown):
        if not k.startswith("polar_map_offset_") and rng.random() < 0.3:
            shown[k] = 1  # solved since the map last showed it
    for first, count, _ in WORLDS:
        last = str(first + count - 1)
        if progress[last] == 4 and rng.random() < 0.5:
            shown[last] = 2  # the world's last level solved since: the map congratulates
    for name, data in (("gamePolar.xml", progress), ("gamePolarInit.xml", shown), ("book.xml", book),
                       ("bookInit.xml", {k: (v and rng.random() < 0.5) for k, v in book.items()})):
        with open(os.path.join(data_dir, name), "wb") as f:
            plistlib.dump(data, f)
    log.append("progress prepared")


def damage_progress(rng, data_dir, log):
    name = rng.choice(["gamePolar.xml", "gamePolarInit.xml", "book.xml", "bookInit.xml"])
    path = os.path.join(data_dir, name)
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    how = rng.choice(["cut", "zeros", "empty", "garbage"])
    if how == "cut":
        data = data[: rng.randint(0, len(data))]
    elif how == "zeros":
        at = rng.randint(0, max(0, len(data) - 64))
        data = data[:at] + b"\0" * 64 + data[at + 64:]
    elif how == "empty":
        data = b""
    else:
        data = bytes(rng.randint(0, 255) for _ in range(200))
    with open(path, "wb") as f:
        f.write(data)
    log.append("%s damaged (%s)" % (name, how))


# --- one step ----------------------------------------------------------------------

def step(game, rng, d):
    """One random action, aimed at what the dump shows."""
    w, h = d["visibleSize"]
    found = targets(d)
    # The back key quits from the menu and the intro.
    quits = bool(scenes_in(d) & {"GameMenu", "CompanyLogo", "GameLogo"})
    r = rng.random()
    pair = memory_pair(d) if rng.random() < 0.3 else None
    if pair:
        # A child who remembers: a face-down card and then its partner, so
        # that games are won and their result comes up.
        for x, y in pair:
            game.send("tap %.1f %.1f" % (x, y))
            game.send("wait %.3f" % rng.choice([1 / 60, 0.1, 0.3]))
    elif r < 0.55 and found:
        _, (x, y), (bw, bh) = rng.choice(found)
        x += rng.uniform(-0.3, 0.3) * min(bw, 200)
        y += rng.uniform(-0.3, 0.3) * min(bh, 200)
        game.send("tap %.1f %.1f" % (x, y))
    elif r < 0.65:
        game.send("tap %.1f %.1f" % (rng.uniform(0, w), rng.uniform(0, h)))
    elif r < 0.80:
        # From something (a puzzle part, the map) to anywhere, at any speed.
        if found and rng.random() < 0.7:
            _, start, _ = rng.choice(found)
        else:
            start = (rng.uniform(0, w), rng.uniform(0, h))
        game.send("drag %.1f %.1f %.1f %.1f %.2f" % (start[0], start[1], rng.uniform(0, w), rng.uniform(0, h),
                                                       rng.uniform(0.05, 1.0)))
    elif r < 0.85:
        # Rarely where it quits, or the monkey would mostly watch the intro.
        if not quits or rng.random() < 0.03:
            game.send("key back")
    elif r < 0.88:
        game.send("background")
        game.send("wait %.2f" % rng.uniform(0.0, 2.0))
        game.send("foreground")
    else:
        game.send("wait %.2f" % rng.choice([0.05, 0.2, 0.5, 1.0, 2.5]))
    # Quick taps (double taps) come right after; otherwise let a frame or a few pass.
    if rng.random() < 0.7:
        game.send("wait %.3f" % rng.choice([1 / 60, 0.1, 0.25]))


# --- the run -----------------------------------------------------------------------

def replay_script(game, path, note, seed, data_copy):
    with open(path, "w") as f:
        f.write("# monkey replay: %s\n" % note)
        f.write("# vovava-animals --headless --seed %d --data-dir <a copy of %s> --script %s\n"
                % (seed, data_copy, os.path.basename(path)))
        for line in game.sent:
            f.write(line + "\n")


def run(args):
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="vovava-monkey-")
    data_dir = os.path.join(work, "data")
    os.mkdir(data_dir)
    reached, failures, events = set(), [], []
    steps = starts = 0
    game_time = 0.0
    wall_end = time.monotonic() + args.wall if args.wall else None
    try:
        while game_time < args.seconds and (wall_end is None or time.monotonic() < wall_end):
            if starts > 0:
                if rng.random() < 0.5:
                    prepare_progress(rng, data_dir, events)
                if rng.random() < 0.2:
                    damage_progress(rng, data_dir, events)
            starts += 1
            # What this start found, for a replay.
            at_start = os.path.join(work, "data-at-start")
            shutil.rmtree(at_start, ignore_errors=True)
            shutil.copytree(data_dir, at_start)
            game_seed = args.seed * 1000 + starts
            game = Game(args.exe, args.assets, data_dir, work, game_seed, args.game_args, args.answer_seconds)
            start_time = 0.0
            # A start lasts a while, then the next one finds other progress.
            start_end = rng.uniform(60, 240)
            try:
                d = game.dump()
                loading_since = None
                while game_time + (game.time - start_time) < args.seconds and game.time < start_end and (
                        wall_end is None or time.monotonic() < wall_end):
                    reached |= scenes_in(d)
                    step(game, rng, d)
                    steps += 1
                    d = game.dump()
                    key = loading_key(d)
                    if key is None:
                        loading_since = None
                    elif loading_since is None or loading_since[0] != key:
                        loading_since = (key, d["time"])
                    elif d["time"] - loading_since[1] > STUCK_SECONDS:
                        raise Stop("hang", "behind the loading screen of %s for %.1f s of game time"
                                   % (key, d["time"] - loading_since[1]))
                game_time += game.time - start_time
                game.close()
                text = game.stderr_text() if os.path.exists(game.stderr_path) else ""
                if game.proc.returncode not in (0, None) or any(r in text for r in REPORTS):
                    raise Stop("crash", "status %r at the end of the run" % game.proc.returncode)
            except Stop as stop:
                game_time += game.time - start_time
                if stop.kind == "quit":
                    game.kill()
                    continue
                game.kill()
                replay = os.path.join(args.keep or work, "monkey-seed%d-start%d.script" % (args.seed, starts))
                os.makedirs(os.path.dirname(replay), exist_ok=True)
                shutil.copytree(at_start, replay + ".data", dirs_exist_ok=True)
                replay_script(game, replay, str(stop), game_seed, replay + ".data")
                tail = "\n".join(game.stderr_text().splitlines()[-25:])
                failures.append((stop.kind, str(stop), replay, tail))
                if args.keep:
                    shutil.copy(game.stderr_path, replay + ".stderr")
                if len(failures) >= 3:
                    break
    finally:
        if args.keep:
            shutil.copytree(data_dir, os.path.join(args.keep, "data-seed%d" % args.seed), dirs_exist_ok=True)
        if not failures or args.keep:  # otherwise the replays are in it
            shutil.rmtree(work, ignore_errors=True)

    crashes = [f for f in failures if f[0] == "crash"]
    hangs = [f for f in failures if f[0] == "hang"]
    missing = [s for s in args.require if s not in reached]
    report = {"seed": args.seed, "steps": steps, "starts": starts, "gameSeconds": round(game_time, 1),
              "scenes": sorted(reached), "crashes": len(crashes), "hangs": len(hangs), "missing": missing,
              "failures": [{"kind": k, "what": m, "replay": p} for k, m, p, _ in failures]}
    print("monkey seed %d: %d steps, %.0f s of game time, %d starts" % (args.seed, steps, game_time, starts))
    print("scenes reached: %s" % ", ".join(sorted(reached)))
    print("crashes: %d, hangs: %d" % (len(crashes), len(hangs)))
    for kind, message, replay, tail in failures:
        print("%s: %s\n  replay: %s\n%s" % (kind, message, replay, tail), file=sys.stderr)
    if missing:
        print("never reached: %s" % ", ".join(missing), file=sys.stderr)
    if args.report:
        with open(args.report, "w") as f:
            json.dump(report, f)
    return 1 if failures or missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=300, help="game seconds to play, over all starts")
    parser.add_argument("--wall", type=float, default=0, help="stop after this many wall seconds (0: no limit)")
    parser.add_argument("--answer-seconds", type=float, default=60, help="a dump not answered in this time is a hang")
    parser.add_argument("--require", default="", help="scenes that must be reached, comma-separated")
    parser.add_argument("--keep", help="folder for replays, standard errors and the data folder")
    parser.add_argument("--report", help="write the result as JSON here")
    parser.add_argument("game_args", nargs="*", help="after --: more options for the game")
    args = parser.parse_args()
    args.require = [s for s in args.require.split(",") if s]
    sys.exit(run(args))


if __name__ == "__main__":
    main()
