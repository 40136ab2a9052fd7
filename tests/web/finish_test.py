#!/usr/bin/env python3
"""finish_web_app.py on a small built directory: every icon the manifest names is painted at
the size it claims; the worker lists every shipped file and nothing else (not itself, not a
hidden file); its build hash changes with any shipped byte and only then; a page that does
not link the manifest or the worker's script is refused.

usage: finish_test.py NATIVE_ICONGEN"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(SOURCE, "tools", "webapp", "finish_web_app.py")
PAGE = ('<!doctype html><html><head><link rel="manifest" href="manifest.webmanifest">'
        '<script src="offline.js"></script></head><body></body></html>')


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def finish(site, icongen):
    return subprocess.run([sys.executable, TOOL, site, "--icongen", icongen, "--resource-dir", SOURCE],
                          capture_output=True, text=True)


def worker(site):
    text = open(os.path.join(site, "sw.js")).read()
    build = re.search(r"const BUILD = '([0-9a-f]{16})';", text).group(1)
    files = json.loads("[" + re.search(r"const FILES = \[(.*)\];", text).group(1) + "]")
    return build, files


def main():
    icongen = sys.argv[1]
    site = tempfile.mkdtemp(prefix="velloran-finish-")
    try:
        os.makedirs(os.path.join(site, "data"))
        open(os.path.join(site, "index.html"), "w").write(PAGE)
        open(os.path.join(site, "velloran.wasm"), "wb").write(b"\0asm-one")
        open(os.path.join(site, "data", "a.json"), "w").write("{}")
        open(os.path.join(site, ".hidden"), "w").write("not shipped")
        result = finish(site, icongen)
        assert result.returncode == 0, result.stderr

        manifest = json.load(open(os.path.join(site, "manifest.webmanifest")))
        assert manifest["display"] == "standalone" and manifest["orientation"] == "portrait"
        purposes = set()
        for icon in manifest["icons"]:
            width, height = png_size(os.path.join(site, icon["src"]))
            assert f"{width}x{height}" == icon["sizes"], icon
            purposes.add((icon["purpose"], icon["sizes"]))
        assert {("any", "192x192"), ("any", "512x512"), ("maskable", "512x512")} <= purposes, purposes
        assert png_size(os.path.join(site, "icons", "apple-touch-icon.png")) == (180, 180)

        build, files = worker(site)
        shipped = sorted(os.path.relpath(os.path.join(r, n), site) for r, _, ns in os.walk(site) for n in ns)
        assert files == [f for f in shipped if f not in ("sw.js", ".hidden")], files

        # The same files give the same build; one changed byte gives another.
        assert finish(site, icongen).returncode == 0 and worker(site)[0] == build
        open(os.path.join(site, "velloran.wasm"), "wb").write(b"\0asm-two")
        assert finish(site, icongen).returncode == 0 and worker(site)[0] != build

        for missing in ('rel="manifest"', "offline.js"):
            open(os.path.join(site, "index.html"), "w").write(PAGE.replace(missing, "x"))
            result = finish(site, icongen)
            assert result.returncode != 0 and missing in result.stderr, (missing, result.stderr)
    finally:
        shutil.rmtree(site, ignore_errors=True)
    print("finish_web_app: icons, worker list and build hash as they should be")
    return 0


if __name__ == "__main__":
    sys.exit(main())
