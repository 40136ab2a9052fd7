#!/usr/bin/env python3
"""Plays the real game window under Xvfb like a player would: starts the binary on a fresh
data directory holding a small save, finds the Shop button through the UI map, clicks it
with a real X click, takes a screenshot, closes the window and checks the save was written."""

import json
import os
import sys

from e2e_support import Game, read_save, run_window_test


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    # A player who has already taken a creature home starts on the home screen.
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 77,
                   "creatures": {"pipbit": {"nickname": "Tester"}}}, f)
    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("home")
        game.click(game.find("Shop"))
        game.wait_screen("shop")
        game.screenshot(os.path.join(out_dir, "window_shop.png"))
        before_close = os.path.getmtime(save_path)
        code = game.close()
    finally:
        game.kill()
    saved = read_save(code, save_path)
    if os.path.getmtime(save_path) < before_close or saved.get("coins") != 77 or not saved.get("onboarded"):
        raise SystemExit("the save was not written on close")
    print("window test passed")


if __name__ == "__main__":
    sys.exit(run_window_test(play))
