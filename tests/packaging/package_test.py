#!/usr/bin/env python3
"""The Debian package as a family gets it: built with cpack, installed by dpkg into a
scratch root, its menu entry, AppStream file and manual checked by their own tools, the
installed game started from the menu entry's command reaching the menu with no option
but its data folder, and the package removed again with the child's progress kept.
"""

import argparse
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

APP_ID = "com.dovuzorgames.vovava.animals"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
MAINTAINER_SCRIPTS = ("preinst", "postinst", "prerm", "postrm", "config")


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def run(cmd, **kwargs):
    return subprocess.run(cmd, capture_output=True, text=True, **kwargs)


def need_tools():
    missing = [t for t in ("dpkg", "dpkg-deb", "dpkg-query", "desktop-file-validate", "appstreamcli", "groff")
               if shutil.which(t) is None]
    expect(not missing, "missing %s: run scripts/install-deps.sh" % " ".join(missing))


def build_package(cpack, build_dir, out_dir):
    proc = run([cpack, "-G", "DEB", "-B", out_dir, "-D", "CPACK_OUTPUT_FILE_PREFIX=" + out_dir], cwd=build_dir,
               timeout=600)
    expect(proc.returncode == 0, "cpack failed:\n%s%s" % (proc.stdout, proc.stderr))
    debs = [f for f in os.listdir(out_dir) if f.endswith(".deb")]
    expect(len(debs) == 1, "cpack made %r" % debs)
    return os.path.join(out_dir, debs[0])


def field(deb, name):
    return run(["dpkg-deb", "--field", deb, name]).stdout.strip()


def check_package(deb):
    expect(field(deb, "Package") == "vovava-animals", "package name %r" % field(deb, "Package"))
    expect(field(deb, "Section") == "games", "section %r" % field(deb, "Section"))
    depends = [d.strip().split(" ")[0] for d in field(deb, "Depends").split(",") if d.strip()]
    expect("libsdl2-2.0-0" in depends and "libsdl2-mixer-2.0-0" in depends, "depends on %r" % depends)
    for package in depends:
        status = run(["dpkg-query", "-W", "-f=${Status}", package]).stdout
        expect("install ok installed" in status, "depends on %s, which no machine like this one has" % package)

    # No maintainer scripts: nothing runs at install or removal, so nothing can touch a
    # child's progress.
    with tempfile.TemporaryDirectory() as control_dir:
        proc = run(["dpkg-deb", "--control", deb, control_dir])
        expect(proc.returncode == 0, proc.stderr)
        scripts = [s for s in os.listdir(control_dir) if s in MAINTAINER_SCRIPTS]
        expect(not scripts, "the package runs %r" % scripts)

    listing = run(["dpkg-deb", "--contents", deb]).stdout.splitlines()
    files = {line.split()[-1].lstrip(".") for line in listing}
    expect(all(f.startswith("/usr/") or f == "/" for f in files), "files outside /usr: %r"
           % sorted(f for f in files if not f.startswith("/usr/"))[:5])
    wanted = ["/usr/bin/vovava-animals", "/usr/share/applications/%s.desktop" % APP_ID,
              "/usr/share/metainfo/%s.metainfo.xml" % APP_ID, "/usr/share/man/man6/vovava-animals.6.gz",
              "/usr/share/vovava-animals/ipadhd/ui/name-bg.png", "/usr/share/vovava-animals/ipad/sounds/37.mp3",
              "/usr/share/vovava-animals/ipadhd/de/sounds/37.mp3", "/usr/share/doc/vovava-animals/CREDITS"]
    wanted += ["/usr/share/icons/hicolor/%dx%d/apps/vovava-animals.png" % (s, s) for s in ICON_SIZES]
    for f in wanted:
        expect(f in files, "the package has no %s" % f)


def dpkg(root, *args):
    admin = os.path.join(root, "var/lib/dpkg")
    return run(["dpkg", "--force-not-root", "--force-depends", "--root=" + root, "--admindir=" + admin,
                "--log=/dev/null"] + list(args))


