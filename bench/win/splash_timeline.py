#!/usr/bin/env python3
"""Times menuhost's start under wine, from outside, over whole runs: from the
process start to the splash on screen, from the splash gone to the menu on
screen, and, for comparison, to the menu of the same project without a
splash. Prints the median and the fastest of several runs in milliseconds.
Usage: splash_timeline.py NATIVE_BUILD WIN64_BUILD [RUNS]"""
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib

native, win64 = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
inspect = os.path.join(win64, "tests", "win", "wininspect.exe")
menuhost = os.path.join(win64, "menuhost.exe")


def png(path, width, height):
    rows = b"".join(b"\0" + b"".join(bytes((x * 255 // width, y * 255 // height, 128)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def project(folder, name, splash):
    settings = "  ShowSplash = True\n  Splash.Data = picture('splash.png')\n  SplashDelay = 1\n" if splash else ""
    source = os.path.join(folder, name + ".txt")
    with open(source, "w") as f:
        f.write("object frmMain: TfrmMain\n  ClientWidth = 640\n  ClientHeight = 480\n%send\n" % settings)
    subprocess.run([os.path.join(native, "orbproj"), "compile", source, os.path.join(folder, name)], check=True)
    return os.path.join(folder, name)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def timeline(menu, classes):
    # A file, not a pipe: wine's own background programs, started by the
    # first program, would hold a pipe open long after the run.
    with tempfile.TemporaryFile(mode="w+") as out:
        subprocess.run([wine, inspect, "--timeline", "30000", ",".join(classes), windows_path(menuhost),
                        windows_path(menu)], stdout=out, stderr=subprocess.DEVNULL, timeout=120)
        out.seek(0)
        out = out.read()
    events = {}
    for line in out.splitlines():
        cls, event = line.split(" ", 1)
        kind, ms = event.split("=")
        events.setdefault((cls, kind), int(ms))
    return events


def report(label, values):
    print("%-40s median %5d ms   fastest %5d ms   (%d runs)" % (label, statistics.median(values), min(values),
                                                              len(values)))


with tempfile.TemporaryDirectory(prefix="orb-splash-bench-") as folder:
    png(os.path.join(folder, "splash.png"), 400, 300)
    with_splash, without = project(folder, "splash.orb", True), project(folder, "plain.orb", False)
    timeline(without, ["TfrmMain"])  # the first start under wine warms its caches
    to_splash, splash_to_menu, to_menu = [], [], []
    for _ in range(runs):
        e = timeline(with_splash, ["TSplashForm", "TfrmMain"])
        if not {("TSplashForm", "shown"), ("TSplashForm", "gone"), ("TfrmMain", "shown")} <= e.keys():
            # A loaded machine now and then starts no program under wine at all.
            print("a run saw no splash or no menu: %s" % sorted(e.items()))
            continue
        to_splash.append(e[("TSplashForm", "shown")])
        splash_to_menu.append(e[("TfrmMain", "shown")] - e[("TSplashForm", "gone")])
        to_menu.append(timeline(without, ["TfrmMain"])[("TfrmMain", "shown")])
    report("start to splash on screen", to_splash)
    report("splash gone to menu on screen", splash_to_menu)
    report("start to menu, no splash", to_menu)
