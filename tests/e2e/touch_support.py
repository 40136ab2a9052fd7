"""Helpers for touch and Wayland window tests: a headless sway compositor (run as an
unprivileged user when the tests run as root), and the game started with the finger shim
preloaded, driven by scripted finger lines at places its UI map gives."""

import os
import shutil
import subprocess
import tempfile
import time

from e2e_support import Display, Game, SKIP, wait_for

UNPRIVILEGED = 65534  # nobody


def as_user():
    """The command prefix that drops root for the compositor and its clients."""
    if os.geteuid() != 0:
        return []
    return ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}", "--clear-groups"]


def give_away(path):
    """Lets the unprivileged user write the test's folders."""
    if os.geteuid() != 0:
        return
    for root, dirs, files in os.walk(path):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.chown(name, UNPRIVILEGED, UNPRIVILEGED)


def sway_missing():
    tools = ["sway", "grim"] + (["setpriv"] if os.geteuid() == 0 else [])
    return [tool for tool in tools if shutil.which(tool) is None]


class Sway:
    """A private headless sway with one portrait output at a given scale and no X server."""

    def __init__(self, scale=1, size="1080x1920"):
        self.scale = scale
        self.size = size

    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix="velloran-sway-")
        self.runtime = os.path.join(self.home, "run")
        os.makedirs(self.runtime)
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.home, "config")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {self.size} scale {self.scale}\n"
                    "default_border none\nfocus_follows_mouse no\n")
        give_away(self.home)
        self.env = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                    "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.log = open(os.path.join(self.home, "sway.log"), "w")
        self.server = subprocess.Popen(as_user() + ["sway", "-c", config], env=self.env, stdout=self.log,
                                       stderr=subprocess.STDOUT)
        sockets = wait_for(lambda: [n for n in os.listdir(self.runtime) if n.startswith("wayland-") and
                                    not n.endswith(".lock")] or self.server.poll() is not None, 15, "sway")
        if self.server.poll() is not None:
            raise SystemExit("sway did not start: " + open(os.path.join(self.home, "sway.log")).read()[-2000:])
        self.client_env = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": sockets[0], "HOME": self.home,
                           "PATH": self.env["PATH"], "SDL_VIDEODRIVER": "wayland"}
        ipc = wait_for(lambda: [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")], 10, "sway's socket")
        self.client_env["SWAYSOCK"] = os.path.join(self.runtime, ipc[0])
        return self

    def swaymsg(self, *args):
        subprocess.run(as_user() + ["swaymsg", *args], env=self.client_env, check=True, stdout=subprocess.DEVNULL)

    def screenshot(self, path):
        """The whole output as the compositor shows it, in its buffer's pixels."""
        shot = os.path.join(self.home, "shot.png")
        subprocess.run(as_user() + ["grim", shot], env=self.client_env, check=True)
        shutil.copyfile(shot, path)

    def __exit__(self, *exc):
        self.server.terminate()
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


class TouchGame(Game):
    """The real binary with the finger shim, on Xvfb (a Display) or on a Sway."""

    def __init__(self, binary, shim, server, data_dir, work_dir, extra_env=None, stderr=None):
        self.map_path = os.path.join(work_dir, "ui_map.json")
        if os.path.exists(self.map_path):
            os.remove(self.map_path)
        self.feed_path = os.path.join(work_dir, "touch_feed")
        self.ack_path = os.path.join(work_dir, "touch_ack")
        for path in (self.feed_path, self.ack_path):
            if os.path.exists(path):
                os.remove(path)
        os.mkfifo(self.feed_path)
        os.chmod(self.feed_path, 0o666)
        self.lines = 0
        common = {"VELLORAN_UI_MAP": self.map_path, "MESA_SHADER_CACHE_DIR": os.path.join(work_dir, "mesa"),
                  "ALSOFT_DRIVERS": "null", "ASAN_OPTIONS": "detect_leaks=0",
                  "VELLORAN_TOUCH_FEED": self.feed_path, "VELLORAN_TOUCH_ACK": self.ack_path}
        common.update(extra_env or {})
        if isinstance(server, Sway):
            self.env = dict(server.client_env, **common)
            prefix = as_user()
            give_away(work_dir)
        else:
            self.env = dict(os.environ, DISPLAY=server.name, **common)
            self.env.pop("WAYLAND_DISPLAY", None)
            prefix = []
        # The shim is preloaded into the game alone: a privilege change with its thread
        # running would abort setpriv.
        self.process = subprocess.Popen(prefix + ["env", f"LD_PRELOAD={shim}", binary, "--data-dir", data_dir],
                                        env=self.env, stderr=stderr)
        self.window = None
        self.feed = None

    def send(self, *lines):
        """Pushes finger (or system) lines into the game and waits until the shim took them."""
        if self.feed is None:
            self.feed = open(self.feed_path, "w")
        for line in lines:
            self.feed.write(line + "\n")
        self.feed.flush()
        self.lines += len(lines)
        want = self.lines

        def acked():
            try:
                with open(self.ack_path) as f:
                    words = f.read().split()
            except OSError:
                return False
            if words and words[0] == "failed":
                raise SystemExit(f"the shim could not push line {words[1]}")
            return len(words) == 2 and int(words[1]) >= want
        wait_for(acked, 30, "the shim")

    def at(self, widget, dx=0.5, dy=0.5):
        """A widget's point (by fractions of it) as fractions of the window."""
        window = self.ui_map()["window"]
        return ((widget["x"] + widget["w"] * dx) / window["w"], (widget["y"] + widget["h"] * dy) / window["h"])

    def tap(self, widget, finger=1):
        x, y = self.at(widget)
        self.send(f"down {finger} {x:.4f} {y:.4f}", f"up {finger} {x:.4f} {y:.4f}")
        time.sleep(0.15)

    def close(self):
        if self.feed is not None:
            self.feed.close()
            self.feed = None
        return super().close()

    def kill(self):
        if self.feed is not None:
            self.feed.close()
            self.feed = None
        super().kill()
