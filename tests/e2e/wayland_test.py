#!/usr/bin/env python3
"""The game on Wayland, with no X server: a headless sway at output scale 2 (run as an
unprivileged user when the tests run as root), driven by finger events through the
preloaded shim. It opens, reaches home, goes to the shop, whose screenshot must have the
drawable's full pixels (it matches a --render at 1080x1920 far better than one drawn at
half the size and doubled), buys, and closes with its save written."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

from e2e_support import SKIP, read_save
from touch_support import Sway, TouchGame, sway_missing

PIXELS = (1080, 1920)


def differing_pixels(a, b):
    """Pixels whose colour differs by more than a sixth between two pictures of one size."""
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", "16%", a, b, "null:"], capture_output=True, text=True)
    return float(run.stderr.split()[0])


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in out.split())


def main():
    binary, out_dir, shim = sys.argv[1], sys.argv[2], sys.argv[3]
    missing = sway_missing() + [t for t in ("compare", "identify", "convert") if shutil.which(t) is None]
    if missing:
        print(f"{', '.join(missing)} not installed: skipping the Wayland window test")
        return SKIP
    work = tempfile.mkdtemp(prefix="velloran-wayland-")
    try:
        data_dir = os.path.join(work, "data")
        os.makedirs(data_dir)
        save_path = os.path.join(data_dir, "save_game.json")
        with open(save_path, "w") as f:
            json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 500, "inventory": {},
                       "creatures": {"pipbit": {}}}, f)
        # The pictures to compare with, drawn from the same save before the game changes it.
        render_dir = os.path.join(work, "render")
        shutil.copytree(data_dir, render_dir)
        full = os.path.join(out_dir, "wayland_render_full.png")
        half = os.path.join(work, "half.png")
        doubled = os.path.join(out_dir, "wayland_render_doubled.png")
        for path, size in ((full, "1080x1920"), (half, "540x960")):
            subprocess.run([binary, "--data-dir", render_dir, "--render", "shop", "--out", path, "--size", size],
                           check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        subprocess.run(["convert", half, "-filter", "point", "-resize", "200%", doubled], check=True)

        with Sway(scale=2) as sway:
            game = TouchGame(binary, shim, sway, data_dir, work)
            try:
                game.wait_screen("home")
                game.tap(game.find("Shop"))
                game.wait_screen("shop")
                game.find_in("item:kibble", "12 coins   Owned: 0", kind="Label")
                shot = os.path.join(out_dir, "wayland_shop_scale2.png")
                sway.screenshot(shot)
                game.tap(game.find_in("item:kibble", "Buy 1"))
                game.find_in("item:kibble", "12 coins   Owned: 1", kind="Label")
                code = game.close()
            finally:
                game.kill()
        saved = read_save(code, save_path)
        if saved["inventory"].get("kibble") != 1:
            raise SystemExit(f"the save after a purchase on Wayland holds {saved['inventory']}")
        if size_of(shot) != PIXELS:
            raise SystemExit(f"the scale-2 screenshot is {size_of(shot)}, not {PIXELS}")
        sharp = differing_pixels(shot, full)
        soft = differing_pixels(shot, doubled)
        total = PIXELS[0] * PIXELS[1]
        print(f"pixels unlike the full-size render: {sharp:.0f}; unlike a half-size one doubled: {soft:.0f}")
        if sharp > 0.01 * total or sharp * 3 > soft:
            raise SystemExit("the window at scale 2 does not show full-resolution drawing")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("Wayland window test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
