#!/usr/bin/env python3
"""Plays the savannah's first level end to end: the real game, headless,
driven line by line through `--script -` (the pipe and the dump readers are
polar_play.py's).

From progress prepared on disk (three polar levels solved, the savannah
untouched, its map scrolled a little), the menu's savannah logo opens the map;
a locked animal does not open; the open one does. In the level the cells are
read from the dumps once their start turns have ended, and each is tapped
until it stands upright. Then the files, the finale and the map on return are
checked. On a failure the commands sent are written out as a replay script.
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polar_play import Failure, Game, centre, expect, nodes, on_screen, one, to_menu, write_plist  # noqa: E402

SAVED_OFFSET = -300.0
CELL_TURN = 0.4  # the quarter turn (0.2 s), the check after it (0.05 s), and some room


def prepare(data_dir):
    progress = {}
    for i in range(1, 45):
        progress[str(i)] = 4 if i <= 3 else 2 if i in (4, 21, 37) else 1
    for world in ("polar", "african", "halloween"):
        progress["polar_map_offset_" + world] = 0.0
    progress["polar_map_offset_african"] = SAVED_OFFSET
    write_plist(os.path.join(data_dir, "gamePolar.xml"), progress)
    write_plist(os.path.join(data_dir, "gamePolarInit.xml"), {k: v for k, v in progress.items() if k.isdigit()})


# --- reading the savannah from dumps ---------------------------------------------

def savannah_map(d):
    return one(d, "GameSceneAfrican")


def savannah_level(d):
    return one(d, "LevelSceneAfrican")


def animal_picture(d, level):
    for a in nodes(d, "AnimalAnimation", savannah_map(d)):
        if a["tag"] == level and a["children"]:
            return a["children"][0]
    raise Failure("no animal %d on the savannah map" % level)


def marker(d, level):
    for n in nodes(d, None, savannah_map(d)):
        if n["tag"] == level and n.get("texture") in ("ui/arrow.png", "ui/star1.png", "ui/star-on1.png"):
            return n
    return None


def cells(d):
    level = savannah_level(d)
    grid = next(iter(nodes(d, "DrawNode", level)), None) if level else None
    return [c for c in grid["children"] if c["class"] == "Sprite"] if grid else []


def settled(cell):
    return abs((cell["rotation"] - cell["tag"] * 90.0 + 1800.0) % 360.0) < 0.01 or \
        abs((cell["rotation"] - cell["tag"] * 90.0 + 1800.0) % 360.0 - 360.0) < 0.01


# --- playing -----------------------------------------------------------------------

def open_savannah_map(game):
    d = game.dump()
    logo = next((n for n in nodes(d, "Button") if n.get("texture") == "games/african-logo.png"), None)
    expect(logo is not None and on_screen(logo["box"], d), "no savannah logo in view on the menu: %r" % logo)
    game.tap(centre(logo["box"]))
    game.until(lambda d: savannah_map(d) and not one(d, "GameMenu"), "the savannah map after the menu", 8)
    game.wait(0.6)  # the fade
    return game.dump()


def check_first_visit(game, d):
    m = marker(d, 1)
    expect(m is not None and m["texture"] == "ui/arrow.png" and m["class"] == "Button",
           "level 1 carries no arrow: %r" % m)
    for level in range(2, 17):
        m = marker(d, level)
        expect(m is not None and m["texture"] == "ui/star1.png" and m["class"] == "Sprite",
               "level %d is not a plain star: %r" % (level, m))
    # Level 1 is in view at the saved offset, so the map keeps it; the animal stands on its feet.
    box = animal_picture(d, 1)["box"]
    expect(abs(box[0] + box[2] / 2 - (620 + SAVED_OFFSET)) < 1.0 and abs(box[1] - 420) < 1.0,
           "animal 1 is not standing at (620, 420) with the map at %g: %r" % (SAVED_OFFSET, box))
    sky = [n for n in savannah_map(d)["children"] if n["class"] == "SpriteBatchNode" and n["z"] == -5]
    expect(len(sky) == 1 and sky[0]["children"], "the fixed sky is missing")
    left = min(t["box"][0] for t in sky[0]["children"])
    right = max(t["box"][0] + t["box"][2] for t in sky[0]["children"])
    expect(left <= 0 and right >= d["visibleSize"][0], "the sky covers %g to %g only" % (left, right))


def tap_locked_animal(game, d):
    game.tap(centre(animal_picture(d, 2)["box"]))
    game.wait(2.5)
    d = game.dump()
    expect(savannah_map(d) and not savannah_level(d), "a tap on locked level 2 left the map")
    expect(not any(n.get("texture") == "african/ui/loading.png" for n in nodes(d)), "a loading screen for level 2")
    return d


def start_turns_over(game):
    """The cells once their start turns have ended: every rotation at its step, twice in a row."""
    previous = None
    for _ in range(60):
        d = game.dump()
        now = cells(d)
        if len(now) == 9 and all(settled(c) for c in now) and previous == [c["rotation"] for c in now]:
            return d
        previous = [c["rotation"] for c in now] if len(now) == 9 else None
        game.wait(0.2)
    raise Failure("the start turns never ended: %r" % [(c["tag"], c["rotation"]) for c in cells(d)])


def solve(game, d):
    plan = [(i, (4 - c["tag"] % 4) % 4) for i, c in enumerate(cells(d))]
    if all(taps == 0 for _, taps in plan):
        plan = [(0, 4)]  # every cell drew a full circle: one of them goes round once more
    print("cells at the start (quarter turns): %s" % [c["tag"] for c in cells(d)])
    for index, taps in plan:
        for _ in range(taps):
            before = cells(d)[index]["tag"]
            game.tap(centre(cells(d)[index]["box"]))
            game.wait(CELL_TURN)
            d = game.dump()
            if cells(d):
                after = cells(d)[index]["tag"]
                expect(after == (before if before <= 3 else 0) + 1, "cell %d went from %d to %d" % (index + 1, before, after))
    return d


def finale(game):
    d = game.until(lambda d: any(n.get("texture") == "ui/next-button.png" and n["scale"][0] > 0.99
                                 for n in nodes(d, "Button")), "the next button", 8, 0.25)
    expect(not cells(d), "the grid is still there with the next button")
    level = savannah_level(d)
    expect(len(nodes(d, "WritingVovava", level)) == 1, "%d mascots" % len(nodes(d, "WritingVovava", level)))
    plates = [n for n in nodes(d, "MenuItemImage", level) if n.get("texture") == "ui/name-bg.png"]
    expect(len(plates) == 1, "%d name plates" % len(plates))
    names = [r for r in game.audio() if r.get("op") == "effect" and r.get("file") == "sounds/21.mp3"]
    expect(len(names) == 1, "the name was spoken %d times" % len(names))

    progress = game.plist("gamePolar.xml")
    expect(progress.get("21") == 4 and progress.get("22") == 2, "savannah progress 21=%r 22=%r"
           % (progress.get("21"), progress.get("22")))
    expect(all(progress.get(str(i)) == 4 for i in (1, 2, 3)) and progress.get("4") == 2, "the polar progress changed")
    book = game.plist("book.xml")
    expect(book.get("21") is True and book.get("new") is True, "book 21=%r new=%r" % (book.get("21"), book.get("new")))
    return next(n for n in nodes(d, "Button") if n.get("texture") == "ui/next-button.png")


def back_on_the_map(game, button):
    game.tap(centre(button["box"]))
    game.until(lambda d: savannah_map(d) and not savannah_level(d), "the savannah map after the level", 8)
    game.wait(0.6)
    d = game.dump()
    m1, m2 = marker(d, 1), marker(d, 2)
    expect(m1 is not None and m1["texture"] == "ui/star-on1.png", "level 1 shows no lit star: %r" % m1)
    expect(m2 is not None and m2["texture"] == "ui/arrow.png", "level 2 carries no arrow: %r" % m2)
    shown = game.plist("gamePolarInit.xml")
    expect(shown.get("21") == 4 and shown.get("22") == 2, "snapshot 21=%r 22=%r" % (shown.get("21"), shown.get("22")))


def play(game):
    to_menu(game)
    d = open_savannah_map(game)
    check_first_visit(game, d)
    d = tap_locked_animal(game, d)
    game.tap(centre(animal_picture(d, 1)["box"]))
    game.until(lambda d: savannah_level(d) and not savannah_map(d), "level 1 after the tap", 8)
    d = start_turns_over(game)
    solve(game, d)
    back_on_the_map(game, finale(game))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--keep", help="a folder to keep the run in (replay script, audio log, files)")
    options = parser.parse_args()
    if not os.path.isdir(os.path.join(options.assets, "ipad")):
        print("no generated assets under %s (build the assets target first)" % options.assets)
        return 1
    work = tempfile.mkdtemp(prefix="vovava-savannah-")
    data = os.path.join(work, "data")
    os.mkdir(data)
    prepare(data)
    game = Game(options.exe, options.assets, data, work)
    status = 0
    try:
        play(game)
        rc = game.quit()
        expect(rc == 0, "the game exited with %r" % rc)
        print("ok savannah first level: %d commands, game time %.1f s" % (len(game.sent), game.time))
    except Failure as failure:
        status = 1
        game.kill()
        print("FAILED savannah first level: %s" % failure)
        with open(game.stderr_path, encoding="utf-8", errors="replace") as f:
            print("\n".join(f.read().splitlines()[-30:]))
    finally:
        game.kill()
        with open(os.path.join(work, "replay.script"), "w") as f:
            f.write("# the savannah's first level as played (prepared files in data/)\n" + "\n".join(game.sent) + "\n")
        keep = options.keep or (os.path.join(tempfile.gettempdir(), "vovava-savannah-failed") if status else None)
        if keep:
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(work, keep)
            print("kept in %s" % keep)
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
