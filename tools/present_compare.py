#!/usr/bin/env python3
"""The ways a frame reaches the screen, side by side in one run: the X11 framebuffer (under
a private Xvfb), and under a private headless sway (no X server) the game's own buffers on
its Wayland surface and the renderer's streaming texture (VELLORAN_PRESENT=renderer). Each
round starts the game once on each, in turn, and reads from the frame trace the time to the
first frame (540x960) and a whole frame at 1080x1920 (after the window grows to it), then
the idle home's CPU seconds per hour at 1080x1920. Prints each round, the medians and each
way's ratios to the framebuffer.

  tools/present_compare.py build/release/velloran --rounds 3 --seconds 30

Needs Xvfb, xdotool, sway (and setpriv when run as root)."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_support import Display, wait_for  # noqa: E402
from touch_support import Sway, as_user, give_away  # noqa: E402
from window_cpu import CpuMark, home_save  # noqa: E402


KINDS = ("framebuffer", "wayland", "renderer")


def start(binary, env, prefix, work):
    data = os.path.join(work, "data")
    home_save(data, False)
    give_away(work) if prefix else None
    err_path = os.path.join(work, "stderr.txt")
    err = open(err_path, "w")
    env = dict(env, VELLORAN_TRACE_FRAMES="1", VELLORAN_UI_MAP=os.path.join(work, "map.json"), ALSOFT_DRIVERS="null",
               MESA_SHADER_CACHE_DIR=os.path.join(work, "mesa"))
    process = subprocess.Popen(prefix + [binary, "--data-dir", data], env=env, stderr=err, stdout=subprocess.DEVNULL)
    return process, err, err_path


def trace(err_path):
    with open(err_path) as f:
        return f.read()


def one_run(binary, kind, seconds):
    work = tempfile.mkdtemp(prefix="velloran-present-")
    try:
        if kind == "framebuffer":
            with Display() as display:
                env = dict(os.environ, DISPLAY=display.name)
                env.pop("WAYLAND_DISPLAY", None)
                process, err, path = start(binary, env, [], work)
                try:
                    return measure(process, display.server.pid, path, seconds, lambda: subprocess.run(
                        ["xdotool", "search", "--sync", "--name", "Velloran", "windowsize", "1080", "1920"],
                        env=env, check=True, capture_output=True))
                finally:
                    process.terminate()
                    process.wait(timeout=30)
                    err.close()
        with Sway(scale=1, size="540x960") as sway:
            process, err, path = start(binary, dict(sway.client_env, VELLORAN_PRESENT=kind), as_user(), work)
            try:
                return measure(process, sway.server.pid, path, seconds,
                               lambda: sway.swaymsg("output", "HEADLESS-1", "resolution", "1080x1920"))
            finally:
                process.terminate()
                process.wait(timeout=30)
                err.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure(process, server, path, seconds, grow):
    first = wait_for(lambda: re.search(r"first frame presented ([\d.]+) ms", trace(path)), 30, "the first frame")
    time.sleep(1.5)
    grow()
    whole = wait_for(lambda: re.search(r"whole frame at 1080x1920: ([\d.]+) ms painting, ([\d.]+) ms presenting",
                                       trace(path)), 30, "a whole frame at 1080x1920")
    time.sleep(2.0)
    t0, game0, server0 = time.time(), CpuMark(process.pid), CpuMark(server)
    time.sleep(seconds)
    t1, game1, server1 = time.time(), CpuMark(process.pid), CpuMark(server)
    per_hour = 3600.0 / (t1 - t0)
    # The display server's share (Xvfb or sway) is printed beside the game's, not compared.
    return {"first_ms": float(first.group(1)), "whole_ms": float(whole.group(1)) + float(whole.group(2)),
            "idle_cpu_s_per_hour": game0.seconds_until(game1) * per_hour,
            "server_cpu_s_per_hour": server0.seconds_until(server1) * per_hour}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=30.0)
    args = parser.parse_args()
    results = {kind: [] for kind in KINDS}
    for round_number in range(args.rounds):
        for kind in KINDS:
            r = one_run(args.binary, kind, args.seconds)
            results[kind].append(r)
            print(f"round {round_number + 1} {kind:11}: first frame {r['first_ms']:.0f} ms, whole frame "
                  f"{r['whole_ms']:.2f} ms, idle {r['idle_cpu_s_per_hour']:.1f} CPU s/h "
                  f"(display server {r['server_cpu_s_per_hour']:.1f})", flush=True)
    medians = {kind: {key: statistics.median(r[key] for r in runs) for key in runs[0]} for kind, runs in results.items()}
    for kind, m in medians.items():
        print(f"median {kind:11}: first frame {m['first_ms']:.0f} ms, whole frame {m['whole_ms']:.2f} ms, "
              f"idle {m['idle_cpu_s_per_hour']:.1f} CPU s/h (display server {m['server_cpu_s_per_hour']:.1f})")
    fb = medians["framebuffer"]
    for kind in KINDS[1:]:
        m = medians[kind]
        print(f"{kind} / framebuffer: " + ", ".join(f"{key} {m[key] / fb[key]:.2f}x" for key in fb if fb[key] > 0 and key != "server_cpu_s_per_hour"))


if __name__ == "__main__":
    main()
