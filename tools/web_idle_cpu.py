#!/usr/bin/python3
"""What the idle home costs in headless Chromium beside the native window, in one run: for
each round, a fresh Chromium (the test helpers' flags) opens the built web game from
127.0.0.1, a new player is onboarded by taps found through the UI map, and once home has
settled the CPU time (utime + stime, and the reaped children's) of the whole Chromium
process tree (browser, renderer, GPU and utility processes) is read from /proc over the
measuring window. The page is measured at each viewport (CSS px, device scale) given, and
the native window of the same home screen is measured between them with window_cpu.py, so
both face the same load on the shared machine. With --anchors the plain SDL window that
repaints 20 times a second is measured each round too, for scale.

Also reports what Chromium used to draw and composite (SystemInfo's feature status), and
with --hidden-seconds the cost of a frozen page (Page.setWebLifecycleState), the nearest
headless Chromium comes to a page put away, and the page thawed while still hidden. The page's animation frames a second are counted
beside the CPU; --blank also measures Chromium on an empty page, the browser's own floor.

  tools/web_idle_cpu.py --site build/web/site --native build/release/velloran \\
      --anchors build/release/tools/window_anchor/velloran_window_anchor --seconds 45 --runs 3

Needs chromium, python3-websocket, Xvfb and xdotool."""

import argparse
import json
import os
import statistics
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import websocket  # noqa: E402
from browser import Browser, Server, chromium  # noqa: E402
from web_app_test import Game  # noqa: E402
import window_cpu  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")

# Counts the animation frames the page runs, to tell a sleeping game from a drawing one.
FRAME_COUNTER = """(function () {
  var ask = window.requestAnimationFrame.bind(window);
  window.__velloranFrames = 0;
  window.requestAnimationFrame = function (callback) {
    return ask(function (t) { window.__velloranFrames++; callback(t); });
  };
})();"""


