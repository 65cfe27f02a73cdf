#!/usr/bin/env python3
"""Runs the game headless on one script and checks what it did.

The game gets a fresh writable folder and an audio log; the script's
`dump -` lines come back on standard output, one JSON object a line. Each
check below reads those dumps and the audio log and fails with a reason.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

FRAME = 1.0 / 60.0
# Two frames of slack on times taken from different sources (audio log, dumps).
SLACK = 2 * FRAME + 1e-6


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


# --- the run -----------------------------------------------------------------

class Run:
    def __init__(self, status, stdout, stderr, audio):
        self.status = status
        self.stderr = stderr
        self.dumps = []
        self.other_lines = []
        for line in stdout.splitlines():
            if line.startswith("{"):
                self.dumps.append(json.loads(line))
            elif line.strip():
                self.other_lines.append(line)
        self.audio = audio

    def audio_ops(self, op, file=None):
        return [r for r in self.audio if r.get("op") == op and (file is None or r.get("file") == file)]


def run_game(exe, assets, script, extra_args):
    with tempfile.TemporaryDirectory(prefix="vovava-scenario-") as tmp:
        data_dir = os.path.join(tmp, "data")
        os.mkdir(data_dir)
        audio_log = os.path.join(tmp, "audio.jsonl")
        cmd = [exe, "--headless", "--data-dir", data_dir, "--assets", assets,
               "--audio-log", audio_log, "--seed", "1", "--script", script] + extra_args
        proc = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
        audio = []
        if os.path.exists(audio_log):
            with open(audio_log, encoding="utf-8") as f:
                audio = [json.loads(line) for line in f if line.strip()]
        return Run(proc.returncode, proc.stdout, proc.stderr, audio)


# --- reading dumps -------------------------------------------------------------

def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def find_class(dump, cls):
    return [n for n in walk(dump["root"]) if n.get("class") == cls]


def texts(node):
    return [n["text"] for n in walk(node) if "text" in n]


def first_dump(run, predicate):
    for d in run.dumps:
        if predicate(d):
            return d
    return None


def last_dump(run, predicate):
    found = None
    for d in run.dumps:
        if predicate(d):
            found = d
    return found


def is_company_logo(d):
    return bool(find_class(d, "CompanyLogo"))


def is_game_logo(d):
    return bool(find_class(d, "GameLogo"))


def is_menu(d):
    return bool(find_class(d, "GameMenu"))


def game_logo_built_at(run):
    """The game logo turns the sound on as it is built: the first effects-volume
    0.7 of the run, together with the music volume of world 0 (0.6)."""
    for i, r in enumerate(run.audio):
        if r["op"] == "effects-volume" and abs(r["volume"] - 0.7) < 1e-4:
            # Music volume first, then the effects volume, in the same frame.
            before = run.audio[i - 1] if i > 0 else {}
            expect(before.get("op") == "music-volume" and abs(before["volume"] - 0.6) < 1e-4
                   and abs(before["t"] - r["t"]) < 1e-9,
                   "sound switched on without the music volume of no world yet (0.6): %r" % run.audio[:i + 1])
            return r["t"]
    raise Failure("the sound was never switched on (no effects-volume 0.7 in the audio log)")


def check_ended_cleanly(run):
    expect(run.status == 0, "exit status %d, expected 0" % run.status)
    expect(any("frames" in line for line in run.other_lines),
           "no closing line on standard output: %r" % run.other_lines)


# --- scenarios -------------------------------------------------------------------

def check_first_launch(run):
    check_ended_cleanly(run)
    expect(run.dumps, "the script made no dumps")
    first = run.dumps[0]
    expect(first["resourceFolder"] == "ipad", "1024x768 frame picked %r" % first["resourceFolder"])
    expect(is_company_logo(first), "the first scene is not the company logo")
    players = find_class(first, "VideoPlayer")
    expect(len(players) == 1, "the company logo holds %d video players" % len(players))

    logo_at = game_logo_built_at(run)
    seen = first_dump(run, is_game_logo)
    expect(seen is not None, "the game logo never showed")
    expect(seen["time"] + SLACK >= logo_at, "game logo in a dump at %.3f before it was built at %.3f"
           % (seen["time"], logo_at))
    # The video widget is hidden again before the game logo takes over.
    last_intro = last_dump(run, is_company_logo)
    expect(last_intro["time"] <= logo_at + SLACK, "company logo still running at %.3f" % last_intro["time"])

    logos = find_class(seen, "GameLogo")[0]
    pictures = [n.get("texture") for n in walk(logos)]
    expect("game-logo.png" in pictures, "the game logo shows %r" % pictures)

    # Music: savannah, 0.5 s after the game logo, looping, at 0.45.
    music = run.audio_ops("music")
    expect(len(music) == 1, "music started %d times: %r" % (len(music), music))
    m = music[0]
    expect(m["file"] == "sounds/bg-african.mp3", "music file %r" % m["file"])
    expect(m["loop"] is True, "music does not loop")
    expect(abs(m["volume"] - 0.45) < 1e-4, "music plays at %r, expected 0.45" % m["volume"])
    expect(abs(m["t"] - (logo_at + 0.5)) <= SLACK,
           "music at %.3f, game logo at %.3f: expected 0.5 s between" % (m["t"], logo_at))

    # The game logo stays 1.5 s, then the menu fades in over 1 s.
    still_logo = [d for d in run.dumps if is_game_logo(d)]
    expect(max(d["time"] for d in still_logo) + SLACK >= logo_at + 1.5,
           "game logo gone before 1.5 s")
    menu = first_dump(run, is_menu)
    expect(menu is not None, "the menu never showed")
    expect(menu["time"] + SLACK >= logo_at + 1.5, "menu at %.3f, before 1.5 s after the game logo (%.3f)"
           % (menu["time"], logo_at))
    expect(menu["time"] <= logo_at + 1.5 + 0.5 + 0.2 + SLACK, "menu only at %.3f" % menu["time"])

    final = run.dumps[-1]
    expect(is_menu(final), "the run does not end on the menu")
    expect(not find_class(final, "GameLogo") and not find_class(final, "CompanyLogo"),
           "intro scenes left in the final scene")
    # Nothing turned the music down or over since it started.
    later = [r for r in run.audio if r["t"] > m["t"] and r["op"] in ("music", "music-volume", "pause")]
    expect(not later, "music changed after it started: %r" % later)


def check_background_during_video(run):
    check_ended_cleanly(run)
    expect(len(run.dumps) >= 2, "expected a dump before and after the background")
    before, after = run.dumps[0], run.dumps[1]
    expect(is_company_logo(before), "the video was not running before the background")
    expect(find_class(before, "VideoPlayer")[0]["visible"], "the video player is hidden while it plays")
    expect(is_game_logo(after), "after the foreground the scene is not the game logo")
    expect(after["time"] - before["time"] <= 0.1 + SLACK,
           "the game logo came %.3f s after the foreground, expected at once" % (after["time"] - before["time"]))
    pauses = run.audio_ops("pause")
    expect(pauses, "the music was not paused in the background")
    # The video is not played a second time: the game logo stays until the menu.
    for d in run.dumps[2:]:
        expect(not is_company_logo(d), "the company logo came back at %.3f" % d["time"])
    logo_at = game_logo_built_at(run)
    music = run.audio_ops("music")
    expect(len(music) == 1 and music[0]["file"] == "sounds/bg-african.mp3", "music: %r" % music)
    expect(abs(music[0]["t"] - (logo_at + 0.5)) <= SLACK, "music not 0.5 s after the game logo")
    expect(is_menu(run.dumps[-1]), "the run does not end on the menu")


def check_back_on_intro(run):
    check_ended_cleanly(run)
    expect(run.dumps and is_company_logo(run.dumps[0]), "the first dump is not the company logo")
    expect(len(run.dumps) == 1, "the script went on after the back key: %d dumps" % len(run.dumps))
    expect(not run.audio_ops("music"), "music started although the app ended on the intro")
    expect(not any(r["op"] == "effects-volume" for r in run.audio), "the game logo was built")


def check_back_on_game_logo(run):
    check_ended_cleanly(run)
    expect(len(run.dumps) == 1 and is_game_logo(run.dumps[0]), "the game logo was not showing before the back key")
    expect(not run.audio_ops("music"), "music started after the app ended")


def check_frame_769_picks_ipadhd(run):
    check_back_on_intro(run)
    d = run.dumps[0]
    expect(d["resourceFolder"] == "ipadhd", "a 769-pixel frame picked %r" % d["resourceFolder"])
    expect(d["visibleSize"][1] == 1536, "visible height %r" % d["visibleSize"][1])
    expect(find_class(d, "VideoPlayer"), "no video player on the intro")


CHECKS = {
    "first_launch": check_first_launch,
    "background_during_video": check_background_during_video,
    "back_on_intro": check_back_on_intro,
    "back_on_game_logo": check_back_on_game_logo,
    "frame_769_picks_ipadhd": check_frame_769_picks_ipadhd,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--check", required=True, choices=sorted(CHECKS))
    parser.add_argument("args", nargs="*", help="extra options for the game")
    options = parser.parse_args()

    if not os.path.isdir(os.path.join(options.assets, "ipad")):
        print("no generated assets under %s (build the assets target first)" % options.assets)
        return 1
    run = run_game(options.exe, options.assets, options.script, options.args)
    try:
        CHECKS[options.check](run)
    except Failure as failure:
        print("FAILED %s: %s" % (options.check, failure))
        print("--- exit status %d; standard output besides dumps:" % run.status)
        print("\n".join(run.other_lines[-20:]))
        print("--- standard error (last lines):")
        print("\n".join(run.stderr.splitlines()[-40:]))
        return 1
    print("ok %s: %d dumps, %d audio records" % (options.check, len(run.dumps), len(run.audio)))
    return 0


# --- memory game ------------------------------------------------------------------

MEMORY_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "memory_play.script")
MEMORY_LOGO_TAP = (1380, 668)
OPEN_COVER = "memory/origami/6.png"


def memory_cards(dump):
    """Card position -> (animal picture, cover picture) of the running memory game."""
    cards = {}
    for card in find_class(dump, "MemoryCard"):
        face = cover = None
        for child in card.get("children", []):
            texture = child.get("texture", "")
            if texture.startswith("memory/origami/"):
                cover = texture
            elif texture.startswith("memory/"):
                face = texture
        cards[tuple(round(v) for v in card["position"])] = (face, cover)
    return cards


def memory_steps():
    """The pairs of taps the script makes on the cards, in order."""
    steps, pending, on_cards = [], [], False
    with open(MEMORY_SCRIPT, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "tap":
                point = (int(words[1]), int(words[2]))
                if point == MEMORY_LOGO_TAP and not on_cards:
                    on_cards = True
                    continue
                pending.append(point)
                if len(pending) == 2:
                    steps.append(tuple(pending))
                    pending = []
    return steps


def replay_memory(faces, steps):
    """The game's rules on the dealt cards: per step, the cards face up after it
    (matched or open alone; a wrong pair has folded back by the next dump), the
    turns so far and whether the last pair was found."""
    open_cards, matched, turns, states = [], set(), 0, []
    for step in steps:
        locked = False
        for point in step:
            if locked or len(matched) == 12 or point in open_cards or point in matched:
                continue
            turns += 1
            if not open_cards:
                open_cards.append(point)
            elif faces[point] != faces[open_cards[0]]:
                locked = True  # both fold back within the step's wait
                open_cards = []
            else:
                matched.update(open_cards + [point])
                open_cards = []
        states.append((set(matched) | set(open_cards), turns, len(matched) == 12))
    return states


def check_memory_play(run):
    check_ended_cleanly(run)
    steps = memory_steps()
    expect(len(run.dumps) == 3 + len(steps) + 1, "%d dumps for %d steps" % (len(run.dumps), len(steps)))
    menu, loading, dealt = run.dumps[0], run.dumps[1], run.dumps[2]

    expect(find_class(menu, "GameMenu"), "the script does not start on the real menu")
    logos = [n for n in walk(menu["root"]) if n.get("texture") == "games/memories-logo.png"]
    expect(len(logos) == 1, "the menu shows %d memory logos" % len(logos))
    x, y, w, h = logos[0]["box"]
    expect(x <= MEMORY_LOGO_TAP[0] <= x + w and y <= MEMORY_LOGO_TAP[1] <= y + h,
           "the tap %r misses the memory logo at %r" % (MEMORY_LOGO_TAP, logos[0]["box"]))
    expect(any(n.get("texture") == "ui/loading-book.png" for n in walk(loading["root"])),
           "no book loading picture after the memory logo")
    music = run.audio_ops("music")
    expect(music and music[-1]["file"] == "sounds/bg-polar.mp3", "the memory game's music: %r" % music[-1:])

    expect(find_class(dealt, "GameMemory"), "the memory game is not running after the loading")
    cards = memory_cards(dealt)
    expect(len(cards) == 12, "%d cards dealt" % len(cards))
    faces = {p: face for p, (face, _) in cards.items()}
    per_animal = {}
    for face in faces.values():
        per_animal[face] = per_animal.get(face, 0) + 1
    expect(sorted(per_animal.values()) == [2] * 6, "not six pairs: %r" % per_animal)
    expect(all(cover == "memory/origami/1.png" for _, cover in cards.values()), "cards dealt face up")
    expect(all(p in cards for step in steps for p in step), "the script taps beside the cards")

    states = replay_memory(faces, steps)
    finished = next((k for k, (_, _, done) in enumerate(states) if done), None)
    expect(finished is not None, "the script never finds every pair on this deal")
    turns = states[finished][1]
    stars = 1 if turns > 36 else 2 if turns >= 26 else 3

    # Up to the last pair each dump shows exactly the cards the rules leave face up.
    for k in range(finished + 1):
        d = run.dumps[3 + k]
        shown = memory_cards(d)
        up = {p for p, (_, cover) in shown.items() if cover == OPEN_COVER}
        expect(up == states[k][0], "after step %d the cards face up are %r, the rules say %r"
               % (k + 1, sorted(up), sorted(states[k][0])))
        expect(not find_class(d, "ResultPopup"), "result popup before the game was over (step %d)" % (k + 1))

    # One bell for each card turned face up, until the popup's stars ring.
    popup_dump = next((d for d in run.dumps[3 + finished:] if find_class(d, "ResultPopup")), None)
    expect(popup_dump is not None, "no result popup after the last pair")
    expect(popup_dump["time"] - run.dumps[3 + finished]["time"] >= 1.5 - 1.2 - SLACK, "result popup too early")
    popup = find_class(popup_dump, "ResultPopup")[0]
    shown_stars = sorted(n["texture"] for n in walk(popup) if n.get("texture", "").startswith("ui/s"))
    expect(shown_stars == ["ui/s%d.png" % i for i in range(1, stars + 1)],
           "%d turns earn %d stars; the popup holds %r" % (turns, stars, shown_stars))
    bells = [r for r in run.audio_ops("effect") if r["file"].startswith("sounds/bell-")
             and dealt["time"] <= r["t"] < popup_dump["time"] - 1.0]
    expect(len(bells) == turns, "%d bells for %d turns" % (len(bells), turns))
    expect(run.audio_ops("effect", "sounds/yay.mp3"), "the result popup did not cheer")

    # Once the popup is closed (a later tap lands on it), a fresh game is dealt.
    after = run.dumps[run.dumps.index(popup_dump):]
    closed = next((i for i, d in enumerate(after) if not find_class(d, "ResultPopup")), None)
    if closed is not None:
        # The finished game shows every card face up to the end; a new one deals them folded.
        fresh = next((d for d in after[closed:] if len(memory_cards(d)) == 12
                      and any(cover != OPEN_COVER for _, cover in memory_cards(d).values())), None)
        expect(fresh is not None, "no new game after the result popup closed")
        expect(find_class(fresh, "GameMemory"), "the new game is not a memory game")


CHECKS["memory_play"] = check_memory_play



# --- Halloween world --------------------------------------------------------------

HALLOWEEN_CURTAIN = tuple("halloween/map/halloween-map-%s.png" % piece for piece in ("left", "right", "left2", "right2"))


def textures(node):
    return [n.get("texture") for n in walk(node) if n.get("texture")]


def halloween_curtain(map_node):
    """The forest pieces flying apart over the map (the near frame shares two of their pictures)."""
    return [n for n in map_node.get("children", []) if n.get("texture") in HALLOWEEN_CURTAIN and n["z"] in (999, 1000)]


def halloween_marker(map_node, level):
    for n in walk(map_node):
        if n.get("tag") == level and n.get("z") == 100 and n.get("texture"):
            return n["texture"]
    return None


def check_halloween_play(run):
    check_ended_cleanly(run)
    expect(len(run.dumps) == 8, "%d dumps, expected 8" % len(run.dumps))
    menu, loading, opened, tapped, level, finished, leaving, back = run.dumps
    expect(is_menu(menu), "the run does not start from the menu")
    music = run.audio_ops("music", "sounds/bg-halloween.mp3")
    expect(music, "the Halloween music never started: %r" % run.audio_ops("music"))

    maps = find_class(opened, "GameSceneHalloween")
    expect(len(maps) == 1, "the Halloween map is not running after the menu's logo")
    expect(halloween_curtain(maps[0]), "no forest curtain opening over the map from the menu")
    expect(halloween_marker(maps[0], 1) == "ui/arrow2.png", "level 1 is not the open level on a first visit")
    expect(run.audio_ops("effect", "sounds/click.mp3"), "the tap on the animal did not click")

    levels = find_class(level, "LevelSceneHalloween")
    expect(len(levels) == 1, "level 1 did not open from the map")
    dots = [t for t in textures(levels[0]) if t.startswith("halloween/ui/") and t.endswith("-off.png")]
    expect(len(dots) == 10, "the level shows %d dots" % len(dots))

    # Each number is spoken once, in order, as its dot lights.
    spoken = []
    for k in range(1, 11):
        said = run.audio_ops("effect", "sounds/n%d.mp3" % k)
        expect(len(said) == 1, "number %d spoken %d times" % (k, len(said)))
        spoken.append(said[0]["t"])
    expect(spoken == sorted(spoken), "the numbers were spoken out of order: %r" % spoken)

    done = find_class(finished, "LevelSceneHalloween")
    expect(done, "the level left before the next button")
    shown = textures(done[0])
    for picture in ("ui/name-bg.png", "ui/next-button.png", "halloween/animals/1-bg.png"):
        expect(picture in shown, "the finished level does not show %s" % picture)
    expect(any(n.get("class") == "WritingVovava" for n in walk(done[0])), "no writing mascot on the finished level")
    cheers = run.audio_ops("effect", "sounds/yay.mp3") + run.audio_ops("effect", "sounds/wow.mp3")
    expect(len(cheers) == 1, "the level was finished %d times" % len(cheers))
    expect(cheers[0]["t"] >= spoken[-1], "the cheer came before the tenth dot")
    name = run.audio_ops("effect", "sounds/37.mp3")
    expect(name, "the animal's name was never spoken")
    before = [r for r in run.audio if r["op"] == "effects-volume" and r["t"] <= name[0]["t"]]
    expect(before and abs(before[-1]["volume"] - 0.9) < 1e-4, "the name was not spoken at 0.9")

    back_maps = find_class(back, "GameSceneHalloween")
    expect(len(back_maps) == 1, "the next button did not lead back to the Halloween map")
    expect(not halloween_curtain(back_maps[0]), "the curtain opened again on return")
    expect(halloween_marker(back_maps[0], 1) == "ui/star-on2.png", "level 1 is not marked solved on return")
    expect(halloween_marker(back_maps[0], 2) == "ui/arrow2.png", "level 2 did not open")


CHECKS["halloween_play"] = check_halloween_play


def check_halloween_play_german(run):
    """The same level played with --language de: the plate is written in
    German and every spoken file comes from the German folder, while the
    game still asks for the names its design fixes."""
    check_halloween_play(run)
    finished = run.dumps[5]
    done = find_class(finished, "LevelSceneHalloween")[0]
    written = texts(done)
    expect("KATZE" in written, "the plate does not read KATZE: %r" % written)
    expect("CAT" not in written, "the English name is still on the plate")
    folder = "ipad/de/sounds/"
    for k in range(1, 11):
        said = run.audio_ops("effect", "sounds/n%d.mp3" % k)[0]
        expect(said.get("path") == folder + "n%d.mp3" % k, "number %d was spoken from %r" % (k, said.get("path")))
    name = run.audio_ops("effect", "sounds/37.mp3")[0]
    expect(name.get("path") == folder + "37.mp3", "the name was spoken from %r" % name.get("path"))
    click = run.audio_ops("effect", "sounds/click.mp3")[0]
    expect(click.get("path") == "ipad/sounds/click.mp3", "the click came from %r" % click.get("path"))


CHECKS["halloween_play_german"] = check_halloween_play_german


if __name__ == "__main__":
    sys.exit(main())
