#!/usr/bin/env python3
"""Plays the real game window under Xvfb like a player would: starts the binary on a fresh
data directory holding a small save, finds the Shop button through the UI map, clicks it
with a real X click, takes a screenshot, closes the window and checks the save was written."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def wait_for(predicate, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit(f"timed out waiting for {what}")


def read_map(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def start_xvfb():
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        if server.poll() is None:
            return server, f":{number}"
    raise SystemExit("no free X display")


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: window_test.py VELLORAN_BINARY OUTPUT_DIR")
    binary, out_dir = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed: skipping the window test")
            return SKIP

    server, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="velloran-e2e-")
    try:
        data_dir = os.path.join(work, "data")
        os.makedirs(data_dir)
        save_path = os.path.join(data_dir, "save_game.json")
        # A player who has already taken a creature home starts on the home screen.
        with open(save_path, "w") as f:
            json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 77,
                       "creatures": {"pipbit": {"nickname": "Tester"}}}, f)
        map_path = os.path.join(work, "ui_map.json")
        env = dict(os.environ, DISPLAY=display, VELLORAN_UI_MAP=map_path,
                   MESA_SHADER_CACHE_DIR=os.path.join(work, "mesa"), ALSOFT_DRIVERS="null",
                   # The GL driver and D-Bus keep allocations for the life of the process; the
                   # unit tests check our own code for leaks.
                   ASAN_OPTIONS="detect_leaks=0")
        game = subprocess.Popen([binary, "--data-dir", data_dir], env=env)

        home = wait_for(lambda: (m := read_map(map_path)) and m["screen"] == "home" and m, 30, "the home screen")
        shop = next(w for w in home["widgets"] if w["kind"] == "Button" and w["text"] == "Shop")
        window = wait_for(lambda: subprocess.run(["xdotool", "search", "--name", "Velloran"], env=env,
                                                 capture_output=True, text=True).stdout.split(), 10, "the window")[0]
        x = int(shop["x"] + shop["w"] / 2)
        y = int(shop["y"] + shop["h"] / 2)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env, check=True)
        wait_for(lambda: (m := read_map(map_path)) and m["screen"] == "shop", 10, "the shop screen")
        time.sleep(0.3)
        shot = os.path.join(out_dir, "window_shop.png")
        subprocess.run(["import", "-window", window, shot], env=env, check=True)

        before_close = os.path.getmtime(save_path)
        game.send_signal(signal.SIGTERM)  # SDL turns it into a quit request, as a window close is
        code = game.wait(timeout=20)
        if code != 0:
            raise SystemExit(f"the game exited with {code}")
        with open(save_path) as f:
            saved = json.load(f)
        if os.path.getmtime(save_path) < before_close or saved.get("coins") != 77 or not saved.get("onboarded"):
            raise SystemExit("the save was not written on close")
        print(f"window test passed; screenshot in {shot}")
        return 0
    finally:
        if "game" in locals() and game.poll() is None:
            game.kill()
        server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
