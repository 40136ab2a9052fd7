#!/usr/bin/env python3
"""The game on Wayland, with no X server: a headless sway at output scale 2 (run as an
unprivileged user when the tests run as root), driven by finger events through the
preloaded shim. It opens, reaches home, goes to the shop, whose screenshot must have the
drawable's full pixels (it matches a --render at 1080x1920 far better than one drawn at
half the size and doubled), buys, and closes with its save written. It presents through
buffers of its own on the surface, and after the purchase, which repaints only a few
rectangles, the screen still matches a render of the saved game. The renderer, kept for
drivers with neither a framebuffer nor a Wayland surface of ours, is asked for by hand
and must show the shop at full resolution too."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_support import SKIP, check_exit, read_save, wait_for
from touch_support import Sway, TouchGame, sway_missing

PIXELS = (1080, 1920)


def differing_pixels(a, b):
    """Pixels whose colour differs by more than a sixth between two pictures of one size."""
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", "16%", a, b, "null:"], capture_output=True, text=True)
    return float(run.stderr.split()[0])


def settled_screen(sway, last):
    """A new screenshot when it shows what the last one did, else None (the last is replaced)."""
    time.sleep(0.5)
    shot = last + ".next.png"
    sway.screenshot(shot)
    if differing_pixels(shot, last) == 0:
        return shot
    os.replace(shot, last)
    return None


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in out.split())


def check_full_resolution(shot, full, doubled, what):
    if size_of(shot) != PIXELS:
        raise SystemExit(f"the scale-2 screenshot ({what}) is {size_of(shot)}, not {PIXELS}")
    sharp = differing_pixels(shot, full)
    soft = differing_pixels(shot, doubled)
    print(f"{what}: pixels unlike the full-size render: {sharp:.0f}; unlike a half-size one doubled: {soft:.0f}")
    if sharp > 0.01 * PIXELS[0] * PIXELS[1] or sharp * 3 > soft:
        raise SystemExit(f"the window at scale 2 does not show full-resolution drawing ({what})")


def check_presented(trace_path, way):
    with open(trace_path) as f:
        traced = f.read()
    if f"through the {way} at {PIXELS[0]}x{PIXELS[1]}" not in traced:
        raise SystemExit(f"the game did not present through the {way} at full size:\n" + traced[-2000:])


def open_shop(game, sway, shot):
    game.wait_screen("home")
    game.tap(game.find("Shop"))
    game.wait_screen("shop")
    game.find_in("item:kibble", "12 coins   Owned: 0", kind="Label")
    sway.screenshot(shot)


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

        # The renderer first, on a copy of the save: only the shop, nothing bought.
        renderer_dir = os.path.join(work, "renderer")
        shutil.copytree(render_dir, renderer_dir)
        renderer_trace = os.path.join(work, "renderer_trace.txt")
        with Sway(scale=2) as sway, open(renderer_trace, "w") as trace:
            game = TouchGame(binary, shim, sway, renderer_dir, work,
                             {"VELLORAN_TRACE_FRAMES": "1", "VELLORAN_PRESENT": "renderer"}, stderr=trace)
            try:
                renderer_shot = os.path.join(out_dir, "wayland_renderer_shop_scale2.png")
                open_shop(game, sway, renderer_shot)
                check_exit(game.close(), "the game on the renderer")
            finally:
                game.kill()
        check_presented(renderer_trace, "renderer")
        check_full_resolution(renderer_shot, full, doubled, "renderer")

        trace_path = os.path.join(work, "trace.txt")
        with Sway(scale=2) as sway, open(trace_path, "w") as trace:
            game = TouchGame(binary, shim, sway, data_dir, work, {"VELLORAN_TRACE_FRAMES": "1"}, stderr=trace)
            try:
                shot = os.path.join(out_dir, "wayland_shop_scale2.png")
                open_shop(game, sway, shot)
                game.tap(game.find_in("item:kibble", "Buy 1"))
                game.find_in("item:kibble", "12 coins   Owned: 1", kind="Label")
                # The first purchase's achievement banner, then its toast, come and go in
                # rectangles of their own, while the screen stays still around them.
                game.find("Achievement unlocked", kind="Label")
                game.gone("Achievement unlocked", kind="Label", timeout=20)
                # The toast lives 3.4 s and does not tell the UI map it went: the screen is
                # asked until it holds still.
                time.sleep(4.5)
                bought = os.path.join(out_dir, "wayland_bought_scale2.png")
                sway.screenshot(bought)
                settled = wait_for(lambda: settled_screen(sway, bought), 20, "the shop to hold still")
                code = game.close()
            finally:
                game.kill()
        saved = read_save(code, save_path)
        if saved["inventory"].get("kibble") != 1:
            raise SystemExit(f"the save after a purchase on Wayland holds {saved['inventory']}")
        check_presented(trace_path, "wayland surface")
        check_full_resolution(shot, full, doubled, "wayland surface")
        # The purchase changed a few rectangles; every buffer the compositor was given must
        # have caught up with them, so the screen is the saved game's shop.
        after = os.path.join(out_dir, "wayland_render_bought.png")
        subprocess.run([binary, "--data-dir", data_dir, "--render", "shop", "--out", after, "--size", "1080x1920"],
                       check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        # A buffer left behind would still show what it missed.
        stale = differing_pixels(settled, after)
        print(f"pixels unlike the saved game's shop after the purchase: {stale:.0f}")
        if stale > 0.001 * PIXELS[0] * PIXELS[1]:
            raise SystemExit("the screen after the purchase is not the saved game's shop")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("Wayland window test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
