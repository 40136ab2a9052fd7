#!/usr/bin/env python3
"""The web game as a phone player meets it, in headless Chromium at 412x915 and device
scale 2.625, with taps found through the UI map: a new player's onboarding and a feed; the
creature, coins and inventory still there after a reload; a start with the network off; a
corrupt save replaced by its backup under IndexedDB; a save while the quota is full or the
browser refuses storage reported as failed, and the kept save left alone.

usage: web_app_test.py WEB_DIR OUTPUT_DIR (a built and finished web game; screenshots go
to OUTPUT_DIR)"""

import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SKIP, Browser, Server, chromium  # noqa: E402

FAILED_TOAST = "Could not save. Is the disk full?"
CORRUPT = '{"coins": 12, "creatures": {'
REFUSE = ("IDBFactory.prototype.open = function () {"
          " throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };")

# The page script's database, read and written beside the game as a test's own hand.
DB = """(function (name, value) {
  return new Promise(function (resolve, reject) {
    var request = indexedDB.open('velloran', 1);
    request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
    request.onerror = function () { reject(request.error); };
    request.onsuccess = function () {
      var db = request.result;
      var writing = value !== undefined;
      var transaction = db.transaction('files', writing ? 'readwrite' : 'readonly');
      var store = transaction.objectStore('files');
      var got = writing ? store.put(new TextEncoder().encode(value), name) : store.get(name);
      transaction.oncomplete = function () {
        db.close();
        resolve(writing ? true : (got.result ? new TextDecoder().decode(got.result) : null));
      };
      transaction.onabort = function () { db.close(); reject(transaction.error); };
    };
  });
})"""