def tree(root):
    """The pids of `root` and everything below it."""
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                parents[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            pass
    found, todo = {root}, [root]
    while todo:
        pid = todo.pop()
        for child, parent in parents.items():
            if parent == pid and child not in found:
                found.add(child)
                todo.append(child)
    return found


def tree_ticks(root):
    """Seconds of CPU per pid of the tree: its own and its reaped children's, so a helper
    that ends inside the window is still counted through its parent."""
    seconds = {}
    for pid in tree(root):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        seconds[pid] = sum(int(v) for v in fields[11:15]) / TICKS
    return seconds


def tree_seconds(before, after):
    return sum(t - before.get(pid, 0.0) for pid, t in after.items())


def compositing(browser):
    """What the GPU process reports: the feature status and the GL renderer."""
    version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{browser.port}/json/version"))
    ws = websocket.create_connection(version["webSocketDebuggerUrl"], timeout=30, suppress_origin=True)
    try:
        ws.send(json.dumps({"id": 1, "method": "SystemInfo.getInfo"}))
        while True:
            message = json.loads(ws.recv())
            if message.get("id") == 1:
                break
    finally:
        ws.close()
    gpu = message.get("result", {}).get("gpu", {})
    status = gpu.get("featureStatus", {})
    aux = gpu.get("auxAttributes", {})
    keys = ("gpu_compositing", "rasterization", "webgl", "webgl2", "2d_canvas")
    parts = [f"{k} {status[k]}" for k in keys if k in status]
    renderer = aux.get("glRenderer") or ", ".join(d.get("deviceString", "") for d in gpu.get("devices", []))
    return "; ".join(parts) + (f"; GL renderer {renderer}" if renderer else "")


def onboard(game, height):
    game.wait_screen("onboard", timeout=60)
    game.tap(game.find("Meet them"))
    game.tap(game.find("Choose your starter"))
    game.tap(game.find("Choose", visible_below=height))
    game.tap(game.find("Yes"))
    game.wait_screen("home")


def measure_page(site, view, seconds, warmup, hidden_seconds=0.0, report=None, blank=False):
    """CPU seconds per hour of Chromium's tree on the idle home (and frozen, if asked), or
    with `blank` on an empty page: what the browser costs before the game."""
    width, height, scale = view
    result = {}
    with tempfile.TemporaryDirectory(prefix="velloran-web-cpu-") as profile, \
            Browser(profile) as browser, Server(site) as server:
        page = browser.page()
        page.phone(width, height, scale)
        if blank:
            page.navigate("about:blank")
        else:
            page.send("Page.addScriptToEvaluateOnNewDocument", source=FRAME_COUNTER)
            page.navigate(server.url())
            onboard(Game(page), height)
        if report is not None and not blank and "compositing" not in report:
            report["compositing"] = compositing(browser)
            report["canvas"] = page.js(
                "(function () { var c = document.querySelector('canvas');"
                " return c ? c.width + 'x' + c.height : 'none'; })()")
        # Nothing asks the page anything while it is measured: the UI map is built on demand.
        time.sleep(warmup)
        frames = "window.__velloranFrames || 0"
        f0 = 0 if blank else page.js(frames)
        t0, m0 = time.time(), tree_ticks(browser.process.pid)
        time.sleep(seconds)
        t1, m1 = time.time(), tree_ticks(browser.process.pid)
        f1 = 0 if blank else page.js(frames)
        result["cpu_per_hour"] = tree_seconds(m0, m1) / (t1 - t0) * 3600.0
        result["fps"] = (f1 - f0) / (t1 - t0)
        if hidden_seconds > 0:
            page.send("Page.setWebLifecycleState", state="frozen")
            time.sleep(2.0)
            t0, m0 = time.time(), tree_ticks(browser.process.pid)
            time.sleep(hidden_seconds)
            t1, m1 = time.time(), tree_ticks(browser.process.pid)
            result["frozen_per_hour"] = tree_seconds(m0, m1) / (t1 - t0) * 3600.0
            page.send("Page.setWebLifecycleState", state="active")
            result["after_freeze"] = page.js("document.visibilityState")
            if result["after_freeze"] == "hidden":
                # Thawed but still hidden: the page runs, the game's own hidden path holds.
                f0 = page.js(frames)
                t0, m0 = time.time(), tree_ticks(browser.process.pid)
                time.sleep(hidden_seconds)
                t1, m1 = time.time(), tree_ticks(browser.process.pid)
                result["hidden_per_hour"] = tree_seconds(m0, m1) / (t1 - t0) * 3600.0
                result["hidden_fps"] = (page.js(frames) - f0) / (t1 - t0)
        page.close()
    return result


def parse_view(text):
    size, _, scale = text.partition("@")
    width, height = (int(v) for v in size.lower().split("x"))
    return width, height, float(scale or 1.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"), help="the finished web build")
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "release", "velloran"),
                        help="the native game, measured at 540x960 (none: skip it)")
    parser.add_argument("--anchors", metavar="BINARY", help="window_anchor: also the 20 fps repainting window")
    parser.add_argument("--view", action="append", type=parse_view, metavar="WxH[@SCALE]",
                        help="a viewport in CSS px and its device scale (default 540x960@1 and 412x915@2.625)")
    parser.add_argument("--seconds", type=float, default=45.0, help="length of one measuring window")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=8.0, help="seconds home is left to settle first")
    parser.add_argument("--blank", action="store_true",
                        help="each round, also Chromium on an empty page of the first viewport")
    parser.add_argument("--hidden-seconds", type=float, default=30.0,
                        help="in the last round, also measure the frozen page this long (0: don't)")
    args = parser.parse_args()
    if chromium() is None:
        raise SystemExit("no chromium")
    views = args.view or [(540, 960, 1.0), (412, 915, 2.625)]
    names = [f"{w}x{h}@{s:g}" for w, h, s in views]
    native = None if args.native == "none" else args.native
    rows = {name: [] for name in names}
    natives, anchors, blanks, frozen, hidden_by = [], [], [], {}, {}
    report = {}
    for run in range(args.runs):
        for i, (view, name) in enumerate(zip(views, names)):
            hidden = args.hidden_seconds if run == args.runs - 1 else 0.0
            r = measure_page(args.site, view, args.seconds, args.warmup, hidden, report)
            rows[name].append(r["cpu_per_hour"])
            line = f"run {run + 1}: chromium {name} {r['cpu_per_hour']:.1f} CPU s/h, {r['fps']:.1f} animation frames/s"
            if "frozen_per_hour" in r:
                frozen[name] = r["frozen_per_hour"]
                line += f", frozen {r['frozen_per_hour']:.1f} s/h (then {r['after_freeze']})"
                if "hidden_per_hour" in r:
                    hidden_by[name] = r["hidden_per_hour"]
                    line += f", thawed and hidden {r['hidden_per_hour']:.1f} s/h, {r['hidden_fps']:.1f} frames/s"
            print(line, flush=True)
            # The native window between the pages, so neither gets the quieter minutes.
            if i == 0 and native:
                n = window_cpu.measure(native, (540, 960), "idle", args.seconds, args.warmup)
                natives.append(n["cpu_per_hour"])
                print(f"run {run + 1}: native 540x960 {n['cpu_per_hour']:.1f} CPU s/h", flush=True)
        if args.blank:
            b = measure_page(args.site, views[0], args.seconds, args.warmup, blank=True)
            blanks.append(b["cpu_per_hour"])
            print(f"run {run + 1}: chromium {names[0]} empty page {b['cpu_per_hour']:.1f} CPU s/h", flush=True)
        if args.anchors:
            a = window_cpu.measure_anchor(args.anchors, "repaint", (540, 960), args.seconds, args.warmup)
            anchors.append(a)
            print(f"run {run + 1}: 20 fps anchor {a:.1f} CPU s/h", flush=True)
    print(f"compositing: {report.get('compositing')}; canvas {report.get('canvas')} px")
    print(f"{args.runs} x {args.seconds:g} s, medians in CPU s/h:")
    native_median = statistics.median(natives) if natives else None
    anchor_median = statistics.median(anchors) if anchors else None
    if native_median is not None:
        print(f"  native 540x960            {native_median:8.1f}")
    for name in names:
        median = statistics.median(rows[name])
        line = f"  chromium {name:<16} {median:8.1f}"
        if native_median:
            line += f"  {median / native_median:.1f}x native"
        if anchor_median:
            line += f", {median / anchor_median:.2f}x the 20 fps anchor"
        if name in frozen:
            line += f"; frozen {frozen[name]:.1f}"
        if name in hidden_by:
            line += f", thawed and hidden {hidden_by[name]:.1f}"
        print(line)
    if blanks:
        print(f"  chromium empty page {names[0]:<8}{statistics.median(blanks):8.1f}")
    if anchor_median is not None:
        print(f"  20 fps anchor 540x960     {anchor_median:8.1f}")


if __name__ == "__main__":
    sys.exit(main())
