#!/usr/bin/env python3
"""A clock set back in the real window under Xvfb: the save was last written 66 hours
"later" than now, with every care action just used and the whole day used up. The game
says the clock was confused; care works again after its short rests, and the daily gift,
the crawls and the challenge stay used up. The save keeps them so."""

import json
import os
import time

from e2e_support import Game, read_save, run_window_test, wait_for

HOURS_AHEAD = 66 * 3600
# The navigation bar sits below this line of the 960-pixel window.
NAV_TOP = 960 - 90


def button(game, caption, in_nav=False):
    """The button with that caption above the navigation bar, or in it."""
    def look():
        for widget in (game.ui_map() or {"widgets": []})["widgets"]:
            if widget["kind"] == "Button" and widget["text"] == caption and (widget["y"] >= NAV_TOP) == in_nav:
                return widget
        return None
    return wait_for(look, 10, f"button {caption}")


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    later = time.time() + HOURS_AHEAD
    day = time.strftime("%Y-%m-%d", time.localtime(later))
    pip = {"hunger": 40.0, "happiness": 50.0, "energy": 80.0, "cleanliness": 60.0,
           "cd_feed": later + 2, "cd_pet": later + 8, "cd_play": later + 8, "cd_bath": later + 6}
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "tutorial_step": 8, "last_timestamp": later,
                   "inventory": {"kibble": 5}, "creatures": {"pipbit": pip},
                   "daily": {"streak": 3, "last_claim": day, "cycle_index": 2},
                   "challenge": {"date": day, "id": "pat_parade", "progress": 5, "claimed": True},
                   "explore": {"date": day, "count": 4}, "minigames": {"date": day, "count": 9}}, f)

    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("home")
        game.find("Confused clock", kind="Label")
        game.screenshot(os.path.join(out_dir, "clock_set_back_1_popup.png"))
        game.click(game.find("OK"))
        game.gone("OK")
        # The rests stored before the clock went back are at most a few seconds long now.
        time.sleep(CARE_REST_SECONDS)
        for caption in ("Feed", "Pet", "Play", "Bath"):
            game.click(button(game, caption))
        game.screenshot(os.path.join(out_dir, "clock_set_back_2_care.png"))

        game.click(button(game, "Play", in_nav=True))
        game.wait_screen("activities")
        game.find("Claimed today. Streak 3. Come back tomorrow \u2014 missing a day only resets the streak.",
                  kind="Label")
        game.find("A short exploration. 0 left today.", kind="Label")
        explore = game.find("Resting")
        if not explore.get("disabled", True):
            raise SystemExit("the crawl is offered again after the clock went back")
        game.find("Claimed")
        game.gone("Claim")
        game.screenshot(os.path.join(out_dir, "clock_set_back_3_activities.png"))
        code = game.close()
    finally:
        game.kill()

    saved = read_save(code, save_path)
    problems = []
    stats = saved.get("stats", {})
    for counter in ("feeds", "pets", "plays", "baths"):
        if stats.get(counter) != 1:
            problems.append(f"{counter} {stats.get(counter)}")
    if stats.get("dailies_claimed", 0) != 0 or saved["daily"]["last_claim"] != day:
        problems.append(f"daily {saved['daily']}")
    if saved["explore"] != {"date": day, "count": 4}:
        problems.append(f"explore {saved['explore']}")
    if saved["minigames"] != {"date": day, "count": 9}:
        problems.append(f"minigames {saved['minigames']}")
    if not saved["challenge"].get("claimed") or saved["challenge"].get("date") != day:
        problems.append(f"challenge {saved['challenge']}")
    for key in ("cd_feed", "cd_pet", "cd_play", "cd_bath"):
        if saved["creatures"]["pipbit"][key] > time.time() + 60:
            problems.append(f"{key} still {saved['creatures']['pipbit'][key] - time.time():.0f} s ahead")
    if problems:
        raise SystemExit("after the clock went back: " + "; ".join(problems))


# The longest care rest, with some room for the first frames.
CARE_REST_SECONDS = 9

if __name__ == "__main__":
    raise SystemExit(run_window_test(play))
