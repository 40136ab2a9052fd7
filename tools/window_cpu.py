#!/usr/bin/env python3
"""What the real game window costs while a player leaves it open: starts the binary under a
private Xvfb on a small home-screen save, waits for the home screen, optionally opens
another screen, resizes, hides (unmaps) the window or holds a button pressed, then reads the
process's CPU time from /proc over a measuring window. Prints CPU seconds per hour for each
run and their median; with frame tracing it also gives frames per second and CPU
milliseconds per frame.

The game keeps its UI map (VELLORAN_UI_MAP) only while the tool finds its way; before
measuring the tool pauses it, so the figures are what players pay (--with-map keeps it).
Sound goes to OpenAL's null driver, or with --audio pulse to a private PulseAudio server
with a null sink that the tool starts, whose CPU is counted beside the game's. The save has
the music off and sounds on (--music turns the music on).

With --anchors BINARY (tools/window_anchor, built as velloran_window_anchor) each run also
measures two plain SDL windows of the same size in the same way: one waiting with a
one-second timeout and one repainting a 300 x 300 square 20 times a second, and prints the
game's cost as a ratio to each.

  tools/window_cpu.py build/release/velloran --size 540x960 --seconds 120 --runs 3
  tools/window_cpu.py build/release/velloran --size 1080x1920 --state hidden
  tools/window_cpu.py build/release/velloran --screen shop --audio pulse \
      --anchors build/release/tools/window_anchor/velloran_window_anchor
  tools/window_cpu.py build/release/velloran --size 1080x1920 --state pressed --seconds 30
  tools/window_cpu.py build/release/velloran --size 1440x2560 --state dragging --seconds 30
  tools/window_cpu.py build/release/velloran --startup 5      # median time to the first frame

Needs Xvfb and xdotool (scripts/install-deps.sh installs them), and pulseaudio for
--audio pulse."""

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


def process_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        # Fields after the command name (which may hold spaces) start at the last ")".
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def thread_nanoseconds(pid):
    times = {}
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    times[task] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        pass
    return times


class CpuMark:
    """A process's CPU time at one moment, for the difference to a later one. The threads'
    own nanosecond counts tell a window waiting a second at a time from one doing nothing,
    which the process's 10 ms clock ticks cannot; a thread that ends in between takes its
    count with it, so where the ticks say more was spent, the ticks hold."""

    def __init__(self, pid):
        self.pid = pid
        self.ticks = process_ticks(pid)
        self.threads = thread_nanoseconds(pid)

    def seconds_until(self, later):
        precise = sum(t - self.threads.get(task, 0) for task, t in later.threads.items()) / 1e9
        coarse = later.ticks - self.ticks
        return coarse if coarse > precise + 2.0 / TICKS else max(precise, 0.0)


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


def home_save(data_dir, music):
    os.makedirs(data_dir, exist_ok=True)
    with open(os.path.join(data_dir, "save_game.json"), "w") as f:
        json.dump({"onboarded": True, "active_creature_id": "pipbit", "coins": 77, "tutorial_step": 0,
                   "settings": {"music": music, "sfx": True},
                   "creatures": {"pipbit": {"nickname": "Tester"}}}, f)


class PulseServer:
    """A private PulseAudio server with one null sink, in its own runtime folder."""

    def __init__(self, work):
        self.work = work

    def __enter__(self):
        runtime = os.path.join(self.work, "pulse")
        os.makedirs(runtime, exist_ok=True)
        self.socket = os.path.join(runtime, "native")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime, PULSE_RUNTIME_PATH=runtime)
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=no", "-L", "module-null-sink", "-L", f"module-native-protocol-unix socket={self.socket}",
             "-L", "module-suspend-on-idle timeout=1", "--log-target=stderr"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(self.socket), 10, "the PulseAudio server")
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=10)


