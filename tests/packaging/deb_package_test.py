#!/usr/bin/env python3
"""Builds the Debian package with CPack and checks it without installing it: the files it
holds and where, its control fields and the dependencies dpkg-shlibdeps found, lintian's
verdict, the architecture it names against its binary's, and the game unpacked from it
drawing a screen from its own data.

usage: deb_package_test.py CPACK BUILD_DIR OUTPUT_DIR VERSION"""

import glob
import os
import re
import shutil
import struct
import sys
import tempfile

from packaging_support import (DESKTOP_ID, GAME_ENV, ICON_SIZES, METAINFO, fail, game_command, render,
                               require_tools, run, texts)

# Libraries the game links, as Debian names their runtime packages.
LINKED = ("libc6", "libstdc++6", "libsdl2-2.0-0", "libcairo2", "libharfbuzz0b", "libfreetype6", "libfontconfig1",
          "libunibreak1", "libopenal1")
# Text is shaped without Pango, so neither it nor GLib is asked for (GLib still comes in with
# Debian's HarfBuzz, which is built with it, but not by the game's own asking).
UNLINKED = ("libpango-1.0-0", "libpangocairo-1.0-0", "libpangoft2-1.0-0", "libglib2.0-0")
# The fonts the game sets its text in, which no library dependency brings.
FONTS = ("fonts-comfortaa", "fonts-dejavu-core")
# Debian's names for the CPUs of an ELF header's e_machine.
ELF_MACHINES = {62: "amd64", 183: "arm64"}


def expected_files(build_dir):
    usr = "./usr/share"
    files = {"./usr/games/velloran", f"{usr}/velloran/data/creatures.json",
             f"{usr}/velloran/assets/icons/velloran-128.png", f"{usr}/icons/hicolor/scalable/apps/velloran.svg",
             f"{usr}/applications/{DESKTOP_ID}", f"{usr}/metainfo/{METAINFO}", f"{usr}/man/man6/velloran.6.gz",
             f"{usr}/doc/velloran/copyright", f"{usr}/doc/velloran/changelog.gz"}
    files |= {f"{usr}/icons/hicolor/{s}x{s}/apps/velloran.png" for s in ICON_SIZES}
    files |= {f"{usr}/velloran/assets/audio/{name}" for name in os.listdir(os.path.join(build_dir, "assets", "audio"))}
    return files


def check_contents(deb, build_dir):
    listing = {}
    for line in run(["dpkg-deb", "-c", deb]).stdout.splitlines():
        fields = line.split(None, 5)
        listing[fields[5]] = (fields[0], fields[1])
    missing = sorted(expected_files(build_dir) - set(listing))
    if missing:
        fail(f"the package lacks {missing}")
    strays = sorted(p for p in listing if not p.startswith("./usr/") or p.startswith(("./usr/bin", "./usr/local")))
    if strays:
        fail(f"the package puts files outside Debian's places: {strays}")
    mode, owner = listing["./usr/games/velloran"]
    if mode != "-rwxr-xr-x" or owner != "root/root":
        fail(f"the game binary is {mode} {owner}")


def check_control(deb, version):
    fields = dict(re.findall(r"^(\w[\w-]*): (.*)$", run(["dpkg-deb", "-f", deb]).stdout, re.M))
    for name, value in (("Package", "velloran"), ("Version", version), ("Section", "games")):
        if fields.get(name) != value:
            fail(f"{name} is {fields.get(name)!r}, not {value!r}")
    depends = {d.split()[0]: d for d in (part.strip() for part in fields.get("Depends", "").split(","))}
    for package in LINKED:
        # A version bound shows the entry came from the libraries' symbols files.
        if "(>=" not in depends.get(package, ""):
            fail(f"Depends has no versioned {package}: {fields.get('Depends')}")
    linked_anyway = [package for package in UNLINKED if package in depends]
    if linked_anyway:
        fail(f"Depends still lists {linked_anyway}: {fields.get('Depends')}")
    for package in FONTS:
        if package not in depends:
            fail(f"Depends lacks {package}: {fields.get('Depends')}")
    sanitizer = [d for d in depends if d.startswith(("libasan", "libubsan"))]
    if sanitizer:
        fail(f"the package was built with sanitizers: it depends on {sanitizer}")


def check_architecture(deb, binary):
    """The package is named for the CPU its game binary is built for (a cross build's too)."""
    with open(binary, "rb") as f:
        header = f.read(20)
    machine = struct.unpack("<H", header[18:20])[0]
    expected = ELF_MACHINES.get(machine, f"ELF machine {machine}")
    architecture = run(["dpkg-deb", "-f", deb, "Architecture"]).stdout.strip()
    if architecture != expected or not deb.endswith(f"_{expected}.deb"):
        fail(f"{os.path.basename(deb)} is for {architecture}, its game binary for {expected}")


def check_lintian(deb):
    # Run as root, lintian also grumbles about that on stderr; only its findings count.
    result = run(["lintian", "--pedantic", deb])
    findings = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
    for line in findings:
        print(line)
    faults = [line for line in findings if line.startswith(("E: ", "W: "))]
    if faults:
        fail("lintian reports errors or warnings:\n" + "\n".join(faults))


def main():
    cpack, build_dir, out_dir, version = sys.argv[1:5]
    require_tools("dpkg-deb", "dpkg-shlibdeps", "lintian")
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="velloran-deb-")
    try:
        run([cpack, "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-G", "DEB", "-B", work])
        debs = glob.glob(os.path.join(work, "*.deb"))
        if len(debs) != 1 or not os.path.basename(debs[0]).startswith(f"velloran_{version}_"):
            fail(f"cpack made {debs}")
        deb = debs[0]
        check_contents(deb, build_dir)
        check_control(deb, version)
        check_lintian(deb)

        # Unpacked, never installed: the game finds its data beside /usr/games as it will on
        # a player's machine.
        root = os.path.join(work, "root")
        run(["dpkg-deb", "-x", deb, root])
        binary = os.path.join(root, "usr", "games", "velloran")
        check_architecture(deb, binary)
        if run(game_command(binary, "--version"), env=GAME_ENV).stdout != f"velloran {version}\n":
            fail("the packaged game does not print its version")
        ui_map = render(binary, "onboard", os.path.join(out_dir, "packaged_welcome.png"), (540, 960),
                        os.path.join(work, "fresh-player"), os.path.join(work, "map.json"))
        if "Meet them" not in texts(ui_map):
            fail("the packaged game did not draw the welcome screen")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("deb package test passed")


if __name__ == "__main__":
    main()
