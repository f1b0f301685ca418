#!/usr/bin/env python3
"""Pictures on a page, looked at from outside: an animated GIF steps through
its frames at their own delays while the menu runs."""
import os
import subprocess
import sys
import time

from test_menuhost import INSPECT, MENUHOST, WINE, MenuhostCase, inspect_line, setUpModule  # noqa: F401

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from make_demo_art import gif_frames  # noqa: E402

RED, GREEN = "ff0000", "00ff00"


class AnimatedGif(MenuhostCase):
    def test_frames_change_at_their_delays(self):
        # Red for 2.5 s, green for 0.8 s, round and round; 40 x 40.
        with open(self.path("frames.gif"), "wb") as f:
            f.write(gif_frames(40, 40, [(0, 0, 0), (255, 0, 0), (0, 255, 0)],
                               [[[1] * 40] * 40, [[2] * 40] * 40], delay_cs=0, transparent=None, delays_cs=[250, 80]))
        menu = self.compile("""object frmMain: TfrmMain
  ClientWidth = 200
  ClientHeight = 100
  Color = clBlack
  object Clip: TOrbImage
    Left = 20
    Top = 20
    Pic.Data = picture('frames.gif')
  end
end
""")
        proc = subprocess.Popen([WINE, MENUHOST, menu], cwd=self.dir, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        seen = []  # (seconds since the first look, colour)
        try:
            start = None
            while not seen or seen[-1][0] < 9:
                out = subprocess.run([WINE, INSPECT, "TfrmMain", "20000", "40,40"], capture_output=True, text=True,
                                     timeout=60).stdout
                colour = inspect_line(out).get("pixel40,40")
                now = time.monotonic()
                start = start or now
                seen.append((now - start, colour))
            subprocess.run([WINE, INSPECT, "--close", "TfrmMain"], timeout=60)
            proc.wait(timeout=60)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        colours = [c for _, c in seen]
        self.assertTrue(set(colours) <= {RED, GREEN}, seen)
        # Both frames show, and red, the long one, far more often than green.
        self.assertIn(GREEN, colours, seen)
        self.assertGreater(colours.count(RED), colours.count(GREEN), seen)
        # Red stays on screen for most of its 2.5 s each time round: the
        # longest stretch between a first and a last look that saw it.
        longest, first_red = 0.0, None
        for t, colour in seen:
            if colour != RED:
                first_red = None
                continue
            first_red = t if first_red is None else first_red
            longest = max(longest, t - first_red)
        self.assertGreater(longest, 1.2, seen)
