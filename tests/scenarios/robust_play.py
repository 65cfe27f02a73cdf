#!/usr/bin/env python3
"""The ways a child could wedge or double a scene, end to end: the real game,
headless, driven through `--script -` on polar_play.py's pipe.

Scenarios:
  gate            the menu's more-games bubble opens the parental gate; the
                  right key lays the more-games page over the menu (the page
                  from a more-games server on this machine, asked once at
                  start); its close button takes it away and the menu answers.
  gate_no_server  the same with no server: the page says kindly that the
                  games cannot be shown now, and its close button works.
  book_reveal     a photo unlocked since the book was last opened: two quick
                  taps on the map's book button open one book, the photo is
                  revealed with its sparkle once, and a second visit reveals
                  nothing.
  loading_close   a tap on a level's animal brings its loading screen; the
                  close button and the back key behind it do nothing: the
                  child lands in that level and stays there.
"""

import argparse
import http.server
import os
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polar_play import (Failure, Game, animal_picture, centre, expect, nodes, one, open_polar_map,  # noqa: E402
                        settle_map, to_menu, write_plist)


def by_texture(d, texture, root=None):
    return [n for n in nodes(d, None, root) if n.get("texture") == texture]


def texts(d, root=None):
    return [n["text"] for n in nodes(d, None, root) if "text" in n]


def effects(game, file):
    return [r for r in game.audio() if r.get("op") == "effect" and r.get("file") == file]


# --- the gate and the page -----------------------------------------------------

class UpdateServer:
    """The maker's update server on the loopback: "true" to the new-games check."""

    def __init__(self):
        paths = self.paths = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                paths.append(self.path)
                body = b"true" if self.path.startswith("/new/") else b"<html>games</html>"
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()


def through_the_gate(game):
    """From the menu: the bubble, the gate, the right key; returns the dump with the page."""
    to_menu(game)
    d = game.dump()
    bubble = by_texture(d, "moregames/bubble.png")
    expect(bubble, "no more-games bubble on the menu")
    game.tap(centre(bubble[0]["box"]))
    d = game.until(lambda x: one(x, "ParentalControl") is not None, "the gate after the bubble", 3)
    game.wait(0.5)  # it springs open
    d = game.dump()
    gate = one(d, "ParentalControl")
    sums = [t for t in texts(d, gate) if t.endswith("=") and "+" in t]
    expect(len(sums) == 1, "no sum on the gate: %r" % texts(d, gate))
    a, b = sums[0][:-1].split("+")
    answer = int(a) + int(b)
    keys = [n for n in nodes(d, "MenuItemSprite", gate) if n["tag"] == answer]
    expect(len(keys) == 1, "no key %d on the gate" % answer)
    game.tap(centre(keys[0]["box"]))
    d = game.until(lambda x: one(x, "MoreGamesScene") is not None and one(x, "ParentalControl") is None,
                   "the page after the right key", 3)
    expect(one(d, "GameMenu") is not None, "the page is not laid over the menu")
    return d


def close_page(game, d):
    page = one(d, "MoreGamesScene")
    close = by_texture(d, "ui/close.png", page)
    expect(close, "no close button on the page")
    game.tap(centre(close[0]["box"]))
    game.wait(0.5)
    d = game.dump()
    expect(one(d, "MoreGamesScene") is None, "the page is still there after its close button")
    # The menu hears the child again: a logo opens its world.
    logo = [n for n in nodes(d, "Button", one(d, "GameMenu")) if str(n.get("texture", "")).startswith("games/")]
    expect(logo, "no world logo on the menu")
    game.tap(centre(logo[0]["box"]))
    game.until(lambda x: any(n.get("z") == 100001 for n in nodes(x, None, one(x, "GameMenu"))),
               "the loading screen after a logo tap", 2)


def scenario_gate(game, server):
    d = through_the_gate(game)
    expect(any(p.startswith("/new/?id=com.dovuzorgames.vovava.animals&platform=ios") for p in server.paths),
           "the new-games check never reached the server: %r" % server.paths)
    page = one(d, "MoreGamesScene")
    expect(one(d, "WebView") is not None, "no web view on the page")
    expect("The games cannot be shown right now." not in texts(d, page), "the friendly note shows with a page")
    close_page(game, d)


def scenario_gate_no_server(game, _server):
    d = through_the_gate(game)
    page = one(d, "MoreGamesScene")
    expect("The games cannot be shown right now." in texts(d, page),
           "no friendly note on a page without a server: %r" % texts(d, page))
    if game.keep_pictures:  # to look at; the GL driver's own allocations would upset a leak check
        game.send("shot %s" % os.path.join(os.path.dirname(game.audio_log), "no-server.png"))
    close_page(game, d)


# --- the book ---------------------------------------------------------------------

def prepare_new_photo(data_dir):
    """Polar level 1 solved and its photo unlocked since the book was last opened."""
    progress = {str(i): 4 if i == 1 else 2 if i in (2, 21, 37) else 1 for i in range(1, 45)}
    for world in ("polar", "african", "halloween"):
        progress["polar_map_offset_" + world] = 0.0
    write_plist(os.path.join(data_dir, "gamePolar.xml"), progress)
    write_plist(os.path.join(data_dir, "gamePolarInit.xml"), {k: v for k, v in progress.items() if k.isdigit()})
    book = {str(i): i == 1 for i in range(1, 45)}
    book["new"] = True
    write_plist(os.path.join(data_dir, "book.xml"), book)
    write_plist(os.path.join(data_dir, "bookInit.xml"), {k: False for k in book})


