#!/usr/bin/env python3
"""The web game as an installed app: the manifest parses and the page is installable; once
loaded, the game starts again with the server gone and the network off; a new build served
later replaces the kept one at the next start, and its cache replaces the old one.

usage: offline_test.py WEB_DIR (a built and finished web game)"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SKIP, Browser, Server, chromium  # noqa: E402

# The game runs and shows a screen (the page's UI map names it).
STARTED = "!!(window.velloranUiMap && (window.velloranUiMap() || {}).screen)"
MARK = "document.querySelector('meta[name=velloran-build]')?.content || ''"


def new_build(site):
    """What a later build changes: the page and, with it, the build hash the worker names."""
    index = os.path.join(site, "index.html")
    page = open(index, encoding="utf-8").read()
    open(index, "w", encoding="utf-8").write(page.replace("<head>", '<head><meta name="velloran-build" content="next">', 1))
    worker = os.path.join(site, "sw.js")
    text = open(worker, encoding="utf-8").read()
    old = re.search(r"const BUILD = '([0-9a-f]+)';", text).group(1)
    open(worker, "w", encoding="utf-8").write(text.replace(old, "f" * len(old)))
    return "velloran-" + old, "velloran-" + "f" * len(old)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if chromium() is None:
        print("no chromium: skipped")
        return SKIP
    site = tempfile.mkdtemp(prefix="velloran-site-")
    try:
        shutil.copytree(sys.argv[1], site, dirs_exist_ok=True)
        with Browser() as browser:
            with Server(site) as server:
                port = server.port
                page = browser.page()
                page.navigate(server.url())
                page.wait(STARTED, what="the game to start")
                manifest = page.send("Page.getAppManifest")
                assert manifest["errors"] == [], manifest["errors"]
                assert '"display": "standalone"' in manifest["data"]
                installable = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
                assert installable == [], installable
                page.wait("navigator.serviceWorker.controller !== null", what="the worker to keep the game")

            # The server is gone and the network off: the kept game starts.
            page.offline(True)
            page.reload()
            page.wait(STARTED, what="the game to start offline")
            started = time.time()
            # The phone is switched off and on again: the emulated network goes with it.
            browser.stop()
            browser.start()
            page = browser.page()

            with Server(site, port) as server:
                old_cache, new_cache = new_build(site)
                # This start still runs the kept build and finds the new one.
                page.navigate(server.url())
                page.wait(STARTED)
                assert page.js(MARK) == "", "the kept build runs while the new one is fetched"
                page.wait("navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))",
                          what="the new build to be fetched and wait")
                # The next start (a reload keeps the old page's worker, so the page asks the
                # new one to take over) runs the new build, and only its cache is left.
                page.reload()
                page.wait(STARTED + " && " + MARK + " === 'next'", what="the new build at the next start")
                page.wait(f"caches.keys().then(k => JSON.stringify(k) === JSON.stringify(['{new_cache}']))",
                          what=f"only {new_cache} to be kept (not {old_cache})")
            page.offline(True)
            page.reload()
            page.wait(STARTED + " && " + MARK + " === 'next'", what="the new build to start offline")
            print(f"offline: kept, started offline, replaced by a new build ({time.time() - started:.1f} s)")
    finally:
        shutil.rmtree(site, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
