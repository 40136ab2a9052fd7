#!/usr/bin/env python3
"""Touch in the real window: finger events pushed into the running game by the preloaded
shim, under Xvfb and, where sway is installed, on Wayland. A tap; two thumbs alternating on
"Buy 1" (A down, B down, A up, B up: every tap one purchase); a second finger while one is
down (no press counted twice); a drag that starts on a text scrolls and buys nothing; two
thumbs alternating on Button Rush's key; the back key; a landscape window's tap; and a
quit behind a flood of input, with the save written."""

import json
import os
import re
import subprocess
import sys
import tempfile
import shutil
import time

from e2e_support import SKIP, Display, check_exit, read_save, tools_missing, wait_for
from touch_support import Sway, TouchGame, sway_missing


def label_text(game, container, prefix):
    def look():
        m = game.ui_map()
        boxes = [w for w in m["widgets"] if w["name"] == container] if m else []
        if not boxes:
            return None
        box = boxes[0]
        for w in m["widgets"]:
            if (w["kind"] == "Label" and w["text"].startswith(prefix) and box["y"] <= w["y"] + w["h"] / 2 <=
                    box["y"] + box["h"]):
                return w["text"]
        return None
    return wait_for(look, 10, f"{prefix} in {container}")


def owned(game, item):
    return int(re.search(r"Owned: (\d+)", label_text(game, item, "12 coins")).group(1))


def expect_owned(game, item, count, what):
    try:
        wait_for(lambda: owned(game, item) == count, 5, what)
    except SystemExit:
        raise SystemExit(f"{what}: {owned(game, item)} owned, wanted {count}")


def thumbs(game, widget_a, widget_b):
    """Two fingers in turn: A down, B down, A up, B up."""
    ax, ay = game.at(widget_a)
    bx, by = game.at(widget_b)
    game.send(f"down 11 {ax:.4f} {ay:.4f}", f"down 12 {bx:.4f} {by:.4f}", f"up 11 {ax:.4f} {ay:.4f}",
              f"up 12 {bx:.4f} {by:.4f}")
    time.sleep(0.2)


def rush_score(game):
    def look():
        for w in game.ui_map()["widgets"]:
            match = re.fullmatch(r"Score (\d+)  x(\d+)", w["text"])
            if match:
                return int(match.group(1)), int(match.group(2))
        return None
    return wait_for(look, 10, "the rush score")