class Run:
    """One start of the game on its own display and data folder."""

    def __init__(self, binary, display, work, pulse=None, music=False, args=()):
        self.map_path = os.path.join(work, "ui_map.json")
        self.env = dict(os.environ, DISPLAY=display, VELLORAN_UI_MAP=self.map_path, VELLORAN_TRACE_FRAMES="1",
                        ALSOFT_DRIVERS="null", MESA_SHADER_CACHE_DIR=os.path.join(work, "mesa"),
                        ASAN_OPTIONS="detect_leaks=0")
        if pulse is not None:
            self.env.update(ALSOFT_DRIVERS="pulse", PULSE_SERVER=f"unix:{pulse.socket}")
        data = os.path.join(work, "data")
        home_save(data, music)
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

    def wait_screen(self, name, timeout=30):
        wait_for(lambda: (m := self.ui_map()) and m["screen"] == name, timeout, f"the {name} screen")

    def wait_home(self):
        self.wait_screen("home")

    def pause_map(self):
        # The game stops building the map within a second.
        with open(self.map_path + ".pause", "w"):
            pass
        time.sleep(1.5)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, check=True).stdout

    def find_window(self):
        if self.window is None:
            self.window = wait_for(lambda: subprocess.run(["xdotool", "search", "--name", "Velloran"], env=self.env,
                                                          capture_output=True, text=True).stdout.split(), 10,
                                   "the window")[0]
        return self.window

    def button(self, text, prefix=False):
        def look():
            m = self.ui_map()
            for widget in (m or {}).get("widgets", []):
                if widget["kind"] == "Button" and (widget["text"].startswith(text) if prefix else widget["text"] == text):
                    return widget
            return None
        return wait_for(look, 10, f"the {text} button")

    def nav_button(self, caption):
        # The lowest button of that caption: "Play" is a care action on home, too.
        def look():
            found = [w for w in (self.ui_map() or {}).get("widgets", [])
                     if w["kind"] == "Button" and w["text"].startswith(caption)]
            return max(found, key=lambda w: w["y"]) if found else None
        return wait_for(look, 10, f"the {caption} button")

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


NAV_CAPTIONS = {"gacha": "Gacha", "shop": "Shop", "activities": "Play", "profile": "You", "collection": "Collect"}


def click(run, window, widget):
    run.xdotool("mousemove", "--window", window, str(int(widget["x"] + widget["w"] / 2)),
                str(int(widget["y"] + widget["h"] / 2)), "click", "1")
    # The pointer leaves the window, so no button keeps its hover look.
    run.xdotool("mousemove", "--window", window, "5000", "5000")


def measure(binary, size, state, seconds, warmup, verbose=False, screen="home", audio="null", music=False,
            with_map=False):
    width, height = size
    with Xvfb(max(width, 1080), max(height, 1920)) as display:
        work = tempfile.mkdtemp(prefix="velloran-cpu-")
        pulse = PulseServer(work).__enter__() if audio == "pulse" else None
        try:
            run = Run(binary, display.name, work, pulse, music)
            try:
                run.wait_home()
                window = run.find_window()
                if screen != "home":
                    click(run, window, run.nav_button(NAV_CAPTIONS[screen]))
                    run.wait_screen(screen, 10)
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
                if not with_map:
                    run.pause_map()
                time.sleep(warmup)
                server = pulse.server.pid if pulse else None
                t0, m0 = time.time(), CpuMark(run.process.pid)
                s0 = CpuMark(server) if server else None
                if state == "dragging":
                    # Drags the page up and down without letting go: a frame for every move.
                    step = 0
                    while time.time() < t0 + seconds:
                        offset = 60 - abs(step % 240 - 120)
                        run.xdotool("mousemove", "--window", window, str(grab[0]), str(grab[1] + offset))
                        step += 4
                else:
                    time.sleep(seconds)
                t1, m1 = time.time(), CpuMark(run.process.pid)
                s1 = CpuMark(server) if server else None
                c0, c1 = 0.0, m0.seconds_until(m1)
                if state in ("pressed", "dragging"):
                    run.xdotool("mouseup", "1")
                stopped = time.time()
            finally:
                err = run.stop()
        finally:
            if pulse is not None:
                pulse.__exit__(None, None, None)
            shutil.rmtree(work, ignore_errors=True)
    if verbose:
        sys.stdout.write("".join(line + "\n" for line in err.splitlines()
                                 if line.startswith("velloran:") and "presented by" not in line))
    result = {"cpu_per_hour": (c1 - c0) / (t1 - t0) * 3600.0}
    if pulse is not None:
        result["server_per_hour"] = s0.seconds_until(s1) / (t1 - t0) * 3600.0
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


