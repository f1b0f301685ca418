#!/usr/bin/env python3
"""Measures from outside, under wine, the processor time menuhost takes while
a slide show runs: during the transitions, and while the show waits between
pictures (where nothing should run at all). Prints each as a share of one
core. Usage: slide_show_cpu.py NATIVE_BUILD WIN64_BUILD"""
import os
import subprocess
import sys
import tempfile
import time

from process_cpu import close_menu, menuhost_pid, share

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from make_demo_art import png, slide  # noqa: E402

native, win64 = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
inspect = os.path.join(win64, "tests", "win", "wininspect.exe")
menuhost = os.path.join(win64, "menuhost.exe")
PAUSE_S = 6
TRANSITION_S = 0.8

PROJECT = """object frmMain: TfrmMain
  ClientWidth = 400
  ClientHeight = 300
  object Go: TOrbButton
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    Caption = 'Go'
    ActionType = aatSlideShow
    SS_Path = '%%CDROM%%\\slides'
    SS_Pause = %d
    SS_Loop = True
    SS_FullScreen = False
    SS_WinWidth = 1024
    SS_WinHeight = 768
    SS_Effects = #84
  end
end
""" % PAUSE_S


with tempfile.TemporaryDirectory(prefix="orb-slides-bench-") as folder:
    os.mkdir(os.path.join(folder, "slides"))
    for n in (1, 2, 3):
        with open(os.path.join(folder, "slides", "%d.png" % n), "wb") as f:
            f.write(png(480, 320, slide(n)))
    with open(os.path.join(folder, "menu.txt"), "w") as f:
        f.write(PROJECT)
    subprocess.run([os.path.join(native, "orbproj"), "compile", os.path.join(folder, "menu.txt"),
                    os.path.join(folder, "menu.orb")], check=True)
    subprocess.run(["cp", menuhost, folder], check=True)
    menu = subprocess.Popen([wine, "menuhost.exe", "menu.orb"], cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        subprocess.run([wine, inspect, "TfrmMain", "60000"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=90)
        time.sleep(2)
        pid = menuhost_pid()
        subprocess.run([wine, inspect, "--click", "TfrmMain", "200", "150"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        # The first picture comes after 50 ms and takes its transition; then the pause.
        time.sleep(TRANSITION_S + 0.7)
        waiting = share(pid, PAUSE_S - 2)
        time.sleep(PAUSE_S - (PAUSE_S - 2) - (TRANSITION_S + 0.7) + 0.9)
        moving = share(pid, TRANSITION_S * 0.6)
        print("slide show at 1024 x 768, waiting between pictures   %5.1f %% of one core" % waiting)
        print("slide show at 1024 x 768, during a transition        %5.1f %% of one core" % moving)
    finally:
        subprocess.run([wine, inspect, "--key", "TOrbModalForm", "27"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        close_menu(wine, inspect, menu)
