#!/usr/bin/env python3
"""Puts the browser page together: the game, the page's own files and the
resources as packages, one for what the menu needs and one per world, for each
picture set (ipad, ipadhd).

A package is NAME.bin (the files one after another) and NAME.json (name,
offset and size of each). The loader fetches the first package, and the
package of the language the animals' names are spoken in, before the game
starts, and the worlds' packages afterwards. Each language's own files (its
spoken names, its more-games pictures) are a package of their own, named by
their folder, so that a run downloads only its own language's.
"""
import argparse
import json
import os
import shutil
import sys

WORLDS = ["polar", "african", "halloween"]
FIRST = "common"
SETS = ["ipad", "ipadhd"]


def language_folders(names):
    """The top folders that hold a language's own files: every file in one
    stands in for the file of the same name outside it (the game looks in the
    language's folder first, then in the set's own)."""
    tops = {}
    for n in names:
        if "/" in n:
            top, rest = n.split("/", 1)
            tops.setdefault(top, []).append(rest)
    present = set(names)
    return sorted(t for t, rests in tops.items()
                  if t not in WORLDS and all(r in present for r in rests))


def part_of(name, languages):
    """Which package a resource belongs to; a world's loading picture is
    shown while that world arrives, so it comes with the menu."""
    top = name.split("/", 1)[0]
    if top in WORLDS and name != top + "/ui/loading.png":
        return top
    if top in languages and "/" in name:
        return top
    return FIRST


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def pack(set_root, out_dir):
    every = []
    for folder, _, names in os.walk(set_root):
        for n in names:
            every.append(os.path.relpath(os.path.join(folder, n), set_root).replace(os.sep, "/"))
    languages = language_folders(every)
    files = {}
    for rel in every:
        files.setdefault(part_of(rel, languages), []).append(rel)
    os.makedirs(out_dir, exist_ok=True)
    sizes = {}
    for part, names in files.items():
        names.sort()
        index, blob, offset = [], bytearray(), 0
        for rel in names:
            with open(os.path.join(set_root, rel), "rb") as f:
                data = f.read()
            index.append({"name": rel, "offset": offset, "size": len(data)})
            blob += data
            offset += len(data)
        write_if_changed(os.path.join(out_dir, part + ".bin"), bytes(blob))
        write_if_changed(os.path.join(out_dir, part + ".json"),
                         json.dumps({"files": index}, indent=0).encode())
        sizes[part] = len(blob)
    return sizes, languages


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True, help="folder holding vovava-animals.js and .wasm")
    ap.add_argument("--page", required=True, help="the page's own files (web/page)")
    ap.add_argument("--assets", required=True, help="resource root holding ipad/ and ipadhd/")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    os.makedirs(a.out, exist_ok=True)
    for n in ["vovava-animals.js", "vovava-animals.wasm"]:
        shutil.copy2(os.path.join(a.game, n), os.path.join(a.out, n))
    for n in os.listdir(a.page):
        shutil.copy2(os.path.join(a.page, n), os.path.join(a.out, n))

    manifest = {"first": FIRST, "sets": {}}
    for s in SETS:
        root = os.path.join(a.assets, s)
        if not os.path.isdir(root):
            print("bundle: no %s set in %s" % (s, a.assets), file=sys.stderr)
            return 1
        sizes, languages = pack(root, os.path.join(a.out, "packages", s))
        manifest["sets"][s] = {"parts": [w for w in WORLDS if w in sizes], "languages": languages, "bytes": sizes}
    write_if_changed(os.path.join(a.out, "packages", "manifest.json"),
                     json.dumps(manifest, indent=1).encode())
    shutil.copy2(os.path.join(a.assets, "ipad", "game-logo.png"), os.path.join(a.out, "icon.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
