#!/usr/bin/env python3
"""Plays every level of the game in one run, from a first launch: the real game,
headless, driven line by line through `--script -` (the pipe and the dump readers
are polar_play.py's, the savannah's cells savannah_play.py's).

Each world is opened from the menu; each level is opened by tapping its animal on
the map, as a child would, and solved the way it asks: the polar parts dragged
onto the outline, the savannah cells turned upright, the Halloween dots joined in
their order. The next button leads back to the map, where the next level has to
be open. A drawing that leaves a polar part without an opaque spot, a cell that
cannot be told apart, or a level that does not finish fails the run, naming the
level.

`--shots DIR` also writes a picture of every map, level and finished level (with
`--frame WxH`, for a look at another screen shape); `--only WORLD` plays one world.
`--window WxH` plays in a real window instead (under `xvfb-run`, say) and `--memory`
prints the game's peak resident memory: `scripts/play-memory.sh` does both.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polar_play import (Failure, Game, centre, expect, nodes, on_screen, one, solve_level,  # noqa: E402
                        to_menu)
from savannah_play import cells, solve as solve_cells, start_turns_over  # noqa: E402

# The picture that has to fill the screen while a level is played, and once it is solved.
BACKGROUNDS = {
    "polar": ("polar/animals/cut/%d-bg.png", "polar/animals/cut/%d-full.png"),
    "savannah": ("african/animals/%d-puzzle.png", "african/animals/%d-bg.png"),
    "halloween": ("halloween/animals/%d-bg.png", "halloween/animals/%d-bg.png"),
}

WORLDS = {
    # name: (map class, level class, menu logo, first and last animal id)
    "polar": ("GameScenePolar", "LevelScenePolar", "games/ny-logo.png", 1, 20),
    "savannah": ("GameSceneAfrican", "LevelSceneAfrican", "games/african-logo.png", 21, 36),
    "halloween": ("GameSceneHalloween", "LevelSceneHalloween", "games/halloween-logo.png", 37, 44),
}


def check_covered(d, texture, what):
    """Some sprite showing `texture` covers the whole visible screen: no bars, no strips."""
    w, h = d["visibleSize"]
    boxes = [n["box"] for n in nodes(d, "Sprite") if n.get("texture") == texture and n["visible"]]
    expect(boxes, "%s: %s is not shown" % (what, texture))
    expect(any(b[0] <= 0.5 and b[1] <= 0.5 and b[0] + b[2] >= w - 0.5 and b[1] + b[3] >= h - 0.5 for b in boxes),
           "%s: %s covers only %r of a %gx%g screen" % (what, texture, boxes, w, h))


class Player:
    def __init__(self, game, shots):
        self.game = game
        self.shots = shots
        self.taken = 0

    def shot(self, name):
        if self.shots:
            self.taken += 1
            self.game.send("shot %s" % os.path.join(self.shots, "%03d-%s.png" % (self.taken, name)))

    # --- maps -------------------------------------------------------------------

    def open_world(self, world):
        map_class, _, logo_texture, _, _ = WORLDS[world]
        game = self.game
        d = game.dump()
        logo = None
        for _ in range(8):
            logo = next((n for n in nodes(d, "Button") if n.get("texture") == logo_texture), None)
            expect(logo is not None, "no %s logo in the menu" % world)
            if on_screen(logo["box"], d):
                break
            w = d["visibleSize"][0]
            # Drag the strip towards the logo, then let it coast to a stop.
            sign = -1 if logo["box"][0] + logo["box"][2] > w else 1
            game.drag((w / 2, 300), (w / 2 + sign * 700, 300), 0.4)
            game.wait(2.0)
            d = game.dump()
        expect(on_screen(logo["box"], d), "the %s logo never came into view: %r" % (world, logo["box"]))
        game.tap(centre(logo["box"]))
        game.until(lambda x: one(x, map_class) is not None and not one(x, "GameMenu"), "the %s map" % world, 10)
        game.wait(3.5)  # the fade, and the Halloween curtain
        return game.dump()

    def animal_on_map(self, d, world, level):
        map_class = WORLDS[world][0]
        for a in nodes(d, "AnimalAnimation", one(d, map_class)):
            if a["tag"] == level and a["children"]:
                return a["children"][0]
        raise Failure("no animal for %s level %d on the map" % (world, level))

    def open_level(self, world, level):
        map_class, level_class = WORLDS[world][0], WORLDS[world][1]
        game = self.game
        d = game.dump()
        for _ in range(12):
            box = self.animal_on_map(d, world, level)["box"]
            point = centre(box)
            w = d["visibleSize"][0]
            if 40 < point[0] < w - 40:
                break
            # Scroll the map by hand until the animal is in view.
            step = max(-900.0, min(900.0, w / 2 - point[0]))
            game.drag((w / 2, 1200), (w / 2 + step, 1200), 0.5)
            game.wait(1.5)
            d = game.dump()
        expect(40 < point[0] < w - 40, "%s level %d: its animal is out of view at %r" % (world, level, box))
        self.shot("%s-map-%02d" % (world, level))
        game.tap(point)
        d = game.until(lambda x: one(x, level_class) is not None and not one(x, map_class),
                       "%s level %d after a tap on its animal" % (world, level), 10)
        return d

    def back_to_map(self, world, level):
        map_class, level_class = WORLDS[world][0], WORLDS[world][1]
        game = self.game
        d = game.until(lambda x: any(n.get("texture") == "ui/next-button.png" and n["visible"] and n["opacity"] == 255
                                     and n["scale"][0] > 0.99 for n in nodes(x, "Button")),
                       "the next button of %s level %d" % (world, level), 30, 0.25)
        self.shot("%s-done-%02d" % (world, level))
        check_covered(d, BACKGROUNDS[world][1] % level, "%s level %d solved" % (world, level))
        # On any screen shape the child can reach every button: close, sound, next.
        off = [n.get("texture") for n in nodes(d, "Button", one(d, level_class))
               if n["visible"] and n["opacity"] > 0 and not on_screen(n["box"], d)]
        expect(not off, "%s level %d: buttons off the screen: %r" % (world, level, off))
        button = next(n for n in nodes(d, "Button") if n.get("texture") == "ui/next-button.png")
        game.tap(centre(button["box"]))
        game.until(lambda x: one(x, map_class) is not None and not one(x, level_class),
                   "the %s map after level %d" % (world, level), 10)
        game.wait(1.5)

    # --- the three kinds of level ------------------------------------------------------

    def play_polar(self, level):
        self.game.wait(1.2)
        self.shot("polar-level-%02d" % level)
        solve_level(self.game, level)

    def play_savannah(self, level):
        d = start_turns_over(self.game)
        self.shot("savannah-level-%02d" % level)
        expect(len(cells(d)) == 9, "savannah level %d shows %d cells" % (level, len(cells(d))))
        off = [c["box"] for c in cells(d) if not on_screen(c["box"], d)]
        expect(not off, "savannah level %d: cells off the screen: %r" % (level, off))
        solve_cells(self.game, d)

    def play_halloween(self, level):
        game = self.game
        dot = re.compile(r"^halloween/ui/(\d+)-(off|on)\.png$")

        def dots(x):
            scene = one(x, "LevelSceneHalloween")
            found = {}
            for n in nodes(x, "Sprite", scene) if scene else []:
                m = dot.match(n.get("texture", ""))
                if m and n["visible"]:
                    found[int(m.group(1))] = centre(n["box"])
            return found

        # Dot 1 lights a second after the level is on the stage.
        d = game.until(lambda x: len(dots(x)) == 10 and any(n.get("texture") == "halloween/ui/1-on.png"
                                                           for n in nodes(x, "Sprite")),
                       "the ten dots of Halloween level %d" % level, 10, 0.25)
        self.shot("halloween-level-%02d" % level)
        where = dots(d)
        game.send("down %.1f %.1f" % where[1])
        for k in range(2, 11):
            game.send("move %.1f %.1f" % where[k])
            game.wait(0.6)
        game.send("up %.1f %.1f" % where[10])

    def play_world(self, world):
        first, last = WORLDS[world][3], WORLDS[world][4]
        to_menu(self.game)
        self.open_world(world)
        play = {"polar": self.play_polar, "savannah": self.play_savannah, "halloween": self.play_halloween}[world]
        for level in range(1, last - first + 2):
            self.open_level(world, level)
            check_covered(self.game.dump(), BACKGROUNDS[world][0] % level, "%s level %d" % (world, level))
            play(level)
            self.back_to_map(world, level)
        progress = self.game.plist("gamePolar.xml")
        unsolved = [i for i in range(first, last + 1) if progress.get(str(i)) != 4]
        expect(not unsolved, "%s: levels of animals %r are not marked solved" % (world, unsolved))
        self.game.send("key back")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--only", choices=sorted(WORLDS))
    parser.add_argument("--shots", help="a folder for a picture of every map, level and finished level")
    parser.add_argument("--keep", help="a folder to keep the run in (replay script, audio log, files)")
    parser.add_argument("--window", metavar="WxH", help="play in a real window of this size (needs a display)")
    parser.add_argument("--memory", action="store_true", help="print the game's peak resident memory at the end")
    parser.add_argument("args", nargs="*", help="extra options for the game (after --)")
    options = parser.parse_args()
    if not os.path.isdir(os.path.join(options.assets, "ipad")):
        print("no generated assets under %s (build the assets target first)" % options.assets)
        return 1
    work = tempfile.mkdtemp(prefix="vovava-all-levels-")
    data = os.path.join(work, "data")
    os.mkdir(data)
    if options.shots:
        os.makedirs(options.shots, exist_ok=True)
    game = Game(options.exe, options.assets, data, work, options.args, options.window)
    player = Player(game, os.path.abspath(options.shots) if options.shots else None)
    status = 0
    try:
        for world in ([options.only] if options.only else ["polar", "savannah", "halloween"]):
            player.play_world(world)
        book = game.plist("book.xml")
        first = WORLDS[options.only][3] if options.only else 1
        last = WORLDS[options.only][4] if options.only else 44
        missing = [i for i in range(first, last + 1) if book.get(str(i)) is not True]
        expect(not missing, "the book has no photo of animals %r" % missing)
        if options.memory:
            print("peak memory %.0f MiB" % (game.peak_memory_kib() / 1024))
        rc = game.quit()
        expect(rc == 0, "the game exited with %r" % rc)
        print("ok all levels: %d commands, game time %.1f s" % (len(game.sent), game.time))
    except Failure as failure:
        status = 1
        game.kill()
        print("FAILED all levels: %s" % failure)
        with open(game.stderr_path, encoding="utf-8", errors="replace") as f:
            print("\n".join(f.read().splitlines()[-30:]))
    finally:
        game.kill()
        with open(os.path.join(work, "replay.script"), "w") as f:
            f.write("# every level as played, from a first launch\n" + "\n".join(game.sent) + "\n")
        keep = options.keep or (os.path.join(tempfile.gettempdir(), "vovava-all-levels-failed") if status else None)
        if keep:
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(work, keep)
            print("kept in %s" % keep)
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
