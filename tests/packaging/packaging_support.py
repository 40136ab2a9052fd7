"""Helpers for the install and package tests: running commands, reading PNG sizes, the
menu entry and the AppStream metadata, and rendering screens with an installed game."""

import configparser
import json
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from e2e_support import game_command  # noqa: E402,F401

SKIP = 77
ICON_SIZES = (16, 32, 48, 64, 128, 256, 512)
DESKTOP_ID = "velloran.desktop"
METAINFO = "io.github.velloran.Velloran.metainfo.xml"
# Sanitizer builds: the display and font libraries keep allocations for the process's life.
GAME_ENV = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", ALSOFT_DRIVERS="null")


def fail(message):
    raise SystemExit(f"FAIL: {message}")


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        fail(f"{' '.join(map(str, args))} exited with {result.returncode}\n{result.stdout}{result.stderr}")
    return result


def require_tools(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        fail(f"{', '.join(missing)} not installed (scripts/install-deps.sh installs them)")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def read_metainfo(path):
    root = ET.parse(path).getroot()
    shots = [(img.text.strip().rsplit("/", 1)[-1], int(img.get("width")), int(img.get("height")))
             for img in root.iter("image")]
    return {
        "id": root.findtext("id"),
        "launchable": root.findtext("launchable"),
        "binary": root.findtext("provides/binary"),
        "releases": [r.get("version") for r in root.iter("release")],
        "rating": {a.get("id"): a.text for a in root.iter("content_attribute")},
        "screenshots": shots,
    }


def validate_desktop_files(desktop, metainfo):
    """The freedesktop and AppStream validators, offline."""
    require_tools("desktop-file-validate", "appstreamcli")
    run(["desktop-file-validate", desktop])
    run(["appstreamcli", "validate", "--no-net", metainfo])


def render(binary, screen, out, size, data_dir, ui_map, launch=game_command):
    """Draws a screen with the given game binary; returns its UI map. Anything on stderr,
    such as a data file the game could not find, fails the test. A native binary in a cross
    build's test is started with launch=native_command."""
    width, height = size
    result = run(launch(binary, "--render", screen, "--out", out, "--size", f"{width}x{height}",
                        "--data-dir", data_dir), env=dict(GAME_ENV, VELLORAN_UI_MAP=ui_map))
    if result.stderr.strip():
        fail(f"rendering {screen} complained:\n{result.stderr}")
    if png_size(out) != (width, height):
        fail(f"{out} is {png_size(out)}, not {size}")
    with open(ui_map) as f:
        return json.load(f)


def native_command(binary, *args):
    """The command line of a game built for this machine, whatever the build's launcher."""
    return [binary, *args]


def texts(ui_map):
    return {widget["text"] for widget in ui_map["widgets"] if widget.get("text")}


def render_screenshots(binary, out_dir, save_fixture, metainfo):
    """Renders, with `binary`, the screens the AppStream screenshots show, at the sizes the
    metadata states: home for a player with one Pipbit, and the welcome screen of a fresh
    game. Returns the UI maps by screenshot file name."""
    shots = {name: (w, h) for name, w, h in read_metainfo(metainfo)["screenshots"]}
    if set(shots) != {"velloran-home.png", "velloran-welcome.png"}:
        fail(f"the metadata shows {sorted(shots)}, the test renders velloran-home.png and velloran-welcome.png")
    player = os.path.join(out_dir, "player")
    fresh = os.path.join(out_dir, "fresh")
    for folder in (player, fresh):
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(player)
    shutil.copy(save_fixture, os.path.join(player, "save_game.json"))
    maps = {}
    for name, screen, data_dir in (("velloran-home.png", "home", player), ("velloran-welcome.png", "onboard", fresh)):
        maps[name] = render(binary, screen, os.path.join(out_dir, name), shots[name], data_dir,
                            os.path.join(out_dir, name + ".map.json"))
    return maps
