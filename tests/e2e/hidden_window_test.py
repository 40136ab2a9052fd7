#!/usr/bin/env python3
"""A window that is hidden draws nothing and costs next to no CPU, yet the game goes on (the
live tick still runs); shown again, it is painted whole at once: the same picture as before
it was hidden, apart from the creature that kept moving."""

import json
import os
import subprocess
import sys
import time

from e2e_support import Game, check_exit, run_window_test

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def crop(path, geometry, out):
    subprocess.run(["convert", path, "-crop", geometry, "+repage", out], check=True)


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit",
                   "creatures": {"pipbit": {"nickname": "Hider", "hunger": 80}}}, f)
    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("home")
        # The pointer stays off the window, so no button shows its hover look.
        subprocess.run(["xdotool", "mousemove", "1079", "1919"], env=game.env, check=True)
        shown = os.path.join(out_dir, "hidden_0_shown.png")
        game.screenshot(shown)
        window = game.find_window()
        subprocess.run(["xdotool", "windowunmap", "--sync", window], env=game.env, check=True)
        time.sleep(1.0)
        before = cpu_seconds(game.process.pid)
        time.sleep(4.0)
        hidden_cpu = cpu_seconds(game.process.pid) - before
        subprocess.run(["xdotool", "windowmap", "--sync", window], env=game.env, check=True)
        back = os.path.join(out_dir, "hidden_1_back.png")
        game.screenshot(back)
        code = game.close()
    finally:
        game.kill()
    check_exit(code)
    # Four seconds away cost at most a few ticks of a few milliseconds each.
    if hidden_cpu > 0.1:
        raise SystemExit(f"the hidden window used {hidden_cpu:.2f} s of CPU in 4 s")
    # Below the meters nothing changes: the picture on return is the picture before.
    a = os.path.join(work, "a.png")
    b = os.path.join(work, "b.png")
    crop(shown, "540x440+0+440", a)
    crop(back, "540x440+0+440", b)
    diff = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", a, b, "null:"], capture_output=True, text=True)
    differing = float(diff.stderr.split()[0]) if diff.stderr else -1
    with open(save_path) as f:
        saved = json.load(f)
    hunger = saved["creatures"]["pipbit"]["hunger"]
    if differing > 600:
        raise SystemExit(f"the window came back different: {differing} pixels")
    if not hunger < 80:
        raise SystemExit(f"the live tick stopped while hidden: hunger {hunger}")
    print(f"hidden window test passed ({hidden_cpu:.3f} s CPU while hidden, {differing:.0f} pixels changed)")


if __name__ == "__main__":
    sys.exit(run_window_test(play))
