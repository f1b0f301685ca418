#!/ usr / bin / env python3
"""Measures from outside, under wine, the processor time menuhost takes on a
page showing an animated GIF of ten frames at 100 ms each, and on a page whose
music player plays an MP3 with its skinned panel visible and its long title
scrolling. Prints each as a share of one core.
Usage: media_cpu.py NATIVE_BUILD WIN64_BUILD"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from process_cpu import close_menu, menuhost_pid, share

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tools"))
from make_demo_art import spinner  # noqa: E402

native, win64 = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
inspect = os.path.join(win64, "tests", "win", "wininspect.exe")
MEASURE_S = 8

GIF_PAGE = """object frmMain: TfrmMain
  ClientWidth = 640
  ClientHeight = 400
  Color = $00603010
  object Spinner: TOrbImage
    Left = 296
    Top = 176
    Width = 48
    Height = 48
    Pic.Data = picture('spinner.gif')
    Transparent = True
  end
end
"""

PLAYER_PAGE = """object frmMain: TfrmMain
  ClientWidth = 640
  ClientHeight = 400
  Color = $00603010
  object Player: TOrbAudierePlayer
    Left = 180
    Top = 140
    PlayList.Strings = (
      '%CDROM%\\A tune with a title far too long for the panel to show at once.mp3')
    AutoPlay = True
  end
end
"""


def quiet(args, timeout):
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)


def player_title():
    out = subprocess.run([wine, inspect, "--text", "TfrmMain", "2000"], capture_output=True, text=True,
                         timeout=60).stdout
    return next((line.split(" text=", 1)[1] for line in out.splitlines() if line.startswith("child=")), None)


def measure(folder, project, env=None):
    with open(os.path.join(folder, "menu.txt"), "w") as f:
        f.write(project)
    subprocess.run([os.path.join(native, "orbproj"), "compile", os.path.join(folder, "menu.txt"),
                    os.path.join(folder, "menu.orb")], check=True, cwd=folder)
    menu = subprocess.Popen([wine, "menuhost.exe", "menu.orb"], cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    try:
        quiet([wine, inspect, "TfrmMain", "60000"], 90)
        time.sleep(2)
        cpu = share(menuhost_pid(), MEASURE_S)
        return cpu, player_title()
    finally:
        close_menu(wine, inspect, menu)


with tempfile.TemporaryDirectory(prefix="orb-media-bench-") as folder:
    for name in ("menuhost.exe", "audiere.dll"):
        shutil.copy(os.path.join(win64, name), folder)
    with open(os.path.join(folder, "spinner.gif"), "wb") as f:
        f.write(spinner())
#Two minutes of a tone, so that the track plays through the measurement.
    wav, mp3 = os.path.join(folder, "tone.wav"), os.path.join(
        folder, "A tune with a title far too long for the panel to show at once.mp3")
    quiet(["sox", "-n", "-r", "44100", "-c", "2", wav, "synth", "120", "sine", "440", "vol", "0.3"], 60)
    quiet(["lame", "--silent", "-b", "128", wav, mp3], 120)
    gif, _ = measure(folder, GIF_PAGE)
#Machines without a sound device play into a file : the program's test
#builds take the device from ORB_AUDIO_DEVICE.
    recording = "Z:" + os.path.join(folder, "heard.wav").replace("/", "\\")
    player, title = measure(folder, PLAYER_PAGE, dict(os.environ, ORB_AUDIO_DEVICE="wavfile:" + recording))
    print("animated GIF, ten frames at 100 ms               %5.1f %% of one core" % gif)
    print("music player playing an MP3, title scrolling     %5.1f %% of one core (title then: %s)" % (player, title))
