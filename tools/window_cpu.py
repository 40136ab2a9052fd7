#!/usr/bin/env python3
"""What the real game window costs while a player leaves it open: starts the binary under a
private Xvfb on a small home-screen save, waits for the home screen, optionally resizes,
hides (unmaps) the window or holds a button pressed, then reads the process's CPU time from
/proc over a measuring window. Prints CPU seconds per hour for each run and their median;
with frame tracing it also gives frames per second and CPU milliseconds per frame.

  tools/window_cpu.py build/release/velloran --size 540x960 --seconds 120 --runs 3
  tools/window_cpu.py build/release/velloran --size 1080x1920 --state hidden
  tools/window_cpu.py build/release/velloran --size 1080x1920 --state pressed --seconds 30
  tools/window_cpu.py build/release/velloran --size 1440x2560 --state dragging --seconds 30
  tools/window_cpu.py build/release/velloran --startup 5      # median time to the first frame

Needs Xvfb and xdotool (scripts/install-deps.sh installs them)."""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        # Fields after the command name (which may hold spaces) start at the last ")".
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wait_for(predicate, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit(f"timed out waiting for {what}")


class Xvfb:
    def __init__(self, width, height):
        self.geometry = f"{width}x{height}x24"

    def __enter__(self):
        for number in range(150, 250):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", self.geometry, "-nolisten", "tcp"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            if self.server.poll() is None:
                self.name = f":{number}"
                return self
        raise SystemExit("no free X display")

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=10)


def home_save(data_dir):
    os.makedirs(data_dir, exist_ok=True)
    with open(os.path.join(data_dir, "save_game.json"), "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 77, "tutorial_step": 0,
                   "creatures": {"pipbit": {"nickname": "Tester"}}}, f)


class Run:
    """One start of the game on its own display and data folder."""

    def __init__(self, binary, display, work):
        self.map_path = os.path.join(work, "ui_map.json")
        self.env = dict(os.environ, DISPLAY=display, VELLORAN_UI_MAP=self.map_path, VELLORAN_TRACE_FRAMES="1",
                        ALSOFT_DRIVERS="null", MESA_SHADER_CACHE_DIR=os.path.join(work, "mesa"),
                        ASAN_OPTIONS="detect_leaks=0")
        data = os.path.join(work, "data")
        home_save(data)
        self.err_path = os.path.join(work, "stderr.txt")
        self.err = open(self.err_path, "w")
        self.started = time.time()
        self.process = subprocess.Popen([binary, "--data-dir", data], env=self.env, stderr=self.err,
                                        stdout=subprocess.DEVNULL)
        self.window = None

    def ui_map(self):
        try:
            with open(self.map_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait_home(self):
        wait_for(lambda: (m := self.ui_map()) and m["screen"] == "home", 30, "the home screen")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, check=True).stdout

    def find_window(self):
        if self.window is None:
            self.window = wait_for(lambda: subprocess.run(["xdotool", "search", "--name", "Velloran"], env=self.env,
                                                          capture_output=True, text=True).stdout.split(), 10,
                                   "the window")[0]
        return self.window

    def button(self, text):
        def look():
            m = self.ui_map()
            for widget in (m or {}).get("widgets", []):
                if widget["kind"] == "Button" and widget["text"] == text:
                    return widget
            return None
        return wait_for(look, 10, f"the {text} button")

    def label_starting(self, text):
        def look():
            m = self.ui_map()
            for widget in (m or {}).get("widgets", []):
                if widget["kind"] == "Label" and widget["text"].startswith(text):
                    return widget
            return None
        return wait_for(look, 10, f"the label {text}")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=30)
        self.err.close()
        with open(self.err_path) as f:
            return f.read()


