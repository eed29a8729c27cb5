#!/usr/bin/env python3
"""Measures how long the window takes to show its first picture: from the moment the game is
started to the moment a pixel of its first picture is in the X server's framebuffer.

Usage: tools/measure_startup.py [BUILD_DIR] [RUNS]     (default: build, 7 runs)

Each run starts a fresh game, with no settings file, in a private Xvfb whose screen is a
memory-mapped file (-fbdir): the pixels are read straight from the server's framebuffer, with no
X request, every millisecond or two. The screen's root is black and the pointer in a corner, away
from the window. The clock is CLOCK_MONOTONIC, read just before the game is started. The game
runs with HOVERLANCE_STARTUP_REPORT=1, which makes it print its own steps on the same clock;
they are shown above the external figure, from the same start. The median of the runs and each
run are printed. The environment passes through (SDL_RENDER_DRIVER=opengl, say);
SDL_AUDIODRIVER is dummy unless set (set it empty for SDL's own choice of sound driver).
A measurement, not a test.
"""

import mmap
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 1024)


def start_xvfb(fbdir):
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % SCREEN, "-fbdir",
         fbdir, "-br", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            sys.exit("measure_startup: Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def framebuffer(fbdir):
    """The screen's pixels as a memory map, and where they begin in it (after the XWD header
    and its colour table)."""
    path = os.path.join(fbdir, "Xvfb_screen0")
    with open(path, "rb") as f:
        mapped = mmap.mmap(f.fileno(), 0, prot=mmap.PROT_READ)
    header_size, = struct.unpack(">I", mapped[0:4])
    ncolors, = struct.unpack(">I", mapped[76:80])
    return mapped, header_size + 12 * ncolors


def one_run(game, display, mapped, offset, config_home):
    pixels_end = len(mapped)
    black = bytes(pixels_end - offset)
    if mapped[offset:pixels_end] != black:
        sys.exit("measure_startup: the screen is not black before the game starts")
    env = dict(os.environ, DISPLAY=display, HOVERLANCE_STARTUP_REPORT="1",
               XDG_CONFIG_HOME=config_home, SDL_VIDEODRIVER="x11")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    # A picture has a pixel whose colour is not black: a colour byte that is not 0 (the
    # fourth byte of each pixel is not a colour; the window's black may set it).
    colour_black = bytes((pixels_end - offset) // 4)

    def coloured():
        return any(mapped[offset + byte:pixels_end:4] != colour_black for byte in range(3))

    start = time.monotonic_ns()
    proc = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen = None
    while time.monotonic_ns() - start < 10_000_000_000:
        if mapped[offset:pixels_end] != black and coloured():
            seen = time.monotonic_ns()
            break
        time.sleep(0.0002)
    proc.send_signal(signal.SIGTERM)
    _, err = proc.communicate(timeout=10)
    milestones = {}
    for line in err.decode(errors="replace").splitlines():
        m = re.match(r"hoverlance: start-up: (.+) at ([0-9]+) ns", line)
        if m:
            name = m.group(1)
            again = 2
            while name in milestones:  # a step taken more than once: the second, the third...
                name = "%s (%d)" % (m.group(1), again)
                again += 1
            milestones[name] = (int(m.group(2)) - start) / 1e6
    return (None if seen is None else (seen - start) / 1e6), milestones


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    game = os.path.abspath(os.path.join(build, "hoverlance"))
    if not os.access(game, os.X_OK):
        sys.exit("measure_startup: %s is not built" % game)
    work = tempfile.mkdtemp(prefix="measure_startup.")
    xvfb = None
    try:
        xvfb, display = start_xvfb(work)
        subprocess.run(["xdotool", "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1)],
                       env=dict(os.environ, DISPLAY=display), check=True)
        time.sleep(0.2)
        mapped, offset = framebuffer(work)
        shown = []
        names = []
        table = {}
        for run in range(runs):
            config_home = os.path.join(work, "config%d" % run)
            os.mkdir(config_home)
            seen, milestones = one_run(game, display, mapped, offset, config_home)
            shown.append(seen)
            for name, at in milestones.items():
                if name not in table:
                    names.append(name)
                    table[name] = []
                table[name].append(at)
            time.sleep(0.3)  # the server forgets the last window
        load = open("/proc/loadavg").read().split()[0]
        print("%d runs, load average %s, renderer: %s, audio: %s" %
              (runs, load, os.environ.get("SDL_RENDER_DRIVER", "the game's choice"),
               os.environ.get("SDL_AUDIODRIVER", "dummy")))
        print("%-36s %8s   %s" % ("ms from the start", "median", "runs"))

        def row(name, values):
            got = [v for v in values if v is not None]
            median = "%.1f" % statistics.median(got) if got else "-"
            print("%-36s %8s   %s" % (name, median, " ".join(
                "-" if v is None else "%.1f" % v for v in values)))

        for name in names:
            row(name, table[name])
        row("the first picture on screen", shown)
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
