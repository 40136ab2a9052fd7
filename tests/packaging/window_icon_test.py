#!/usr/bin/env python3
"""Starts the installed game on a private X display and checks the window carries the app
icon: the window manager's icon property holds the installed 128 px icon, pixel for pixel,
and the window class matches the menu entry's StartupWMClass.

usage: window_icon_test.py BUILD_DIR OUTPUT_DIR"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from e2e_support import Display, Game, tools_missing, wait_for  # noqa: E402
from packaging_support import DESKTOP_ID, SKIP, fail, read_desktop_entry, run  # noqa: E402


def window_icon(game):
    """The first icon of the window's _NET_WM_ICON: (width, height, [0xAARRGGBB, ...])."""
    window = game.find_window()

    def read():
        out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0+\n",
                              "_NET_WM_ICON"], env=game.env, capture_output=True, text=True).stdout
        return [int(v) for v in re.findall(r"\d+", out.partition("=")[2])]

    values = wait_for(read, 10, "the window icon")
    width, height = values[0], values[1]
    return width, height, values[2:2 + width * height]


def png_argb(path):
    """The PNG's pixels as straight 0xAARRGGBB values, through ImageMagick."""
    rgba = subprocess.run(["convert", path, "-depth", "8", "RGBA:-"], capture_output=True, check=True).stdout
    return [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2] for i in range(0, len(rgba), 4)]


def same_pixel(shown, drawn):
    """Alpha exactly; colour exactly where opaque, and within the rounding of undoing
    premultiplied alpha where the edge is translucent."""
    alpha = drawn >> 24
    if (shown >> 24) != alpha:
        return False
    if alpha < 64:
        return True
    slack = 0 if alpha == 255 else 255 // alpha + 1
    return all(abs(((shown >> s) & 255) - ((drawn >> s) & 255)) <= slack for s in (0, 8, 16))


def main():
    build_dir, out_dir = sys.argv[1:3]
    missing = tools_missing() + [tool for tool in ("xprop", "convert") if shutil.which(tool) is None]
    if missing:
        print(f"{', '.join(missing)} not installed: skipping the window icon test")
        return SKIP
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="velloran-icon-")
    try:
        prefix = os.path.join(work, "prefix")
        run(["cmake", "--install", build_dir, "--prefix", prefix])
        share = os.path.join(prefix, "share")
        with Display() as display:
            game = Game(os.path.join(prefix, "bin", "velloran"), display, os.path.join(work, "data"), work)
            try:
                width, height, pixels = window_icon(game)
                game.screenshot(os.path.join(out_dir, "installed_window.png"))
                wm_class = subprocess.run(["xprop", "-id", game.find_window(), "WM_CLASS"], env=game.env,
                                          capture_output=True, text=True).stdout
                game.close()
            finally:
                game.kill()
        expected = png_argb(os.path.join(share, "icons", "hicolor", "128x128", "apps", "velloran.png"))
        if (width, height) != (128, 128) or len(pixels) != len(expected):
            fail(f"the window icon is {width}x{height} with {len(pixels)} pixels, not the 128 px app icon")
        wrong = [i for i, (a, b) in enumerate(zip(pixels, expected)) if not same_pixel(a, b)]
        if wrong:
            fail(f"{len(wrong)} pixels of the window icon differ from the app icon, the first at {wrong[0]}")
        startup_class = read_desktop_entry(os.path.join(share, "applications", DESKTOP_ID))["StartupWMClass"]
        if f'"{startup_class}"' not in wm_class:
            fail(f"the window's class is {wm_class.strip()}, the menu entry expects {startup_class}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("window icon test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
