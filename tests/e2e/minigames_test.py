#!/usr/bin/env python3
"""The three activities in the real window under Xvfb with real X clicks: a whole Snack
Match read from the screen and played to its end, a Button Rush hit a few times on its
moving key and left early with Escape, and a Night Desk Crawl walked to its summary. The
save must then hold exactly what the finished ones paid and nothing from the one left."""

import json
import os
import re
import subprocess
import sys
import time

from e2e_support import Game, read_save, run_window_test, wait_for

WINDOW_HEIGHT = 960
# The navigation bar sits below this line on the activities screen.
NAV_TOP = WINDOW_HEIGHT - 90


def widgets(game, kind=None, text=None, name=None):
    found = []
    for widget in (game.ui_map() or {"widgets": []})["widgets"]:
        if kind and widget["kind"] != kind:
            continue
        if text is not None and widget["text"] != text:
            continue
        if name is not None and widget["name"] != name:
            continue
        found.append(widget)
    return found


def wheel_down(game, at_y):
    subprocess.run(["xdotool", "mousemove", "--window", game.find_window(), "270", str(at_y), "click", "5"],
                   env=game.env, check=True)
    time.sleep(0.2)


def card_button(game, text, index=0):
    """The `index`-th button captioned `text` of the activities screen (not the navigation
    bar's), scrolled into view."""
    for _ in range(30):
        shown = [w for w in widgets(game, "Button", text) if w["y"] >= 0 and w["y"] + w["h"] < NAV_TOP]
        hidden = [w for w in widgets(game, "Button", text) if w["y"] + w["h"] >= NAV_TOP and w["y"] < 5000]
        if len(shown) > index:
            return sorted(shown, key=lambda w: w["y"])[index]
        if not hidden:
            break
        wheel_down(game, NAV_TOP // 2)
    raise SystemExit(f"no card button {text} #{index} on the activities screen")


def open_activities(game):
    play_button = next(w for w in widgets(game, "Button") if w["text"] in ("Play", "Play *") and w["y"] >= NAV_TOP)
    game.click(play_button)
    game.wait_screen("activities")


def top_bar_number(game, prefix):
    for label in widgets(game, "Label"):
        match = re.fullmatch(prefix + r" (-?\d+)", label["text"])
        if match:
            return int(match.group(1))
    raise SystemExit(f"no {prefix} in the top bar")


def amount(summary, unit):
    # "1 gem", "2 gems": a count of one reads in the singular.
    match = re.search(r"(\d+) " + unit.rstrip("s") + r"s?\b", summary)
    return int(match.group(1)) if match else 0


def popup_button(game, text):
    # The popup is drawn last, so its button is the last one with that caption.
    return wait_for(lambda: widgets(game, "Button", text)[-1:] and widgets(game, "Button", text)[-1], 10,
                    f"popup button {text}")


def play_snack_match(game, out_dir):
    game.click(card_button(game, "Play", 1))
    game.wait_screen("sort")
    game.screenshot(os.path.join(out_dir, "minigames_sort.png"))
    for turn in range(12):
        # The order is a picture: tap the option showing the same snack.
        order = game.find(kind="ItemIcon", name="order_picture")["text"]
        option = next(w for w in widgets(game, "ItemIcon")
                      if w["name"].startswith("option_picture:") and w["text"] == order)
        game.click(option)
        score = turn + 1
        if score < 12:
            wait_for(lambda: any(w["text"].startswith(f"Score {score} ") for w in widgets(game, "Label")), 5,
                     f"score {score}")
    body = wait_for(
        lambda: next((w["text"] for w in widgets(game, "Label") if w["text"].startswith("Matched ")), None), 10,
        "the Order up popup")
    if not body.startswith("Matched 12."):
        raise SystemExit(f"a perfect Snack Match reads {body!r}")
    game.screenshot(os.path.join(out_dir, "minigames_sort_done.png"))
    game.click(popup_button(game, "Back"))
    game.wait_screen("activities")
    return body


def rush_and_leave(game, out_dir):
    game.click(card_button(game, "Play", 0))
    game.wait_screen("tap")
    first = game.find(name="rush_key")
    time.sleep(0.3)
    second = game.find(name="rush_key")
    if (first["x"], first["y"]) == (second["x"], second["y"]):
        raise SystemExit("the UI map does not follow the moving key")
    for _ in range(6):
        game.click(game.find(name="rush_key"))
    if not any(re.match(r"Score [1-9]", w["text"]) for w in widgets(game, "Label")):
        raise SystemExit("six clicks on the key scored nothing")
    game.screenshot(os.path.join(out_dir, "minigames_rush.png"))
    subprocess.run(["xdotool", "key", "--window", game.find_window(), "Escape"], env=game.env, check=True)
    game.wait_screen("activities")


def crawl(game, out_dir):
    game.click(card_button(game, "Explore"))
    game.wait_screen("explore")
    stops = 0
    while not widgets(game, "Label", "Back at the desk"):
        stop_label = wait_for(lambda: next((w["text"] for w in widgets(game, "Label") if w["text"].startswith("Stop ")),
                                           None), 10, "a crawl stop")
        choice = next(w for w in widgets(game, "Button") if w["text"] != "Leave")
        game.click(choice)
        stops += 1
        wait_for(lambda: widgets(game, "Label", "Back at the desk") or
                 next((w["text"] for w in widgets(game, "Label") if w["text"].startswith("Stop ")), None) != stop_label,
                 10, "the next stop")
        if stops > 3:
            raise SystemExit("the crawl has more than three stops")
    game.screenshot(os.path.join(out_dir, "minigames_crawl_done.png"))
    summary = game.find(kind="Label", name="crawl_result")["text"]
    game.click(game.find("Home"))
    game.wait_screen("home")
    return stops, summary


def play(binary, out_dir, display, work):
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 100, "gems": 5,
                   "creatures": {"pipbit": {"nickname": "Tester"}}}, f)
    game = Game(binary, display, data_dir, work)
    try:
        game.wait_screen("home")
        open_activities(game)
        coins, gems = top_bar_number(game, "Coins"), top_bar_number(game, "Gems")
        sort_summary = play_snack_match(game, out_dir)
        rush_and_leave(game, out_dir)
        stops, crawl_summary = crawl(game, out_dir)
        code = game.close()
    finally:
        game.kill()
    saved = read_save(code, save_path)
    expected_coins = coins + amount(sort_summary, "coins") + amount(crawl_summary, "coins")
    expected_gems = gems + amount(sort_summary, "gems") + amount(crawl_summary, "gems")
    problems = []
    if amount(sort_summary, "coins") == 0 or amount(sort_summary, "gems") == 0:
        problems.append(f"the Snack Match paid {sort_summary!r}")
    if saved["coins"] != expected_coins or saved["gems"] != expected_gems:
        problems.append(f"coins {saved['coins']} gems {saved['gems']}, expected {expected_coins} and {expected_gems}")
    if saved["minigames"]["count"] != 1 or saved["stats"]["minigames"] != 1:
        problems.append(f"mini-games counted {saved['minigames']} / {saved['stats'].get('minigames')}")
    if saved["explore"]["count"] != 1 or saved["stats"]["explorations"] != 1:
        problems.append(f"crawls counted {saved['explore']} / {saved['stats'].get('explorations')}")
    if stops != 3:
        problems.append(f"the crawl had {stops} stops")
    if problems:
        raise SystemExit("after the activities the save is wrong: " + "; ".join(problems))
    print("mini-games window test passed")


if __name__ == "__main__":
    sys.exit(run_window_test(play))