def measure(binary, size, state, seconds, warmup, verbose=False):
    width, height = size
    with Xvfb(max(width, 1080), max(height, 1920)) as display:
        work = tempfile.mkdtemp(prefix="velloran-cpu-")
        try:
            run = Run(binary, display.name, work)
            try:
                run.wait_home()
                window = run.find_window()
                if (width, height) != (540, 960):
                    run.xdotool("windowsize", window, str(width), str(height))
                    # The map is written again once the new size is laid out.
                    wait_for(lambda: (m := run.ui_map()) and m.get("widgets") and
                             max(w["y"] + w["h"] for w in m["widgets"]) > 960, 10, "the resized layout")
                if state == "hidden":
                    run.xdotool("windowunmap", window)
                elif state == "dragging":
                    tips = run.label_starting("Feed your Zeradod")
                    grab = (int(tips["x"] + 40), int(tips["y"] + tips["h"] / 2))
                    run.xdotool("mousemove", "--window", window, str(grab[0]), str(grab[1]), "mousedown", "1")
                elif state == "pressed":
                    feed = run.button("Feed")
                    run.xdotool("mousemove", "--window", window, str(int(feed["x"] + feed["w"] / 2)),
                                str(int(feed["y"] + feed["h"] / 2)), "mousedown", "1")
                time.sleep(warmup)
                t0, c0 = time.time(), cpu_seconds(run.process.pid)
                if state == "dragging":
                    # Drags the page up and down without letting go: a frame for every move.
                    step = 0
                    while time.time() < t0 + seconds:
                        offset = 60 - abs(step % 240 - 120)
                        run.xdotool("mousemove", "--window", window, str(grab[0]), str(grab[1] + offset))
                        step += 4
                else:
                    time.sleep(seconds)
                t1, c1 = time.time(), cpu_seconds(run.process.pid)
                if state in ("pressed", "dragging"):
                    run.xdotool("mouseup", "1")
                stopped = time.time()
            finally:
                err = run.stop()
        finally:
            shutil.rmtree(work, ignore_errors=True)
    if verbose:
        sys.stdout.write("".join(line + "\n" for line in err.splitlines()
                                 if line.startswith("velloran:") and "presented by" not in line))
    result = {"cpu_per_hour": (c1 - c0) / (t1 - t0) * 3600.0}
    counts = [(float(t), int(n)) for n, t in re.findall(r"(\d+) frames presented by ([\d.]+) s", err)]
    frames = re.search(r"median of (\d+) frames", err)
    first = re.search(r"first frame presented ([\d.]+) ms", err)
    inside = [c for c in counts if t0 - run.started <= c[0] <= t1 - run.started]
    if len(inside) >= 2:
        # Frames counted inside the measuring window.
        fps = (inside[-1][1] - inside[0][1]) / (inside[-1][0] - inside[0][0])
        result["fps"] = fps
        result["cpu_ms_per_frame"] = (c1 - c0) / (t1 - t0) / fps * 1000.0 if fps > 0 else 0.0
    elif frames and first:
        # Frames over the whole run, spread evenly: the loop is steady once home is shown.
        span = stopped - run.started - float(first.group(1)) / 1000.0
        fps = int(frames.group(1)) / span
        result["fps"] = fps
        result["cpu_ms_per_frame"] = (c1 - c0) / (t1 - t0) / fps * 1000.0 if fps > 0 else 0.0
    return result


def startup(binary, count):
    times = []
    with Xvfb(1080, 1920) as display:
        for _ in range(count):
            work = tempfile.mkdtemp(prefix="velloran-start-")
            try:
                run = Run(binary, display.name, work)
                run.wait_home()
                time.sleep(0.5)
                err = run.stop()
            finally:
                shutil.rmtree(work, ignore_errors=True)
            first = re.search(r"first frame presented ([\d.]+) ms", err)
            if not first:
                raise SystemExit("the game printed no first-frame time")
            times.append(float(first.group(1)))
    print(f"first frame (ms): {', '.join(f'{t:.1f}' for t in times)}; median {statistics.median(times):.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--size", default="540x960", help="window size WxH (default 540x960)")
    parser.add_argument("--state", choices=["idle", "hidden", "pressed", "dragging"], default="idle",
                        help="home screen left alone, the window unmapped, the Feed button held down, or the "
                             "page dragged up and down without a pause")
    parser.add_argument("--seconds", type=float, default=120.0, help="length of one measuring window")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=3.0, help="seconds to settle before measuring")
    parser.add_argument("--verbose", action="store_true", help="also print the game's frame trace")
    parser.add_argument("--startup", type=int, metavar="N", help="instead: time N starts to the first frame")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise SystemExit(f"{tool} is not installed (scripts/install-deps.sh)")
    if args.startup:
        startup(args.binary, args.startup)
        return
    size = tuple(int(v) for v in args.size.lower().split("x"))
    results = []
    for i in range(args.runs):
        r = measure(args.binary, size, args.state, args.seconds, args.warmup, args.verbose)
        results.append(r)
        extra = ""
        if "fps" in r:
            extra = f", {r['fps']:.1f} fps, {r['cpu_ms_per_frame']:.2f} ms CPU per frame"
        print(f"run {i + 1}: {r['cpu_per_hour']:.1f} CPU s/h{extra}", flush=True)
    median = statistics.median(r["cpu_per_hour"] for r in results)
    line = f"{args.size} {args.state}, {args.runs} x {args.seconds:g} s: median {median:.1f} CPU s/h"
    if all("fps" in r for r in results):
        line += (f", {statistics.median(r['fps'] for r in results):.1f} fps, "
                 f"{statistics.median(r['cpu_ms_per_frame'] for r in results):.2f} ms CPU per frame")
    print(line)


if __name__ == "__main__":
    sys.exit(main())
