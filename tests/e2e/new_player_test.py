#!/usr/bin/env python3
"""The first minutes of a new player, in the real window under Xvfb with real X clicks:
fresh data directory, onboarding, choose a creature, feed it, pet it by tapping it, close
the window; then the save must hold the starter kit and the feed, and a second start must
come back to the home screen."""

import os
import sys

from e2e_support import Game, check_exit, read_save, run_window_test


def first_visible(game, text, window_height):
    for widget in game.ui_map()["widgets"]:
        if widget["kind"] == "Button" and widget["text"] == text and widget["y"] + widget["h"] < window_height:
            return widget
    raise SystemExit(f"no visible {text} button")


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("onboard")
        game.screenshot(os.path.join(out_dir, "new_player_0_welcome.png"))
        game.click(game.find("Meet them"))
        game.find("Choose your starter")
        game.screenshot(os.path.join(out_dir, "new_player_0_care_page.png"))
        game.click(game.find("Choose your starter"))
        game.find("Choose")
        game.screenshot(os.path.join(out_dir, "new_player_1_picker.png"))
        # The back action closes an open popup, and only the popup.
        game.click(first_visible(game, "Info", 960))
        game.find("Back")
        game.press_key("Escape")
        game.gone("Back")
        game.wait_screen("onboard")
        game.click(first_visible(game, "Choose", 960))
        game.find("Yes")
        game.screenshot(os.path.join(out_dir, "new_player_1_confirm.png"))
        # The confirmation offers no way back: Escape leaves it open.
        game.press_key("Escape")
        game.find("Yes")
        game.click(game.find("Yes"))
        game.wait_screen("home")
        game.screenshot(os.path.join(out_dir, "new_player_2_home.png"))
        game.click(game.find("Feed"))
        game.click(game.find(kind="Button", name="tap_zone"))
        game.screenshot(os.path.join(out_dir, "new_player_3_cared.png"))
        code = game.close()
    finally:
        game.kill()
    saved = read_save(code, os.path.join(data_dir, "save_game.json"))
    active = saved["active_creature_id"]
    creature = saved["creatures"][active]
    problems = []
    if not saved["onboarded"]:
        problems.append("not onboarded")
    if len(saved["creatures"]) != 1:
        problems.append(f"owns {len(saved['creatures'])} creatures")
    if saved["inventory"].get("kibble") != 3 or saved["inventory"].get("berry") != 1:
        problems.append(f"inventory {saved['inventory']}")
    if creature["feeds"] != 1 or creature["pets"] != 1:
        problems.append(f"feeds {creature['feeds']} pets {creature['pets']}")
    if saved["coins"] < 150 or saved["gems"] < 40:
        problems.append(f"coins {saved['coins']} gems {saved['gems']}")
    if not {"pixel_poster", "desk_lamp"} <= set(saved["placed_decor"]):
        problems.append(f"decor {saved['placed_decor']}")
    if problems:
        raise SystemExit("the save after the first minutes is wrong: " + "; ".join(problems))

    again = Game(binary, display, data_dir, work)
    try:
        again.wait_screen("home")
        again.find("Feed")
        again.screenshot(os.path.join(out_dir, "new_player_4_back_home.png"))
        code = again.close()
    finally:
        again.kill()
    check_exit(code, "the second start")
    print("new player test passed")


if __name__ == "__main__":
    sys.exit(run_window_test(play))
