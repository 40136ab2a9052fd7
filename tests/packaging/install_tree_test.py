#!/usr/bin/env python3
"""Installs the game under a temporary prefix, as `cmake --install` does for a player, and
checks it from there: every file where the freedesktop.org standards put it, the menu
entry and metadata valid, the manual page listing every option, and the installed binary
running headless on a fresh data directory and drawing the screens the metadata shows.

usage: install_tree_test.py BUILD_DIR SOURCE_DIR OUTPUT_DIR VERSION"""

import gzip
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

from packaging_support import (DESKTOP_ID, GAME_ENV, ICON_SIZES, METAINFO, fail, game_command, png_size,
                               read_desktop_entry, read_metainfo, render_screenshots, run, texts,
                               validate_desktop_files)


def check_tree(prefix, build_dir):
    share = os.path.join(prefix, "share")
    binary = os.path.join(prefix, "bin", "velloran")
    if not os.access(binary, os.X_OK):
        fail("bin/velloran is missing or not executable")
    if not os.path.isfile(os.path.join(share, "velloran", "data", "creatures.json")):
        fail("share/velloran/data has no creatures.json")
    sounds = sorted(os.listdir(os.path.join(build_dir, "assets", "audio")))
    installed = sorted(os.listdir(os.path.join(share, "velloran", "assets", "audio")))
    if not sounds or installed != sounds:
        fail(f"share/velloran/assets/audio holds {installed}, the build made {sounds}")
    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", "velloran.png")
        if not os.path.isfile(icon) or png_size(icon) != (size, size):
            fail(f"no {size}x{size} icon at {icon}")
    svg = ET.parse(os.path.join(share, "icons", "hicolor", "scalable", "apps", "velloran.svg")).getroot()
    if not svg.tag.endswith("svg") or not svg.get("width", "").startswith("512"):
        fail("the scalable icon is not a 512 px SVG")
    if any(element.tag.endswith("image") for element in svg.iter()):
        fail("the scalable icon embeds a bitmap instead of drawing its shapes")
    return binary


def check_entry_and_metadata(prefix, version):
    share = os.path.join(prefix, "share")
    desktop = os.path.join(share, "applications", DESKTOP_ID)
    metainfo = os.path.join(share, "metainfo", METAINFO)
    validate_desktop_files(desktop, metainfo)
    entry = read_desktop_entry(desktop)
    if entry["Icon"] != "velloran" or entry["Exec"].split()[0] != "velloran":
        fail(f"the menu entry starts {entry['Exec']} with icon {entry['Icon']}")
    if not {"Game", "Simulation"} <= set(entry["Categories"].split(";")):
        fail(f"the menu entry's categories are {entry['Categories']}")
    meta = read_metainfo(metainfo)
    if meta["id"] + ".metainfo.xml" != METAINFO or meta["launchable"] != DESKTOP_ID or meta["binary"] != "velloran":
        fail(f"the metadata names {meta['id']}, {meta['launchable']}, {meta['binary']}")
    if not meta["releases"] or meta["releases"][0] != version:
        fail(f"the newest release in the metadata is {meta['releases'][:1]}, the project is {version}")
    for attribute in ("money-advertising", "money-purchasing"):
        if meta["rating"].get(attribute) != "none":
            fail(f"the content rating gives {attribute} as {meta['rating'].get(attribute)}")
    return metainfo


def check_manual(prefix, binary):
    with gzip.open(os.path.join(prefix, "share", "man", "man6", "velloran.6.gz"), "rt") as f:
        page = f.read().replace("\\-", "-")
    usage = run(game_command(binary, "--help"), env=GAME_ENV).stdout
    options = set(re.findall(r"--[a-z][a-z-]*", usage)) | {"--version"}
    missing = sorted(option for option in options if option not in page)
    if missing:
        fail(f"the manual page does not describe {missing}")


def main():
    build_dir, source_dir, out_dir, version = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="velloran-install-")
    try:
        prefix = os.path.join(work, "games", "velloran")
        run(["cmake", "--install", build_dir, "--prefix", prefix])
        binary = check_tree(prefix, build_dir)
        metainfo = check_entry_and_metadata(prefix, version)
        check_manual(prefix, binary)

        printed = run(game_command(binary, "--version"), env=GAME_ENV).stdout
        if printed != f"velloran {version}\n":
            fail(f"--version printed {printed!r}")

        fresh = os.path.join(work, "fresh-player")
        result = run(game_command(binary, "--headless", "--data-dir", fresh, "--frames", "30"), env=GAME_ENV)
        if result.stderr.strip() or not os.path.isfile(os.path.join(fresh, "save_game.json")):
            fail(f"the headless run left no save or complained:\n{result.stderr}")

        maps = render_screenshots(binary, out_dir, os.path.join(source_dir, "dist", "screenshot_save.json"), metainfo)
        if not {"Pip", "Feed"} <= texts(maps["velloran-home.png"]):
            fail("the home screenshot does not show Pip and the care buttons")
        if "Meet them" not in texts(maps["velloran-welcome.png"]):
            fail("the welcome screenshot does not show the welcome screen")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("install tree test passed")


if __name__ == "__main__":
    main()
