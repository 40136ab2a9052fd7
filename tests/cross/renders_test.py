#!/usr/bin/env python3
"""The game built for another CPU draws what the native game draws: a few screens rendered
by both, from the same saves, have the same widgets in the same places and the same pixels,
give or take rounding. The cross-built game runs through the launcher (qemu-user).

usage: renders_test.py CROSS_GAME NATIVE_GAME SOURCE_DIR OUTPUT_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "packaging"))
from packaging_support import fail, game_command, native_command, render, require_tools  # noqa: E402

# (screen, size, a player with one Pipbit or a fresh game)
SHOTS = (("onboard", (540, 960), False), ("home", (540, 960), True), ("shop", (540, 960), True),
         ("gacha", (540, 960), True), ("collection", (540, 960), True), ("profile", (540, 960), True),
         ("home", (1080, 1920), True))
# A channel may differ by this much (rounding in a library's own fast path for one CPU) ...
LEVELS = 2
# ... in at most this share of the pixels; anything more is a different picture.
SHARE = 0.001


def rgba(path):
    return subprocess.run(["convert", path, "-depth", "8", "RGBA:-"], capture_output=True, check=True).stdout


def differences(a, b):
    """How many pixels of two RGBA pictures differ, and the largest difference of a channel."""
    if a == b:
        return 0, 0
    differing = largest = 0
    for i in range(0, len(a), 4):
        if a[i:i + 4] != b[i:i + 4]:
            differing += 1
            largest = max(largest, *(abs(a[i + c] - b[i + c]) for c in range(4)))
    return differing, largest


def main():
    cross, native, source_dir, out_dir = sys.argv[1:5]
    if not os.access(native, os.X_OK):
        fail(f"no native game at {native} to compare with: build the release preset first")
    require_tools("convert")
    save = os.path.join(source_dir, "dist", "screenshot_save.json")
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="velloran-cross-")
    failures = []
    try:
        for screen, size, player in SHOTS:
            shot = f"{screen}-{size[0]}x{size[1]}"
            pictures = {}
            maps = {}
            for build, binary, launch in (("cross", cross, game_command), ("native", native, native_command)):
                data_dir = os.path.join(work, f"{shot}.{build}")
                os.makedirs(data_dir)
                if player:
                    shutil.copy(save, os.path.join(data_dir, "save_game.json"))
                pictures[build] = os.path.join(out_dir, f"{shot}.{build}.png")
                maps[build] = render(binary, screen, pictures[build], size, data_dir,
                                     os.path.join(work, f"{shot}.{build}.json"), launch)
            if maps["cross"] != maps["native"]:
                failures.append(f"{shot}: the widgets are not the same or not in the same places")
                continue
            a, b = rgba(pictures["cross"]), rgba(pictures["native"])
            differing, largest = differences(a, b)
            print(f"{shot}: {differing} pixels differ, by at most {largest}")
            if largest > LEVELS or differing > SHARE * size[0] * size[1]:
                failures.append(f"{shot}: {differing} pixels differ, by up to {largest} levels")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        fail("the cross-built game draws differently (pictures in " + out_dir + "):\n" + "\n".join(failures))
    print("cross renders test passed")


if __name__ == "__main__":
    main()
