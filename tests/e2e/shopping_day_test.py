#!/usr/bin/env python3
"""A day of spending in the real window under Xvfb, with real X clicks through the UI map:
a hungry creature and an empty bag, the shop, five kibble (the first purchase, whose reward
fills the coin jar too: two achievements from one press, both shown), home and feed; the daily gift
from "Play *"; a second theme and a new decor piece seen in the room; the music switched
off on the profile; then a restart that must keep all of it."""

import json
import os
import subprocess
import sys

from e2e_support import Game, check_exit, read_save, run_window_test, wait_for


def room_colour(game, path):
    """A screenshot, and the mean colour of the room in it (its rectangle from the map): a
    theme repaints the whole room, while the figure's breathing hardly moves the mean."""
    room = game.find(kind=None, name="room")
    game.screenshot(path)
    crop = f"{int(room['w'])}x{int(room['h'])}+{int(room['x'])}+{int(room['y'])}"
    out = subprocess.run(["convert", path, "-crop", crop, "+repage", "-resize", "1x1!", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return tuple(out[:3])


def apart(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    # Level 4 (300 xp) opens the second theme; the bag is empty and the creature hungry.
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 3000, "player_xp": 300,
                   "inventory": {}, "theme": "desk_night", "owned_themes": ["desk_night"],
                   "owned_decor": ["pixel_poster", "desk_lamp"], "placed_decor": ["pixel_poster", "desk_lamp"],
                   "creatures": {"pipbit": {"hunger": 20}},
                   # 40 coins short of the Coin Jar: the first purchase's 40 coins fill it.
                   "achievements": {"coin_jar": {"progress": 960, "done": False}}}, f)

    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("home")
        game.click(game.find("Feed"))
        game.find("No snacks. Visit the shop.", kind="Label")

        game.click(game.find("Shop"))
        game.wait_screen("shop")
        game.find_in("item:kibble", "12 coins   Owned: 0", kind="Label")
        game.click(game.find_in("item:kibble", "Buy 5"))
        game.find_in("item:kibble", "12 coins   Owned: 5", kind="Label")
        game.screenshot(os.path.join(out_dir, "shopping_1_kibble.png"))
        # Both banners show, one after the other (gems may be doubled on a weekend).
        seen = set()

        def both_banners():
            for widget in (game.ui_map() or {"widgets": []})["widgets"]:
                for name in ("Regular Customer \u00b7 +40 coins, +", "Coin Jar \u00b7 +100 coins, +"):
                    if widget["kind"] == "Label" and widget["text"].startswith(name):
                        if name not in seen:
                            game.screenshot(os.path.join(out_dir, f"shopping_banner_{len(seen)}.png"))
                        seen.add(name)
            return len(seen) == 2
        wait_for(both_banners, 20, "the two achievement banners")

        game.click(game.find("Home"))
        game.wait_screen("home")
        game.click(game.find("Feed"))
        wait_for(lambda: not any(w["text"] == "No snacks. Visit the shop." for w in game.ui_map()["widgets"]),
                 10, "the feed line")
        room_before = room_colour(game, os.path.join(out_dir, "shopping_2_fed.png"))

        game.click(game.find("Play *"))
        game.wait_screen("activities")
        game.click(game.find_in("card:daily_gift", "Claim"))
        game.find("Play")
        game.find_in("card:daily_gift", "Daily gift", kind="Label")
        game.screenshot(os.path.join(out_dir, "shopping_3_gift.png"))

        game.click(game.find("Shop"))
        game.wait_screen("shop")
        game.click(game.find("Themes"))
        game.click(game.find_in("item:code_garden", "Buy"))
        game.find_in("item:code_garden", "Using")
        game.click(game.find("Decor"))
        game.click(game.find_in("item:succulent", "Buy"))
        game.find_in("item:succulent", "Store")
        game.screenshot(os.path.join(out_dir, "shopping_4_decor.png"))

        game.click(game.find("Home"))
        game.wait_screen("home")
        room_after = room_colour(game, os.path.join(out_dir, "shopping_5_new_room.png"))
        if apart(room_after, room_before) < 6:
            raise SystemExit(f"the room looks the same after the new theme: {room_before} {room_after}")

        game.click(game.find("You"))
        game.wait_screen("profile")
        game.click(game.find("Music: On"))
        game.find("Music: Off")
        game.screenshot(os.path.join(out_dir, "shopping_6_profile.png"))
        code = game.close()
    finally:
        game.kill()
    saved = read_save(code, save_path)
    problems = []
    if saved["inventory"].get("kibble") != 4:
        problems.append(f"inventory {saved['inventory']}")
    if saved["creatures"]["pipbit"].get("feeds") != 1:
        problems.append(f"feeds {saved['creatures']['pipbit'].get('feeds')}")
    if not saved["daily"].get("last_claim") or saved["daily"].get("streak") != 1:
        problems.append(f"daily {saved['daily']}")
    if saved["theme"] != "code_garden" or "code_garden" not in saved["owned_themes"]:
        problems.append(f"theme {saved['theme']} {saved['owned_themes']}")
    if "succulent" not in saved["placed_decor"]:
        problems.append(f"decor {saved['placed_decor']}")
    if saved["settings"].get("music") is not False:
        problems.append(f"settings {saved['settings']}")
    if problems:
        raise SystemExit("the save after the day is wrong: " + "; ".join(problems))

    again = Game(binary, display, data_dir, work)
    try:
        again.wait_screen("home")
        again.find("Play")
        room_again = room_colour(again, os.path.join(out_dir, "shopping_7_restarted.png"))
        # The speech bubble says something else after a start; the theme is what counts.
        if apart(room_again, room_before) < 6:
            raise SystemExit(f"the new room did not come back after the restart: {room_before} {room_again}")
        again.click(again.find("You"))
        again.wait_screen("profile")
        again.find("Music: Off")
        again.click(again.find("Shop"))
        again.wait_screen("shop")
        again.find_in("item:kibble", "12 coins   Owned: 4", kind="Label")
        code = again.close()
    finally:
        again.kill()
    check_exit(code, "the second start")
    print("shopping day test passed")


if __name__ == "__main__":
    sys.exit(run_window_test(play))