class Game:
    """The game in a tab: its UI map, taps on what the map shows, its saves in IndexedDB."""

    def __init__(self, page):
        self.page = page

    def ui_map(self):
        # The page's own accessor: rectangles in CSS pixels of the page.
        return self.page.settled_js("window.velloranUiMap ? window.velloranUiMap() : null")

    def wait_screen(self, name, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            m = self.ui_map()
            if m and m.get("screen") == name:
                return m
            time.sleep(0.1)
        raise AssertionError(f"no {name} screen (on {m and m.get('screen')})\n" + "\n".join(self.page.console[-15:]))

    def find(self, text=None, kind="Button", name=None, timeout=15, visible_below=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for widget in (self.ui_map() or {}).get("widgets", []):
                if kind and widget["kind"] != kind:
                    continue
                if text is not None and widget["text"] != text:
                    continue
                if name is not None and widget["name"] != name:
                    continue
                if visible_below is not None and widget["y"] + widget["h"] > visible_below:
                    continue
                return widget
            time.sleep(0.1)
        raise AssertionError(f"no {kind} {text or name}\n" + "\n".join(self.page.console[-15:]))

    def shows(self, text, kind="Label"):
        return any(w["kind"] == kind and w["text"] == text for w in (self.ui_map() or {}).get("widgets", []))

    def tap(self, widget):
        self.page.tap(widget["x"] + widget["w"] / 2, widget["y"] + widget["h"] / 2)
        time.sleep(0.3)

    def number(self, prefix):
        for widget in self.ui_map()["widgets"]:
            match = re.fullmatch(prefix + r" (-?\d+)", widget["text"])
            if widget["kind"] == "Label" and match:
                return int(match.group(1))
        raise AssertionError(f"no {prefix} on screen")

    def stored(self, name="save_game.json"):
        text = self.page.js(f"{DB}({json.dumps(name)})")
        return text

    def saved(self):
        """The stored save as a document; None while there is none, or it is not JSON."""
        try:
            return json.loads(self.stored() or "null")
        except ValueError:
            return None

    def wait_saved(self, check, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            doc = self.saved()
            if doc and check(doc):
                return doc
            time.sleep(0.2)
        raise AssertionError(f"the save in IndexedDB never showed {what}: {self.saved()}")

    def store(self, name, text):
        self.page.js(f"{DB}({json.dumps(name)}, {json.dumps(text)})")


def start(page, url):
    page.navigate(url)
    return Game(page)


def feeds(doc):
    return doc["creatures"][doc["active_creature_id"]]["feeds"]


def feed(game):
    game.tap(game.find("Feed"))
    game.tap(game.find(kind="Button", name="tap_zone"))


def new_player(game, out):
    game.wait_screen("onboard")
    game.tap(game.find("Meet them"))
    game.tap(game.find("Choose your starter"))
    game.tap(game.find("Choose", visible_below=915))
    game.tap(game.find("Yes"))
    game.wait_screen("home")
    feed(game)
    doc = game.wait_saved(lambda d: d.get("onboarded") and d.get("creatures") and feeds(d) == 1, "the feed")
    game.page.screenshot(os.path.join(out, "web_home_412x915.png"))
    return doc


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if chromium() is None:
        print("no chromium: skipped")
        return SKIP
    web_dir, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with Browser() as browser, Server(web_dir) as server:
        page = browser.page()
        page.phone()
        game = start(page, server.url())
        first = new_player(game, out)
        creature = first["active_creature_id"]

        # A reload: the same creature, coins and inventory.
        page.reload()
        game.wait_screen("home")
        assert game.number("Coins") == first["coins"], "the coins after a reload"
        after = game.saved()
        assert after["active_creature_id"] == creature and feeds(after) == 1, after
        assert after["inventory"] == first["inventory"], (after["inventory"], first["inventory"])
        # The first save of a session that loaded cleanly keeps the loaded save as the backup.
        feed(game)
        game.wait_saved(lambda d: feeds(d) == 2, "the second feed")

        # The network off: the game still starts, from the worker's cache.
        page.wait("navigator.serviceWorker.controller !== null", what="the worker to keep the game")
        page.offline(True)
        page.reload()
        game.wait_screen("home")
        page.screenshot(os.path.join(out, "web_home_offline.png"))
        page.offline(False)

        # A corrupt save: the backup is loaded and the corrupt text kept aside. The game is
        # away (another page of the site) while the save is spoiled.
        backup = game.stored("save_game.bak.json")
        assert backup and feeds(json.loads(backup)) == 1, "the backup: the save the second start loaded"
        page.navigate(server.url("manifest.webmanifest"))
        page.wait("document.readyState === 'complete'")
        game.store("save_game.json", CORRUPT)
        game = start(page, server.url())
        game.wait_screen("home")
        page.wait(f"{DB}('save_game.corrupt.json').then(t => t === {json.dumps(CORRUPT)})",
                  what="the corrupt save kept aside in IndexedDB")
        assert game.number("Coins") == json.loads(backup)["coins"], "the backup's coins"

        # A full quota: the save is reported as failed, and the kept save is untouched (here
        # still the corrupt one: nothing has been saved since the backup was loaded).
        kept = game.stored()
        origin = server.url("")[:-1]
        page.send("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
        feed(game)
        game.find(FAILED_TOAST, kind="Label", timeout=30)
        assert game.stored() == kept, "a save that did not fit changed the kept one"
        page.send("Storage.overrideQuotaForOrigin", origin=origin)
        # With room again, the autosave tries once more and the feed is kept.
        game.wait_saved(lambda d: feeds(d) == feeds(json.loads(backup)) + 1, "the feed saved once there was room")

        # Storage refused: the game starts as new, cannot save, says so, and the kept save
        # is still there once storage is allowed again.
        kept = game.stored()
        script = page.send("Page.addScriptToEvaluateOnNewDocument", source=REFUSE)["identifier"]
        page.reload()
        game.wait_screen("onboard")
        game.tap(game.find("Meet them"))
        game.tap(game.find("Choose your starter"))
        game.tap(game.find("Choose", visible_below=915))
        game.tap(game.find("Yes"))
        game.find(FAILED_TOAST, kind="Label", timeout=30)
        page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        page.reload()
        game.wait_screen("home")
        back = game.saved()
        was = json.loads(kept)
        assert (back["active_creature_id"], feeds(back), back["coins"]) == (was["active_creature_id"], feeds(was), was["coins"]), \
            "a session without storage replaced the save"
    print("web app: new player, reload, offline, corrupt save, full and refused storage passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