def books_prepared(game):
    """The book preloads every polar name behind its loading screen, once per book."""
    return len([r for r in game.audio() if r.get("op") == "preload" and r.get("file") == "sounds/1.mp3"])


def book_button(d):
    for item in nodes(d, "MenuItemSprite"):
        if any(str(n.get("texture", "")).startswith("ui/book/") for n in nodes(d, None, item)):
            return item
    raise Failure("no book button on the map")


def scenario_book_reveal(game, _server):
    to_menu(game)
    open_polar_map(game)
    button = book_button(settle_map(game))
    game.tap(centre(button["box"]))
    game.wait(0.3)
    game.tap(centre(button["box"]))  # a second tap once the first press has ended
    d = game.until(lambda x: one(x, "BookScene") is not None and one(x, "GameScenePolar") is None,
                   "the book after the book button", 6)
    game.wait(4.0)
    d = game.dump()
    expect(one(d, "BookScene") is not None, "the book did not stay")
    sparkles = effects(game, "sounds/sparcles.mp3")
    expect(len(sparkles) == 1, "the new photo's sparkle played %d times" % len(sparkles))
    books = books_prepared(game)
    expect(books == 1, "%d books were prepared for two taps on the button" % books)
    shown = game.plist("bookInit.xml")
    expect(shown.get("1") is True, "the book's snapshot does not show photo 1: %r" % shown.get("1"))
    expect(game.plist("book.xml").get("new") is False, "the new-photo flag is still set")

    # Back on the map, and into the book again: nothing left to reveal.
    close = by_texture(d, "ui/close.png", one(d, "BookScene"))
    expect(close, "no close button in the book")
    game.tap(centre(close[0]["box"]))
    d = game.until(lambda x: one(x, "GameScenePolar") is not None and one(x, "BookScene") is None,
                   "the map after the book", 6)
    d = settle_map(game)
    game.tap(centre(book_button(d)["box"]))
    game.until(lambda x: one(x, "BookScene") is not None and one(x, "GameScenePolar") is None,
               "the book again", 6)
    game.wait(4.0)
    game.dump()
    sparkles = effects(game, "sounds/sparcles.mp3")
    expect(len(sparkles) == 1, "a second visit sparkled again (%d in all)" % len(sparkles))


# --- the close button behind a loading screen -------------------------------------

def scenario_loading_close(game, _server):
    to_menu(game)
    open_polar_map(game)
    d = settle_map(game)
    # Where the close button is: behind the loading screen the map's content is gone.
    close = by_texture(d, "ui/close.png", one(d, "GameScenePolar"))
    expect(close, "no close button on the map")
    game.tap(centre(animal_picture(d, 1)["box"]))
    game.wait(0.4)
    d = game.dump()
    polar = one(d, "GameScenePolar")
    expect(any(n.get("z") == 100001 for n in polar["children"]), "no loading screen after the tap")
    game.tap(centre(close[0]["box"]))
    game.send("key back")
    game.until(lambda x: one(x, "LevelScenePolar") is not None and one(x, "GameScenePolar") is None,
               "level 1 after its loading screen", 6)
    for _ in range(6):
        game.wait(0.5)
        d = game.dump()
        expect(one(d, "LevelScenePolar") is not None and one(d, "GameMenu") is None,
               "taken away from the level at game time %.2f" % d["time"])


SCENARIOS = {
    "gate": (scenario_gate, None, True),
    "gate_no_server": (scenario_gate_no_server, None, False),
    "book_reveal": (scenario_book_reveal, prepare_new_photo, False),
    "loading_close": (scenario_loading_close, None, False),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--keep", help="a folder to keep the run in (script, audio log, files, pictures)")
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="vovava-robust-")
    data = os.path.join(work, "data")
    os.mkdir(data)
    play, prepare, with_server = SCENARIOS[options.scenario]
    if prepare:
        prepare(data)
    server = UpdateServer() if with_server else None
    game = Game(options.exe, options.assets, data, work, ["--more-games-host", server.url] if server else [])
    game.keep_pictures = bool(options.keep)
    status = 0
    try:
        play(game, server)
        rc = game.quit()
        expect(rc == 0, "the game exited with %r" % rc)
        print("ok %s: %d commands, game time %.1f s" % (options.scenario, len(game.sent), game.time))
    except Failure as failure:
        status = 1
        game.kill()
        print("FAILED %s: %s" % (options.scenario, failure))
        with open(game.stderr_path, encoding="utf-8", errors="replace") as f:
            print("--- standard error (last lines):\n" + "\n".join(f.read().splitlines()[-30:]))
    finally:
        game.kill()
        if server:
            server.stop()
        with open(os.path.join(work, "replay.script"), "w") as f:
            f.write("# %s, as played\n" % options.scenario)
            f.write("\n".join(game.sent) + "\n")
        keep = options.keep or (os.path.join(tempfile.gettempdir(), "vovava-robust-failed-" + options.scenario)
                                if status else None)
        if keep:
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(work, keep)
            print("run kept in %s (replay.script replays it)" % keep)
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
