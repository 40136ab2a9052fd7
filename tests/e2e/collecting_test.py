#!/usr/bin/env python3
"""Collecting in the real window under Xvfb, with real X clicks through the UI map: one pull
and a five-pull walked through reveal by reveal, the history, the album, a nickname typed
into the details, another Zeradod made active and seen at home; then a restart that must
keep all of it."""

import json
import os
import subprocess
import sys
import time

from e2e_support import Game, check_exit, read_save, run_window_test, wait_for


def history_lines(game):
    return [w["text"] for w in game.ui_map()["widgets"] if w["kind"] == "Label" and "  ·  " in w["text"]
            and w["text"].split("  ·  ")[-1] in ("new", "duplicate", "Epic pity", "Legendary pity",
                                                 "New friend guarantee")]


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "gems": 400, "tutorial_step": 3,
                   "creatures": {"pipbit": {}, "glitchkit": {}}}, f)

    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("home")
        game.click(game.find("Gacha"))
        game.wait_screen("gacha")
        game.find("No pulls yet. Your starter did not cost gems.", kind="Label")
        game.click(game.find("Pull  70 gems"))
        # A reveal's button takes presses once the card has shown for a quarter second.
        reveal_wait = 0.4
        done = game.find("Done")
        time.sleep(reveal_wait)
        game.click(done)
        game.gone("Done")
        game.click(game.find("5 pulls  320"))
        game.find("Next")
        game.screenshot(os.path.join(out_dir, "collecting_1_reveal.png"))
        for _ in range(4):
            time.sleep(reveal_wait)
            game.click(game.find("Next"))
        time.sleep(reveal_wait)
        game.click(game.find("Done"))
        game.gone("Done")
        wait_for(lambda: len(history_lines(game)) == 6, 10, "six history lines")
        game.screenshot(os.path.join(out_dir, "collecting_2_history.png"))

        game.click(game.find("Collect"))
        game.wait_screen("collection")
        game.click(game.find_in("card:pipbit", "Details"))
        field = game.find(kind="TextField", name="nickname_field")
        game.click(field)
        subprocess.run(["xdotool", "type", "--delay", "80", "Bolt"], env=game.env, check=True)
        wait_for(lambda: game.find(kind="TextField", name="nickname_field")["text"] == "Bolt", 10, "the typed name")
        game.click(game.find("Save nickname"))
        game.screenshot(os.path.join(out_dir, "collecting_3_details.png"))
        game.click(game.find("Close"))
        game.gone("Close")
        game.click(game.find_in("card:glitchkit", "Details"))
        game.click(game.find("Set active"))
        game.find_in("card:glitchkit", "Active", kind="Label")
        game.click(game.find("Home"))
        game.wait_screen("home")
        game.find("Glitchkit", kind="Label")
        game.screenshot(os.path.join(out_dir, "collecting_4_home.png"))
        code = game.close()
    finally:
        game.kill()
    saved = read_save(code, save_path)
    problems = []
    if saved["creatures"]["pipbit"].get("nickname") != "Bolt":
        problems.append(f"nickname {saved['creatures']['pipbit'].get('nickname')}")
    if saved["active_creature_id"] != "glitchkit":
        problems.append(f"active {saved['active_creature_id']}")
    if len(saved["gacha_history"]) != 6:
        problems.append(f"history {saved['gacha_history']}")
    if saved["stats"].get("pulls") != 6:
        problems.append(f"pulls {saved['stats'].get('pulls')}")
    if problems:
        raise SystemExit("the save after collecting is wrong: " + "; ".join(problems))

    again = Game(binary, display, data_dir, work)
    try:
        again.wait_screen("home")
        again.find("Glitchkit", kind="Label")
        again.click(again.find("Gacha"))
        again.wait_screen("gacha")
        wait_for(lambda: len(history_lines(again)) == 6, 10, "six history lines after the restart")
        again.click(again.find("Collect"))
        again.wait_screen("collection")
        again.click(again.find_in("card:pipbit", "Details"))
        wait_for(lambda: again.find(kind="TextField", name="nickname_field")["text"] == "Bolt", 10, "the saved name")
        code = again.close()
    finally:
        again.kill()
    check_exit(code, "the second start")
    print("collecting test passed")


if __name__ == "__main__":
    sys.exit(run_window_test(play))
