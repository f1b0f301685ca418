#!/usr/bin/env python3
"""Measures from outside, under wine, the processor time menuhost takes with a
scroll text and a text animator running on the shown page, and after a click
turns to a page where neither is visible (where nothing should run at all).
Prints each as a share of one core.
Usage: scroll_text_cpu.py NATIVE_BUILD WIN64_BUILD"""
import os
import subprocess
import sys
import tempfile
import time

from process_cpu import close_menu, menuhost_pid, share

native, win64 = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
inspect = os.path.join(win64, "tests", "win", "wininspect.exe")
menuhost = os.path.join(win64, "menuhost.exe")
MEASURE_S = 8

PROJECT = """object frmMain: TfrmMain
  ClientWidth = 640
  ClientHeight = 400
  Color = $00603010
  Pages.Strings = (
    'Moving'
    'Still')
  PageCount = 1
  object Credits: TOrbScrollText
    Left = 20
    Top = 20
    Width = 300
    Height = 200
    Tag = 0
    Strings.Strings = (
      'Scrolling credits'
      'second line'
      'third line'
      'fourth line')
    Speed = 60
    FillStyle = afsGradient
    GradStyle = agsLinearV
    GradBeginColor = clNavy
    GradEndColor = clBlue
    Font.Color = clWhite
    Font.Height = -16
    TextStyle = abtRaised
    TextShadowColor = clBlack
  end
  object Title: TOrbTextAnimator
    Left = 340
    Top = 40
    Caption = 'Animated text'
    Tag = 0
    Style = ataWave
    Swing = 10
    Speed = 50
    BeginColor = clYellow
    EndColor = clRed
  end
  object Turn: TOrbButton
    Left = 20
    Top = 300
    Width = 200
    Height = 40
    Caption = 'Next'
    Tag = 0
    ActionType = aatJumpToPage
    Parameter = 'NEXT'
  end
  object Back: TOrbButton
    Left = 20
    Top = 300
    Width = 200
    Height = 40
    Caption = 'Back'
    Tag = 1
  end
end
"""


def quiet(args, timeout):
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)


with tempfile.TemporaryDirectory(prefix="orb-scroll-bench-") as folder:
    with open(os.path.join(folder, "menu.txt"), "w") as f:
        f.write(PROJECT)
    subprocess.run([os.path.join(native, "orbproj"), "compile", os.path.join(folder, "menu.txt"),
                    os.path.join(folder, "menu.orb")], check=True)
    subprocess.run(["cp", menuhost, folder], check=True)
    menu = subprocess.Popen([wine, "menuhost.exe", "menu.orb"], cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        quiet([wine, inspect, "TfrmMain", "60000"], 90)
        time.sleep(2)
        pid = menuhost_pid()
        moving = share(pid, MEASURE_S)
        quiet([wine, inspect, "--click", "TfrmMain", "120", "320"], 30)
        time.sleep(1)
        still = share(pid, MEASURE_S)
        print("scroll text and text animator running           %5.1f %% of one core" % moving)
        print("page where neither is visible                    %5.1f %% of one core" % still)
    finally:
        close_menu(wine, inspect, menu)
