#!/usr/bin/env python3
"""Plays the polar world end to end: the real game, headless, driven line by
line through `--script -`, reading the scene back with `dump -`.

Scenarios:
  first_level  from a first launch through the menu onto the polar map; level 1
               solved by dragging its ten parts onto the outline; the progress
               and book files afterwards; back on the map the level-1 animal
               comes alive once and level 2 carries the bouncing arrow.
  last_level   progress prepared so that only level 20 is left: solving it
               congratulates once, the restart button appears, confirming the
               restart gives a fresh map with level 1 open.

Every command sent is kept; on a failure the run is written out as a script
that replays it (`--keep DIR` keeps it on success too).
"""

import argparse
import functools
import json
import math
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

FRAME = 1.0 / 60.0
# The first animal solved, resting on its map: decoded to the 0.37 it stands at (six sixteenths a side).
SOLVED_ON_MAP = "polar/animals/full/1/01.png@6/16"


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


# --- pictures: just enough PNG to see where a part is opaque -------------------

@functools.lru_cache(maxsize=None)  # a level reads its ten parts again before every drag
def read_png_alpha(path):
    """(width, height, alpha rows from the top) of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    pos, idat, width, height, colour = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            expect(depth == 8 and colour in (2, 6) and interlace == 0, "%s: unexpected PNG kind" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[channels - 1::channels]) if channels == 4 else bytes([255]) * width)
        previous = line
    return width, height, rows


# --- the game on the other end of a pipe ---------------------------------------

class Game:
    def __init__(self, exe, assets, data_dir, work_dir, extra=(), window=None):
        """`window` "WxH": a real window of that size (a display is needed) instead of headless."""
        self.assets = assets
        self.data_dir = data_dir
        self.audio_log = os.path.join(work_dir, "audio.jsonl")
        self.stderr_path = os.path.join(work_dir, "stderr.txt")
        self.sent = []
        self.time = 0.0
        cmd = [exe] + (["--window", window] if window else ["--headless"]) + [
               "--data-dir", data_dir, "--assets", assets, "--audio-log", self.audio_log,
               "--seed", "1", "--script", "-"] + list(extra)
        self.stderr = open(self.stderr_path, "w")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
                                     text=True, bufsize=1)

    def send(self, line):
        self.sent.append(line)
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise Failure("the game stopped (exit %r) before '%s'" % (self.proc.poll(), line))

    def wait(self, seconds):
        self.send("wait %g" % seconds)

    def dump(self):
        self.send("dump -")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise Failure("the game ended without answering a dump (exit %r)" % self.proc.wait())
            if line.startswith("{"):
                d = json.loads(line)
                self.time = d["time"]
                return d

    def until(self, predicate, what, timeout, step=0.1):
        """Dumps every `step` seconds until predicate(dump) holds; returns that dump."""
        waited = 0.0
        while True:
            d = self.dump()
            if predicate(d):
                return d
            expect(waited < timeout, "%s: not within %.1f s (game time %.2f)" % (what, timeout, d["time"]))
            self.wait(step)
            waited += step

    def tap(self, point):
        self.send("tap %.1f %.1f" % tuple(point))

    def drag(self, start, end, seconds):
        self.send("drag %.1f %.1f %.1f %.1f %g" % (start[0], start[1], end[0], end[1], seconds))

    def peak_memory_kib(self):
        """The most memory the game has held resident so far (Linux)."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))

    def quit(self):
        if self.proc.poll() is None:
            self.send("quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=120)
        self.stderr.close()
        return self.proc.returncode

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if not self.stderr.closed:
            self.stderr.close()

    def audio(self):
        if not os.path.exists(self.audio_log):
            return []
        with open(self.audio_log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def plist(self, name):
        path = os.path.join(self.data_dir, name)
        expect(os.path.exists(path), "%s was not written" % name)
        with open(path, "rb") as f:
            return plistlib.load(f)


# --- reading dumps ---------------------------------------------------------------

def walk(node, parents=()):
    yield node, parents
    for child in node.get("children", []):
        yield from walk(child, parents + (node,))


def nodes(dump, cls=None, root=None):
    start = root if root is not None else dump["root"]
    if start is None:
        return []
    return [n for n, _ in walk(start) if cls is None or n["class"] == cls]


def one(dump, cls):
    found = nodes(dump, cls)
    return found[0] if found else None


def centre(box):
    return (box[0] + box[2] / 2.0, box[1] + box[3] / 2.0)


def inside(point, box):
    return box[0] <= point[0] <= box[0] + box[2] and box[1] <= point[1] <= box[1] + box[3]


def on_screen(box, dump):
    w, h = dump["visibleSize"]
    return box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= w and box[1] + box[3] <= h


def is_map(d):
    # On the stage, and no fade over it: the map has its listeners.
    return one(d, "GameScenePolar") is not None


def is_level(d):
    return one(d, "LevelScenePolar") is not None


def map_node(d):
    return one(d, "GameScenePolar")


def animal(d, level):
    for n in nodes(d, "AnimalAnimation", map_node(d)):
        if n["tag"] == level:
            return n
    return None


def animal_picture(d, level):
    a = animal(d, level)
    expect(a is not None and a["children"], "no animal %d on the map" % level)
    return a["children"][0]


def marker(d, level):
    """A level's marker in the map view: button or sprite of that tag with a marker picture."""
    for n in nodes(d, None, map_node(d)):
        if n["tag"] == level and n.get("texture") in ("ui/arrow.png", "ui/star.png", "ui/star-on.png"):
            return n
    return None


def menu_items(d):
    m = map_node(d)
    for n in m["children"]:
        if n["class"] == "Menu" and n["z"] == 10000:
            return n["children"]
    return []


# --- playing ---------------------------------------------------------------------

def to_menu(game):
    game.until(lambda d: one(d, "GameMenu") is not None and not one(d, "GameLogo"), "the game menu", 30, 0.25)
    game.wait(1.2)  # the fade in


def open_polar_map(game):
    """From the menu: bring the polar logo into view, tap it, wait for the map."""
    d = game.dump()
    for _ in range(6):
        logo = next((n for n in nodes(d, "Button") if n.get("texture") == "games/ny-logo.png"), None)
        expect(logo is not None, "no polar logo in the menu")
        if on_screen(logo["box"], d):
            break
        game.drag((1700, 300), (900, 300), 0.4)
        game.wait(2.0)  # it coasts to a stop
        d = game.dump()
    expect(on_screen(logo["box"], d), "the polar logo never came into view: %r" % logo["box"])
    game.tap(centre(logo["box"]))
    return game.until(lambda d: is_map(d) and not one(d, "GameMenu"), "the polar map after the menu", 8)


def settle_map(game):
    """The map after its fade: listeners on, ready for taps."""
    game.wait(0.6)
    return game.dump()


def open_level(game, d, level):
    pic = animal_picture(d, level)
    point = centre(pic["box"])
    expect(on_screen([point[0], point[1], 0, 0], d), "animal %d is not in view: %r" % (level, pic["box"]))
    game.tap(point)
    return game.until(lambda x: is_level(x) and not is_map(x), "level %d after the tap" % level, 8)


def part_pixels(game, folder, texture):
    # The first search folder is a language's own ("ipad/fr") when one is chosen:
    # the parts come from the picture set's shared folder under it.
    path = os.path.join(game.assets, folder, texture)
    if not os.path.exists(path):
        path = os.path.join(game.assets, folder.split("/")[0], texture)
    return read_png_alpha(path)


def grab_points(game, folder, part, above):
    """Points on the screen over opaque pixels of `part` and of no part drawn above it,
    nearest the middle of its opaque area first."""
    w, h, alpha = part_pixels(game, folder, part["texture"])
    box = part["box"]
    covers = [(p["box"], part_pixels(game, folder, p["texture"])) for p in above]
    opaque = [(x, y) for y in range(0, h, 3) for x in range(0, w, 3) if alpha[y][x] > 200]
    expect(opaque, "%s has no opaque pixels" % part["texture"])
    mx = sum(x for x, _ in opaque) / len(opaque)
    my = sum(y for _, y in opaque) / len(opaque)
    opaque.sort(key=lambda p: (p[0] - mx) ** 2 + (p[1] - my) ** 2)

    def world(x, y):
        return (box[0] + (x + 0.5) / w * box[2], box[1] + (1 - (y + 0.5) / h) * box[3])

    def covered(point):
        for b, (bw, bh, ba) in covers:
            if inside(point, b):
                bx = int((point[0] - b[0]) / b[2] * bw)
                by = int((1 - (point[1] - b[1]) / b[3]) * bh)
                if 0 <= bx < bw and 0 <= by < bh and ba[by][bx] > 0:
                    return True
        return False

    points = []
    for x, y in opaque:
        p = world(x, y)
        if not covered(p):
            points.append(p)
            if len(points) >= 3:
                break
    return points


def solve_level(game, level):
    """Drags every loose part onto the outline, one by one, re-reading the scene each time."""
    part_name = re.compile(r"^polar/animals/cut/%d-cut-(\d+)\.png$" % level)
    placed_names = set()
    attempts = 0
    while True:
        d = game.dump()
        folder = d["resourceFolder"]
        scene = one(d, "LevelScenePolar")
        outline = next((n for n in nodes(d, "Sprite", scene) if n.get("texture") == "polar/animals/cut/%d-empty.png" % level), None)
        expect(outline is not None, "level %d has no outline" % level)
        parts = [n for n in scene["children"] if n["class"] == "Sprite" and part_name.match(n.get("texture", ""))]
        expect(len(parts) == 10, "level %d shows %d parts" % (level, len(parts)))
        ox, oy = outline["box"][0], outline["box"][1]
        loose = [p for p in parts if math.hypot(p["box"][0] - ox, p["box"][1] - oy) > 1.0]
        if not loose:
            return d
        expect(attempts < 40, "level %d: %d parts still loose after %d drags" % (level, len(loose), attempts))
        attempts += 1
        # Children come in draw order: the last loose part lies on top of the others.
        order = [p for p in scene["children"] if p in loose]
        target = order[-1] if attempts % 2 else order[0]
        above = order[order.index(target) + 1:]
        points = grab_points(game, folder, target, above)
        expect(points, "no free spot to take %s by" % target["texture"])
        start = points[(attempts // 2) % len(points)]
        end = (start[0] + ox - target["box"][0], start[1] + oy - target["box"][1])
        game.drag(start, end, 0.3)
        game.wait(0.6)  # the snap into place


def finish_level(game, level):
    """After the last part: the animal, the name, the next button; back to the map."""
    d = game.until(lambda d: any(n.get("texture") == "ui/next-button.png" and n["visible"] and n["opacity"] == 255
                                 for n in nodes(d, "Button")), "the next button of level %d" % level, 20, 0.25)
    button = next(n for n in nodes(d, "Button") if n.get("texture") == "ui/next-button.png")
    return d, button


def leave_level(game, button):
    game.tap(centre(button["box"]))
    return game.until(lambda d: is_map(d) and not is_level(d), "the polar map after the level", 8)


def write_plist(path, entries):
    with open(path, "wb") as f:
        plistlib.dump(entries, f, fmt=plistlib.FMT_XML)


# --- scenarios ---------------------------------------------------------------------

def scenario_first_level(game):
    to_menu(game)
    d = open_polar_map(game)
    d = settle_map(game)
    m = marker(d, 1)
    expect(m is not None and m["texture"] == "ui/arrow.png", "level 1 has no arrow on a first visit: %r" % m)
    for level in range(2, 21):
        m = marker(d, level)
        expect(m is not None and m["texture"] == "ui/star.png" and m["class"] == "Sprite",
               "level %d is not a plain star on a first visit: %r" % (level, m))

    open_level(game, d, 1)
    game.wait(1.2)
    solve_level(game, 1)
    d, button = finish_level(game, 1)

    progress = game.plist("gamePolar.xml")
    expect(progress.get("1") == 4, "progress '1' is %r, expected 4" % progress.get("1"))
    expect(progress.get("2") == 2, "progress '2' is %r, expected 2" % progress.get("2"))
    expect(all(progress.get(str(i)) == 1 for i in range(3, 21)), "levels 3-20 are not all locked")
    book = game.plist("book.xml")
    expect(book.get("1") is True, "photo '1' is %r, expected true" % book.get("1"))
    expect(book.get("new") is True, "book 'new' is %r, expected true" % book.get("new"))
    expect(not any(book.get(str(i)) for i in range(2, 45)), "other photos unlocked: %r" % book)

    # Back on the map: dumps every frame or so for 2.5 s from its first frame on.
    d = leave_level(game, button)
    first = d["time"]
    seen = [d]
    while game.time < first + 2.5:
        game.wait(0.05)
        seen.append(game.dump())
    pictures = [(x["time"] - first, animal_picture(x, 1).get("texture")) for x in seen]
    before = [t for s, t in pictures if s < 0.9]
    expect(before and all(t == SOLVED_ON_MAP for t in before),
           "the animal moved before its 1 s: %r" % pictures[:20])
    moving = [s for s, t in pictures if t != SOLVED_ON_MAP]
    expect(moving, "the level-1 animal did not come alive on the map: %r" % pictures)
    expect(0.9 <= moving[0] <= 1.2, "the level-1 animal came alive at %.2f s, expected 1 s" % moving[0])
    m = marker(seen[-1], 2)
    expect(m is not None and m["texture"] == "ui/arrow.png" and m["class"] == "Button",
           "level 2 carries no arrow: %r" % m)
    heights = [marker(x, 2)["position"][1] for x in seen]
    expect(max(heights) - min(heights) >= 25, "the arrow of level 2 does not bounce: %r" % heights[:20])
    m1 = marker(seen[-1], 1)
    expect(m1 is not None and m1["texture"] == "ui/star-on.png", "level 1 shows no lit star: %r" % m1)
    camera = [r for r in game.audio() if r.get("op") == "effect" and r.get("file") == "sounds/camera.mp3"]
    expect(len(camera) == 1, "the book button announced the photo %d times" % len(camera))
    shown = game.plist("gamePolarInit.xml")
    expect(shown.get("1") == 4 and shown.get("2") == 2, "snapshot not rewritten: 1=%r 2=%r" % (shown.get("1"), shown.get("2")))

    # Once: back through the menu, the next visit shows no reveal.
    game.send("key back")
    to_menu(game)
    d = open_polar_map(game)
    first = d["time"]
    while game.time < first + 1.9:
        game.wait(0.1)
        d = game.dump()
        expect(animal_picture(d, 1).get("texture") == SOLVED_ON_MAP,
               "the level-1 animal came alive again on the next visit (%.2f s)" % (game.time - first))


def prepare_only_last_level_left(data_dir):
    progress, shown = {}, {}
    for i in range(1, 45):
        state = 4 if i <= 19 else 2 if i in (20, 21, 37) else 1
        progress[str(i)] = state
        shown[str(i)] = state
    for world in ("polar", "african", "halloween"):
        progress["polar_map_offset_" + world] = 0.0
    write_plist(os.path.join(data_dir, "gamePolar.xml"), progress)
    write_plist(os.path.join(data_dir, "gamePolarInit.xml"), shown)


def congrats(d):
    return nodes(d, "CongratsPopup", map_node(d)) if is_map(d) else []


def restart_item(d):
    return next((n for n in menu_items(d) if n.get("texture") == "ui/restart.png"), None)


def scenario_last_level(game):
    to_menu(game)
    d = open_polar_map(game)
    d = settle_map(game)
    expect(not congrats(d), "congratulated before the world was complete")
    expect(restart_item(d) is None, "a restart button before the world was complete")
    m = marker(d, 20)
    expect(m is not None and m["texture"] == "ui/arrow.png", "level 20 is not the open level: %r" % m)

    open_level(game, d, 20)  # the map has scrolled it into view
    game.wait(1.2)
    solve_level(game, 20)
    d, button = finish_level(game, 20)
    progress = game.plist("gamePolar.xml")
    expect(progress.get("20") == 4, "progress '20' is %r" % progress.get("20"))
    expect(progress.get("21") == 2, "progress '21' is %r: finishing the polar world touched the savannah" % progress.get("21"))

    d = leave_level(game, button)
    d = settle_map(game)
    popups = congrats(d)
    expect(len(popups) == 1, "%d congratulation popups on the map" % len(popups))
    restart = restart_item(d)
    expect(restart is not None, "no restart button once the world is complete")

    # Close the popup with its close button (on its box), then restart.
    close = next((n for n in nodes(d, "MenuItemSprite", popups[0]) if n.get("texture") == "lock/close.png"), None)
    expect(close is not None, "the congratulation popup has no close button")
    game.tap(centre(close["box"]))
    d = game.until(lambda d: not congrats(d), "the congratulation popup to close", 3)
    expect(not congrats(d), "the popup came back")
    game.wait(0.3)
    d = game.dump()
    expect(len(congrats(d)) == 0, "the congratulation popup showed again")
    game.tap(centre(restart_item(d)["box"]))
    d = game.until(lambda d: nodes(d, "RestartAlert", map_node(d)), "the restart alert", 3)
    game.wait(0.5)
    d = game.dump()
    alert = nodes(d, "RestartAlert", map_node(d))[0]
    yes = next((n for n in nodes(d, None, alert) if n.get("texture") == "ui/yes.png"), None)
    expect(yes is not None, "the restart alert has no yes button")
    old_frame = d["frame"]
    game.tap(centre(yes["box"]))
    game.wait(2.0)  # the bounce, then the 1-second fade into the fresh map
    d = game.until(lambda d: is_map(d), "a fresh polar map", 5)
    expect(d["frame"] > old_frame, "no frames passed")
    m = marker(d, 1)
    expect(m is not None and m["texture"] == "ui/arrow.png", "level 1 is not open on the fresh map: %r" % m)
    for level in range(2, 21):
        m = marker(d, level)
        expect(m is not None and m["texture"] == "ui/star.png", "level %d is not locked after the restart" % level)
    expect(not congrats(d) and restart_item(d) is None, "the fresh map still celebrates")
    progress = game.plist("gamePolar.xml")
    expect(progress.get("1") == 2 and all(progress.get(str(i)) == 1 for i in range(2, 21)),
           "the progress file was not reset: %r" % {k: progress.get(str(k)) for k in range(1, 21)})
    expect(progress.get("21") == 2 and progress.get("37") == 2, "the other worlds were touched")
    expect(progress.get("polar_map_offset_polar") == 0.0, "offset %r" % progress.get("polar_map_offset_polar"))


SCENARIOS = {
    "first_level": (scenario_first_level, None),
    "last_level": (scenario_last_level, prepare_only_last_level_left),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--keep", help="a folder to keep the run in (script, audio log, files)")
    parser.add_argument("args", nargs="*", help="extra options for the game")
    options = parser.parse_args()
    if not os.path.isdir(os.path.join(options.assets, "ipad")):
        print("no generated assets under %s (build the assets target first)" % options.assets)
        return 1

    work = tempfile.mkdtemp(prefix="vovava-polar-")
    data = os.path.join(work, "data")
    os.mkdir(data)
    play, prepare = SCENARIOS[options.scenario]
    if prepare:
        prepare(data)
    game = Game(options.exe, options.assets, data, work, options.args)
    status = 0
    try:
        play(game)
        rc = game.quit()
        expect(rc == 0, "the game exited with %r" % rc)
        print("ok %s: %d commands, game time %.1f s" % (options.scenario, len(game.sent), game.time))
    except Failure as failure:
        game.kill()
        status = 1
        print("FAILED %s: %s" % (options.scenario, failure))
        with open(game.stderr_path, encoding="utf-8", errors="replace") as f:
            tail = f.read().splitlines()[-30:]
        print("--- standard error (last lines):")
        print("\n".join(tail))
    finally:
        game.kill()
        with open(os.path.join(work, "replay.script"), "w") as f:
            f.write("# %s, as played (prepared files are in data/ when the scenario needs them)\n" % options.scenario)
            f.write("\n".join(game.sent) + "\n")
        keep = options.keep or (os.path.join(tempfile.gettempdir(), "vovava-polar-failed-" + options.scenario)
                                if status else None)
        if keep:
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(work, keep)
            print("run kept in %s (replay.script replays it)" % keep)
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
