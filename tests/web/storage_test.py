#!/usr/bin/env python3
"""The web build's files under IndexedDB, through the storage probe page: a browser killed
at any moment of a copy leaves the old pair of files or the new pair, never a mix or
nothing; a full quota and a browser that refuses storage are answered as failures, and the
database keeps what it held.

usage: storage_test.py PROBE_DIR (holding storage_probe.html, .js and .wasm)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SKIP, Browser, Server, chromium  # noqa: E402

ENOSPC_TEXT = "No space left on device"
EACCES_TEXT = "Permission denied"
BIG = 4 << 20  # a copy that takes the browser a while to commit
# Storage that a browser refuses (site data blocked) throws when the database is opened.
REFUSE = ("IDBFactory.prototype.open = function () {"
          " throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };")


def start(browser, server, refuse=False):
    page = browser.page()
    if refuse:
        page.send("Page.addScriptToEvaluateOnNewDocument", source=REFUSE)
    page.navigate(server.url("storage_probe.html"))
    return page, page.wait("window.probeLoaded", what="the probe to start")


def save(page, generation, size=64):
    assert page.js(f"Module._probe_save({generation}, {size})") == 0


def answer(page, count):
    return page.wait(f"window.probeAnswers && window.probeAnswers.length >= {count} && window.probeAnswers",
                     what=f"{count} answers")[count - 1]


def check_kills(browser, server):
    page, _ = start(browser, server)
    save(page, 1)
    assert answer(page, 1) == [1, "lasting"]
    outcomes = []
    generation = 1
    # From at once to well after the commit: each kill lands in a different moment of a copy.
    for delay_ms in (0, 0, 5, 20, 50, 100, 200, 400, 1500):
        generation += 1
        page.js(f"Module._probe_save({generation}, {BIG}); new Promise(r => setTimeout(r, {delay_ms}))")
        browser.kill()
        browser.start()
        page, loaded = start(browser, server)
        assert loaded["save"] == loaded["backup"], f"a mix after a kill at {delay_ms} ms: {loaded}"
        found = int(loaded["save"])
        assert found in (generation - 1, generation), f"neither save after a kill at {delay_ms} ms: {loaded}"
        outcomes.append("new" if found == generation else "old")
        if found != generation:
            # The next trial starts from what this start found.
            save(page, generation)
            assert answer(page, 1) == [generation, "lasting"]
    print("kills during a copy found:", " ".join(outcomes))


def check_full(browser, server):
    page, loaded = start(browser, server)
    kept = loaded["save"]
    origin = server.url("")[:-1]
    page.send("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
    save(page, 90, 200000)
    assert answer(page, 1) == [90, ENOSPC_TEXT]
    page.send("Storage.overrideQuotaForOrigin", origin=origin)
    page.js("window.probeAnswers = []")
    save(page, 91)
    assert answer(page, 1) == [91, "lasting"], "a copy after space was made"
    page.navigate(server.url("storage_probe.html"))
    assert page.wait("window.probeLoaded")["save"] == "91"
    return kept


def check_refused(browser, server):
    page, loaded = start(browser, server, refuse=True)
    assert loaded["save"] == "none", "nothing can be read from refused storage"
    save(page, 95)
    assert answer(page, 1) == [95, EACCES_TEXT]
    browser.stop()
    browser.start()
    page, loaded = start(browser, server)
    assert loaded["save"] == "91", f"a refused session replaced the save: {loaded}"


def check_cleared(browser, server):
    page, _ = start(browser, server)
    origin = server.url("")[:-1]
    page.send("Storage.clearDataForOrigin", origin=origin, storageTypes="indexeddb")
    save(page, 97)
    assert answer(page, 1) == [97, "lasting"], "the database opened again after its data was cleared"
    page.navigate(server.url("storage_probe.html"))
    assert page.wait("window.probeLoaded")["save"] == "97"


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if chromium() is None:
        print("no chromium: skipped")
        return SKIP
    with Server(sys.argv[1]) as server, Browser() as browser:
        check_kills(browser, server)
        check_full(browser, server)
        check_refused(browser, server)
        check_cleared(browser, server)
    print("storage: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