def scenario(binary, shim, server, work, name, rotate):
    data_dir = os.path.join(work, f"data_{name}")
    os.makedirs(data_dir)
    save_path = os.path.join(data_dir, "save_game.json")
    with open(save_path, "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 3000, "inventory": {},
                   "creatures": {"pipbit": {}}}, f)
    game = TouchGame(binary, shim, server, data_dir, work)
    try:
        game.wait_screen("home")
        # A tap.
        game.tap(game.find("Shop"))
        game.wait_screen("shop")
        buy = game.find_in("item:kibble", "Buy 1")
        expect_owned(game, "item:kibble", 0, "the shop before buying")

        # Two thumbs in turn on one button: each tap one purchase.
        thumbs(game, buy, buy)
        thumbs(game, game.find_in("item:kibble", "Buy 1"), game.find_in("item:kibble", "Buy 1"))
        expect_owned(game, "item:kibble", 4, "two thumbs tapping Buy 1 in turn twice")

        # A second finger comes and goes while the first is down: the first press counts
        # once, when the second takes over, and its own lift later adds nothing.
        buy = game.find_in("item:kibble", "Buy 1")
        title = game.find(kind="Label", text="Shop")
        bx, by = game.at(buy)
        tx, ty = game.at(title)
        game.send(f"down 21 {bx:.4f} {by:.4f}", f"down 22 {tx:.4f} {ty:.4f}", f"up 22 {tx:.4f} {ty:.4f}",
                  f"up 21 {bx:.4f} {by:.4f}")
        time.sleep(0.3)
        expect_owned(game, "item:kibble", 5, "a press with a second finger on the way")

        # A drag that starts on a text scrolls the list and buys nothing.
        text = game.find_in("item:kibble", "Bit Kibble", kind="Label")
        before = text["y"]
        x, y = game.at(text)
        lines = [f"down 31 {x:.4f} {y:.4f}"]
        for step in range(1, 13):
            lines.append(f"move 31 {x:.4f} {y - step * 0.02:.4f}")
        lines.append(f"up 31 {x:.4f} {y - 0.24:.4f}")
        game.send(*lines)
        wait_for(lambda: game.find_in("item:kibble", "Bit Kibble", kind="Label", timeout=2)["y"] < before - 40
                 if any(w["name"] == "item:kibble" for w in game.ui_map()["widgets"]) else True, 5, "the scroll")
        time.sleep(0.5)
        if any(w["name"] == "item:kibble" for w in game.ui_map()["widgets"]):
            expect_owned(game, "item:kibble", 5, "a drag from a text")

        # Two thumbs in turn on Button Rush's moving key, a second apart so that every hit
        # scores one: the score counts the taps.
        game.tap(game.find("Play") if any(w["text"] == "Play" for w in game.ui_map()["widgets"])
                 else game.find("Play *"))
        game.wait_screen("activities")
        cards = sorted([w for w in game.ui_map()["widgets"] if w["kind"] == "Button" and w["text"] == "Play" and
                        w["y"] + w["h"] < game.ui_map()["window"]["h"] - 90], key=lambda w: w["y"])
        game.tap(cards[0])
        game.wait_screen("tap")
        for _ in range(2):
            key = game.find(name="rush_key")
            ax, ay = game.at(key)
            game.send(f"down 41 {ax:.4f} {ay:.4f}")
            key = game.find(name="rush_key")
            bx, by = game.at(key)
            game.send(f"down 42 {bx:.4f} {by:.4f}")
            time.sleep(1.2)
            game.send(f"up 41 {ax:.4f} {ay:.4f}")
            key = game.find(name="rush_key")
            bx, by = game.at(key)
            game.send(f"move 42 {bx:.4f} {by:.4f}", f"up 42 {bx:.4f} {by:.4f}")
            time.sleep(1.2)
        score, _ = rush_score(game)
        if score != 4:
            raise SystemExit(f"four thumb taps on the rush key scored {score}")
        # The platform's back key leaves the round.
        game.send("back")
        game.wait_screen("activities")

        # Memory runs short: the kept pictures go and the game carries on.
        game.send("lowmemory")

        # Landscape: the window turned on its side still takes taps where the map says.
        rotate(game)
        wait_for(lambda: (m := game.ui_map()) and m["window"]["w"] > m["window"]["h"], 10, "a landscape window")
        time.sleep(0.5)
        game.tap(game.find("Home"))
        game.wait_screen("home")

        # A quit waiting behind a flood of input is taken first.
        game.send("flood 30000", "quit")
        code = game.process.wait(timeout=30)
    finally:
        game.kill()
    saved = read_save(code, save_path)
    if saved["inventory"].get("kibble") != 5:
        raise SystemExit(f"{name}: the save holds {saved['inventory']} after five purchases")
    print(f"touch test on {name} passed")


def main():
    binary, out_dir, shim = sys.argv[1], sys.argv[2], sys.argv[3]
    work = tempfile.mkdtemp(prefix="velloran-touch-")
    ran = 0
    try:
        if not tools_missing():
            with Display() as display:
                def turn_x(game):
                    subprocess.run(["xdotool", "search", "--sync", "--name", "Velloran", "windowsize", "960", "540"],
                                   env=game.env, check=True)
                scenario(binary, shim, display, work, "X11", turn_x)
                ran += 1
        else:
            print(f"{', '.join(tools_missing())} not installed: skipping the touch test under Xvfb")
        if not sway_missing():
            with Sway(scale=1) as sway:
                def turn_sway(game):
                    sway.swaymsg("output", "HEADLESS-1", "transform", "90")
                scenario(binary, shim, sway, work, "Wayland", turn_sway)
                ran += 1
        else:
            print(f"{', '.join(sway_missing())} not installed: skipping the touch test on Wayland")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if ran else SKIP


if __name__ == "__main__":
    sys.exit(main())