def install(root, deb):
    for d in ("var/lib/dpkg/updates", "var/lib/dpkg/info"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
    proc = dpkg(root, "-i", deb)
    expect(proc.returncode == 0, "dpkg -i failed:\n%s%s" % (proc.stdout, proc.stderr))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    for line in open(path, encoding="utf-8"):
        if "=" in line and not line.startswith("#"):
            key, value = line.rstrip("\n").split("=", 1)
            entry[key] = value
    return entry


def help_options(program):
    text = run([program, "--help"]).stdout
    return re.findall(r"^  (--[a-z-]+)", text, re.M)


def check_installed_files(root):
    share = os.path.join(root, "usr/share")
    desktop = os.path.join(share, "applications", APP_ID + ".desktop")
    metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
    proc = run(["desktop-file-validate", desktop])
    expect(proc.returncode == 0 and not proc.stdout.strip(), "desktop-file-validate:\n%s%s" % (proc.stdout, proc.stderr))
    proc = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
    expect(proc.returncode == 0, "appstreamcli validate:\n%s%s" % (proc.stdout, proc.stderr))
    with open(metainfo, encoding="utf-8") as f:
        meta = f.read()
    expect("<launchable type=\"desktop-id\">%s.desktop</launchable>" % APP_ID in meta, "the metainfo launches no entry")
    expect("<content_rating type=\"oars-1.1\"" in meta, "no content rating")
    expect(meta.count("<screenshot") >= 3, "fewer than three screenshots")

    entry = desktop_entry(desktop)
    icon = entry.get("Icon", "")
    for size in ICON_SIZES:
        picture = os.path.join(share, "icons/hicolor/%dx%d/apps/%s.png" % (size, size, icon))
        expect(os.path.exists(picture), "no %dx%d icon called %r" % (size, size, icon))
        expect(png_size(picture) == (size, size), "the %dx%d icon is %r" % (size, size, png_size(picture)))

    page = os.path.join(share, "man/man6/vovava-animals.6.gz")
    with gzip.open(page, "rt", encoding="utf-8") as f:
        manual = f.read()
    proc = run(["groff", "-man", "-ww", "-z", "-Tutf8"], input=manual, env=dict(os.environ, LC_ALL="C.UTF-8"))
    expect(proc.returncode == 0 and not proc.stderr.strip(), "groff warns about the manual:\n%s" % proc.stderr)
    program = os.path.join(root, "usr/bin/vovava-animals")
    options = help_options(program)
    expect("--language" in options and "--version" in options, "--help lists %r" % options)
    for option in options:
        expect(option.replace("-", "\\-") in manual, "the manual does not explain %s" % option)
    return entry


def start_from_the_menu(root, entry, data_dir, work):
    """The entry's command, as the menu runs it, plus what a test needs to drive it."""
    command = entry.get("Exec", "").split()
    expect(command == ["vovava-animals"], "the menu runs %r" % command)
    program = os.path.join(root, "usr/bin", command[0])
    version = run([program, "--version"]).stdout.strip()
    expect(re.fullmatch(r"vovava-animals \d+\.\d+\.\d+", version), "--version says %r" % version)

    script = os.path.join(work, "menu.txt")
    with open(script, "w") as f:
        f.write("wait 10\ndump -\nquit\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    env["HOME"] = os.path.join(root, "home/child")
    proc = run([program, "--headless", "--data-dir", data_dir, "--script", script], env=env, timeout=300)
    expect(proc.returncode == 0, "the installed game ended with %d:\n%s" % (proc.returncode, proc.stderr[-2000:]))
    dumps = [json.loads(line) for line in proc.stdout.splitlines() if line.startswith("{")]
    expect(len(dumps) == 1, "%d dumps" % len(dumps))
    classes = set()
    stack = [dumps[0]["root"]]
    while stack:
        node = stack.pop()
        classes.add(node.get("class"))
        stack.extend(node.get("children", []))
    expect("GameMenu" in classes, "the installed game is not on the menu after 10 s: %r" % sorted(classes))
    resources = re.findall(r"resources in (.*)", proc.stderr)
    expect(resources == [os.path.join(root, "usr/share/vovava-animals")],
           "the installed game took its resources from %r" % resources)
    expect(proc.stdout.rstrip().endswith("missing=0"), "resources missing: %r" % proc.stdout.splitlines()[-1])
    return version


def check_removal_keeps_progress(root, data_dir):
    saved = {}
    for name in os.listdir(data_dir):
        with open(os.path.join(data_dir, name), "rb") as f:
            saved[name] = f.read()
    expect("gamePolar.xml" in saved, "the menu wrote no progress: %r" % sorted(saved))
    proc = dpkg(root, "--purge", "vovava-animals")
    expect(proc.returncode == 0, "dpkg --purge failed:\n%s%s" % (proc.stdout, proc.stderr))
    expect(not os.path.exists(os.path.join(root, "usr/bin/vovava-animals")), "the program stayed after removal")
    expect(not os.path.exists(os.path.join(root, "usr/share/vovava-animals")), "the resources stayed after removal")
    for name, content in saved.items():
        path = os.path.join(data_dir, name)
        expect(os.path.exists(path), "removing the package took %s" % name)
        with open(path, "rb") as f:
            expect(f.read() == content, "removing the package changed %s" % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    options = parser.parse_args()
    try:
        need_tools()
        with tempfile.TemporaryDirectory(prefix="vovava-package-") as work:
            deb = build_package(options.cpack, options.build_dir, os.path.join(work, "out"))
            check_package(deb)
            expect(field(deb, "Version") == options.version, "version %r" % field(deb, "Version"))
            root = os.path.join(work, "root")
            install(root, deb)
            entry = check_installed_files(root)
            data_dir = os.path.join(root, "home/child/.local/share/vovava-animals")
            version = start_from_the_menu(root, entry, data_dir, work)
            expect(version == "vovava-animals " + options.version, "--version says %r" % version)
            check_removal_keeps_progress(root, data_dir)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("ok: built, installed, validated, started on the menu and removed with the progress kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
