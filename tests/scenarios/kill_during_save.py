#!/usr/bin/env python3
"""The game killed while it saves, again and again, on one data folder.

Each round starts the real game (headless) on a script that saves as fast as
it can: the menu's build writes the progress files, each world map writes
its snapshot and the book's, and the back key brings the menu (and its
writes) back. The game is killed (SIGKILL) at a random moment of the round.
After every kill each stored file must still be whole: a property list that
reads in full, with every entry it had (none half-written, none set aside
as damaged). A last, quiet run must clear what the cut saves left behind
(and the unfinished saves planted before it, so that this holds whether or
not a kill happened to land in the middle of a save).
"""

import argparse
import os
import plistlib
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A file and the entry counts it may have once written: levels and offsets,
# the snapshot (levels, or a whole copy of the progress once a map was built),
# the book (photos and the new flag).
WHOLE = {"gamePolar.xml": {47}, "gamePolarInit.xml": {44, 47}, "book.xml": {45}, "bookInit.xml": {45}}

# Design points of the menu's first logo (the savannah, in view at the start).
LOGO = (560, 700)


def round_script(cycles):
    lines = ["wait 7"]  # the intro, then the menu (its build saves)
    for _ in range(cycles):
        lines += ["tap %d %d" % LOGO, "wait 3.5", "key back", "wait 2.5"]
    return "\n".join(lines + ["quit"]) + "\n"


def check_files(data, round_no):
    for name in os.listdir(data):
        if ".damaged-" in name:
            return "round %d: %s was set aside as damaged" % (round_no, name)
    for name, counts in WHOLE.items():
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue  # not saved yet
        try:
            with open(path, "rb") as f:
                entries = plistlib.load(f)
        except Exception as e:  # noqa: BLE001 - any failure to read is a torn file
            return "round %d: %s does not read: %s" % (round_no, name, e)
        if len(entries) not in counts:
            return "round %d: %s has %d entries" % (round_no, name, len(entries))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    work = tempfile.mkdtemp(prefix="vovava-kills-")
    data = os.path.join(work, "data")
    os.mkdir(data)
    script = os.path.join(work, "saves.script")
    with open(script, "w") as f:
        f.write(round_script(10))
    cmd = [options.exe, "--headless", "--data-dir", data, "--assets", options.assets, "--script", script]

    # How long a round takes here, so that the kills fall all over it.
    started = time.monotonic()
    subprocess.run(cmd + ["--seed", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)
    length = time.monotonic() - started
    problem = check_files(data, 0)
    left_over = 0
    for round_no in range(1, options.kills + 1):
        if problem:
            break
        game = subprocess.Popen(cmd + ["--seed", str(round_no)], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, length))
        if game.poll() is None:
            game.send_signal(signal.SIGKILL)
        game.wait()
        problem = check_files(data, round_no)
        left_over = max(left_over, len([n for n in os.listdir(data) if ".tmp-" in n]))

    if not problem:
        # A quiet run uses every file once: no unfinished save may be left,
        # neither the kills' nor these, as a kill in the middle of a save leaves them.
        for name in WHOLE:
            with open(os.path.join(data, name + ".tmp-Zq81Xw"), "w") as f:
                f.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1</key><inte")
        subprocess.run(cmd + ["--seed", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                       check=True)
        problem = check_files(data, options.kills + 1)
        stale = [n for n in os.listdir(data) if ".tmp-" in n]
        if not problem and stale:
            problem = "unfinished saves left after a clean start: %s" % ", ".join(sorted(stale))
    shutil.rmtree(work, ignore_errors=True)
    if problem:
        print("FAILED kill_during_save: %s" % problem)
        return 1
    print("ok kill_during_save: %d kills over rounds of %.2f s; at most %d unfinished save(s) left by a kill, "
          "all cleared" % (options.kills, length, left_over))
    return 0


if __name__ == "__main__":
    sys.exit(main())
