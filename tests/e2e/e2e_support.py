"""Helpers for window tests: an Xvfb display, the game started on it, its UI map, and
real X clicks at the places the map gives."""

import json
import os
import shlex
import shutil
import signal
import subprocess
import time

SKIP = 77
# What starts a game this build made: nothing for a native build, the emulator for a build
# for another CPU (CMake sets it).
LAUNCHER = shlex.split(os.environ.get("VELLORAN_LAUNCHER", ""))


def game_command(binary, *args):
    """The command line that runs `binary` (a built or an installed game) with `args`."""
    return [*LAUNCHER, binary, *args]


def tools_missing():
    return [tool for tool in ("Xvfb", "xdotool", "import") if shutil.which(tool) is None]


def wait_for(predicate, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit(f"timed out waiting for {what}")


class Display:
    """A private Xvfb server with a portrait screen."""

    def __enter__(self):
        for number in range(90, 140):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.server = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            if self.server.poll() is None:
                self.name = f":{number}"
                return self
        raise SystemExit("no free X display")

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=10)


class Game:
    """The real binary on a display, with its UI map."""

    def __init__(self, binary, display, data_dir, work_dir):
        self.map_path = os.path.join(work_dir, "ui_map.json")
        if os.path.exists(self.map_path):
            os.remove(self.map_path)
        self.env = dict(os.environ, DISPLAY=display.name, VELLORAN_UI_MAP=self.map_path,
                        MESA_SHADER_CACHE_DIR=os.path.join(work_dir, "mesa"), ALSOFT_DRIVERS="null",
                        # The display and bus libraries keep allocations for the life of the
                        # process; the unit tests check our own code for leaks.
                        ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen(game_command(binary, "--data-dir", data_dir), env=self.env)
        self.window = None

    def ui_map(self):
        try:
            with open(self.map_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait_screen(self, name, timeout=30):
        return wait_for(lambda: (m := self.ui_map()) and m["screen"] == name and m, timeout, f"screen {name}")

    def find(self, text=None, kind="Button", name=None, timeout=10):
        def look():
            m = self.ui_map()
            if not m:
                return None
            for widget in m["widgets"]:
                if kind and widget["kind"] != kind:
                    continue
                if text is not None and widget["text"] != text:
                    continue
                if name is not None and widget["name"] != name:
                    continue
                return widget
            return None
        return wait_for(look, timeout, f"{kind} {text or name}")

    def find_in(self, container, text, kind="Button", timeout=10):
        """The widget with that text inside the named widget (a shop row, a card)."""
        def inside(widget, box):
            cx = widget["x"] + widget["w"] / 2
            cy = widget["y"] + widget["h"] / 2
            return box["x"] <= cx <= box["x"] + box["w"] and box["y"] <= cy <= box["y"] + box["h"]

        def look():
            m = self.ui_map()
            if not m:
                return None
            boxes = [w for w in m["widgets"] if w["name"] == container]
            if not boxes:
                return None
            for widget in m["widgets"]:
                if widget["kind"] == kind and widget["text"] == text and inside(widget, boxes[0]):
                    return widget
            return None
        return wait_for(look, timeout, f"{text} in {container}")

    def find_window(self):
        if self.window is None:
            self.window = wait_for(lambda: subprocess.run(
                ["xdotool", "search", "--name", "Velloran"], env=self.env, capture_output=True,
                text=True).stdout.split(), 10, "the window")[0]
        return self.window

    def click(self, widget):
        x = int(widget["x"] + widget["w"] / 2)
        y = int(widget["y"] + widget["h"] / 2)
        subprocess.run(["xdotool", "mousemove", "--window", self.find_window(), str(x), str(y), "click", "1"],
                       env=self.env, check=True)
        time.sleep(0.25)

    def press_key(self, key):
        """A real key press on the focused window (Escape is the back action)."""
        window = self.find_window()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.env, check=False)
        subprocess.run(["xdotool", "key", key], env=self.env, check=True)
        time.sleep(0.25)

    def gone(self, text, kind="Button", timeout=10):
        """Waits until no widget of that kind shows the text."""
        def absent():
            m = self.ui_map()
            return m is not None and not any(w["kind"] == kind and w["text"] == text for w in m["widgets"])
        return wait_for(absent, timeout, f"{kind} {text} to go")

    def screenshot(self, path):
        time.sleep(0.3)
        subprocess.run(["import", "-window", self.find_window(), path], env=self.env, check=True)

    def close(self):
        # SDL turns SIGTERM into a quit request, as it does a window close.
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=30)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()


def check_exit(code, what="the game"):
    """Fails the test unless a closed game exited cleanly."""
    if code != 0:
        raise SystemExit(f"{what} exited with {code}")


def read_save(code, save_path):
    """The save a closed game left behind, once it is known to have exited cleanly."""
    check_exit(code)
    with open(save_path) as f:
        return json.load(f)


def run_window_test(body):
    """Runs body(binary, out_dir, display, work_dir) on a private display and scratch
    folder, from the command line `test.py VELLORAN_BINARY OUTPUT_DIR`; skips when the X
    tools are missing. Returns the process exit code."""
    import sys
    import tempfile
    binary, out_dir = sys.argv[1], sys.argv[2]
    missing = tools_missing()
    if missing:
        print(f"{', '.join(missing)} not installed: skipping the window test")
        return SKIP
    work = tempfile.mkdtemp(prefix="velloran-e2e-")
    try:
        with Display() as display:
            body(binary, out_dir, display, work)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)
