#!/usr/bin/env python3
"""Makes a built web game installable and playable offline: paints the icons a phone asks
for, adds the web app manifest and the service worker's page script, and writes the service
worker with the list of every file the game ships and a build hash of their contents.

usage: finish_web_app.py OUTPUT_DIR --icongen NATIVE_ICONGEN [--resource-dir DIR]

Run it last: the hash and the list cover whatever OUTPUT_DIR holds then."""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(SOURCE, "web")
# What the worker itself is and what a server adds: never in its own list.
NOT_SHIPPED = {"sw.js"}


def shipped_files(out):
    files = []
    for root, dirs, names in os.walk(out):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in names:
            path = os.path.relpath(os.path.join(root, name), out).replace(os.sep, "/")
            if path not in NOT_SHIPPED and not name.startswith("."):
                files.append(path)
    return sorted(files)


def build_hash(out, files):
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b"\0")
        with open(os.path.join(out, path), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--icongen", required=True, help="the native velloran_icongen")
    parser.add_argument("--resource-dir", default=SOURCE, help="the directory holding data/")
    args = parser.parse_args()

    icons = os.path.join(args.out, "icons")
    subprocess.run([args.icongen, "--web", icons, args.resource_dir], check=True)
    for name in ("manifest.webmanifest", "offline.js"):
        shutil.copyfile(os.path.join(WEB, name), os.path.join(args.out, name))

    index = os.path.join(args.out, "index.html")
    page = open(index, encoding="utf-8").read() if os.path.exists(index) else ""
    for needed in ('rel="manifest"', "offline.js"):
        if needed not in page:
            print(f"finish_web_app: index.html does not link {needed}", file=sys.stderr)
            return 1

    files = shipped_files(args.out)
    build = build_hash(args.out, files)
    worker = open(os.path.join(WEB, "sw.js"), encoding="utf-8").read()
    worker = worker.replace("@BUILD@", build).replace("/*@FILES@*/", ", ".join(json.dumps(f) for f in files))
    with open(os.path.join(args.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print(f"web app: build {build}, {len(files)} files kept for offline starts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