def measure_anchor(binary, mode, size, seconds, warmup):
    """CPU seconds per hour of the plain SDL window in `mode` (wait or repaint)."""
    width, height = size
    with Xvfb(max(width, 1080), max(height, 1920)) as display:
        env = dict(os.environ, DISPLAY=display.name)
        process = subprocess.Popen([binary, f"--{mode}", "--size", f"{width}x{height}"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(warmup + 1.0)
            t0, m0 = time.time(), CpuMark(process.pid)
            time.sleep(seconds)
            t1, m1 = time.time(), CpuMark(process.pid)
        finally:
            process.terminate()
            process.wait(timeout=10)
    return m0.seconds_until(m1) / (t1 - t0) * 3600.0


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
                        help="the screen left alone, the window unmapped (what minimising amounts to without a "
                             "window manager), the Feed button held down, or the home page dragged up and down "
                             "without a pause")
    parser.add_argument("--screen", choices=["home", *NAV_CAPTIONS], default="home",
                        help="the screen measured, opened from the navigation bar")
    parser.add_argument("--audio", choices=["null", "pulse"], default="null",
                        help="OpenAL's null driver, or a private PulseAudio server with a null sink")
    parser.add_argument("--music", action="store_true", help="the save has the music on")
    parser.add_argument("--with-map", action="store_true", help="keep the UI map on while measuring")
    parser.add_argument("--anchors", metavar="BINARY", help="also measure the plain SDL windows (window_anchor)")
    parser.add_argument("--seconds", type=float, default=120.0, help="length of one measuring window")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=8.0,
                        help="seconds to settle before measuring (the sound output closes after five quiet ones)")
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
        r = measure(args.binary, size, args.state, args.seconds, args.warmup, args.verbose, args.screen, args.audio,
                    args.music, args.with_map)
        if args.anchors:
            r["wait_anchor"] = measure_anchor(args.anchors, "wait", size, args.seconds, args.warmup)
            r["repaint_anchor"] = measure_anchor(args.anchors, "repaint", size, args.seconds, args.warmup)
        results.append(r)
        extra = ""
        if "server_per_hour" in r:
            extra += f" + {r['server_per_hour']:.1f} s/h in the sound server"
        if "fps" in r:
            extra += f", {r['fps']:.1f} fps, {r['cpu_ms_per_frame']:.2f} ms CPU per frame"
        if args.anchors:
            extra += (f"; anchors: waiting {r['wait_anchor']:.2f}, repainting {r['repaint_anchor']:.1f} s/h")
        print(f"run {i + 1}: {r['cpu_per_hour']:.1f} CPU s/h{extra}", flush=True)
    median = statistics.median(r["cpu_per_hour"] for r in results)
    line = f"{args.size} {args.screen} {args.state}, {args.runs} x {args.seconds:g} s: median {median:.1f} CPU s/h"
    if args.audio == "pulse":
        line += f" + {statistics.median(r['server_per_hour'] for r in results):.1f} in the sound server"
    if args.anchors:
        wait = statistics.median(r["wait_anchor"] for r in results)
        repaint = statistics.median(r["repaint_anchor"] for r in results)
        line += (f"; anchors {wait:.2f} (waiting), {repaint:.1f} (repainting) s/h: "
                 f"{median / wait if wait > 0 else float('inf'):.1f}x waiting, "
                 f"{median / repaint if repaint > 0 else float('inf'):.2f}x repainting")
    if all("fps" in r for r in results):
        line += (f", {statistics.median(r['fps'] for r in results):.1f} fps, "
                 f"{statistics.median(r['cpu_ms_per_frame'] for r in results):.2f} ms CPU per frame")
    print(line)


if __name__ == "__main__":
    sys.exit(main())
