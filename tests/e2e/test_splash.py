#!/usr/bin/env python3
"""The splash before the menu and the end screen after it, looked at from
outside: centred and on top for their time, cut short by ESC only when the
author allows it, fading when asked, and a soft-edged PNG as a layered window."""
import subprocess
import time

from test_menuhost import INSPECT, MENUHOST, SCREEN, WINE, MenuhostCase, inspect_line, numbers, png_file
from test_menuhost import setUpModule  # noqa: F401

RED, BLUE = (255, 0, 0), (0, 0, 255)
WS_EX_TOPMOST, WS_EX_LAYERED = 0x8, 0x80000


class SplashCase(MenuhostCase):
    def menu(self, settings):
        return self.compile("""object frmMain: TfrmMain
  ClientWidth = 200
  ClientHeight = 100
%s
end
""" % settings)

    def start(self, menu):
        self.proc = subprocess.Popen([WINE, MENUHOST, menu], cwd=self.dir, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def look(self, window_class, timeout_ms=20000, pixels=()):
        out = subprocess.run([WINE, INSPECT, window_class, str(timeout_ms), *pixels], capture_output=True, text=True,
                             timeout=90).stdout
        return inspect_line(out)

    def state(self, window_class):
        out = subprocess.run([WINE, INSPECT, "--state", window_class], capture_output=True, text=True,
                             timeout=60).stdout
        return inspect_line(out)

    def inspect(self, *args):
        subprocess.run([WINE, INSPECT, *args], capture_output=True, timeout=60)

    def assert_centred_on_top(self, fields, size):
        x, y, w, h = numbers(fields["window"])
        self.assertEqual((w, h), size)
        self.assertEqual((x, y), ((SCREEN[0] - w) // 2, (SCREEN[1] - h) // 2))
        self.assertTrue(int(fields["exstyle"], 16) & WS_EX_TOPMOST, fields)


class PlainSplash(SplashCase):
    def test_splash_shows_centred_before_the_menu_esc_cuts_it_short_and_the_end_screen_follows(self):
        png_file(self.path("splash.png"), 120, 80, lambda x, y: RED)
        png_file(self.path("end.png"), 90, 70, lambda x, y: BLUE)
        self.start(self.menu("""  ShowSplash = True
  Splash.Data = picture('splash.png')
  SplashDelay = 20
  SplashSkipWithESC = True
  ShowEndScreen = True
  EndScreen.Data = picture('end.png')
  EndScreenDelay = 2"""))
        splash = self.look("TSplashForm", pixels=["60,40"])
        self.assertEqual(splash.get("found"), "1", splash)
        self.assert_centred_on_top(splash, (120, 80))
        self.assertEqual(splash["pixel60,40"], "ff0000")
        self.assertNotEqual(self.state("TfrmMain").get("visible"), "1", "the menu waits for the splash")

        self.inspect("--key", "TSplashForm", "27")
        cut_at = time.monotonic()
        menu = self.look("TfrmMain")
        self.assertEqual(menu.get("found"), "1", menu)
        self.assertLess(time.monotonic() - cut_at, 10, "ESC ended a 20 s splash")

        self.inspect("--close", "TfrmMain")
        end = self.look("TSplashForm", pixels=["45,35"])
        self.assertEqual(end.get("found"), "1", end)
        self.assert_centred_on_top(end, (90, 70))
        self.assertEqual(end["pixel45,35"], "0000ff")
        self.assertNotEqual(self.state("TfrmMain").get("visible"), "1", "the window hides before the end screen")
        self.assertEqual(self.proc.wait(timeout=60), 0)

    def test_without_leave_esc_does_nothing_and_the_splash_lasts_its_delay(self):
        png_file(self.path("splash.png"), 64, 48, lambda x, y: RED)
        self.start(self.menu("""  ShowSplash = True
  Splash.Data = picture('splash.png')
  SplashDelay = 4"""))
        splash = self.look("TSplashForm")
        self.assertEqual(splash.get("found"), "1", splash)
        first_seen = time.monotonic()
        self.inspect("--key", "TSplashForm", "27")
        time.sleep(1)
        self.assertEqual(self.state("TSplashForm").get("visible"), "1", "ESC must not end it")
        menu = self.look("TfrmMain")
        self.assertEqual(menu.get("found"), "1", menu)
        # Seen from outside, a few hundred milliseconds late at most.
        self.assertGreater(time.monotonic() - first_seen, 2.5)
        self.inspect("--close", "TfrmMain")
        self.assertEqual(self.proc.wait(timeout=60), 0)


class FadingSplash(SplashCase):
    def test_the_picture_fades_in_and_out_over_the_screen_behind(self):
        png_file(self.path("splash.png"), 100, 100, lambda x, y: RED)
        self.start(self.menu("""  ShowSplash = True
  Splash.Data = picture('splash.png')
  SplashFade = True
  SplashDelay = 4"""))
        reds = []
        first = self.look("TFadeSplashForm", pixels=["50,50"])
        self.assertEqual(first.get("found"), "1", first)
        # The window is made real off screen for a moment before it takes its place.
        for _ in range(20):
            if numbers(first["window"])[0] != -10000:
                break
            first = self.look("TFadeSplashForm", pixels=["50,50"])
        self.assert_centred_on_top(first, (100, 100))
        start = time.monotonic()
        while time.monotonic() - start < 6:
            fields = self.look("TFadeSplashForm", timeout_ms=0, pixels=["50,50"])
            if fields.get("found") != "1":
                break
            reds.append(int(fields["pixel50,50"][:2], 16))
        self.assertTrue(reds, "the fading screen went at once")
        # The red rises to full and falls again: more than two shades seen,
        # and the full red in the middle, not at the ends.
        self.assertGreater(len(set(reds)), 2, reds)
        self.assertIn(255, reds, reds)
        self.assertLess(min(reds[0], reds[-1]), 255, reds)
        menu = self.look("TfrmMain")
        self.assertEqual(menu.get("found"), "1", menu)
        self.inspect("--close", "TfrmMain")
        self.assertEqual(self.proc.wait(timeout=60), 0)


class ShapedSplash(SplashCase):
    def test_a_soft_edged_png_is_a_layered_window_and_a_hard_edged_one_is_shaped_by_a_region(self):
        def disc(alpha_edge):
            def pixel(x, y):
                d = ((x - 40) ** 2 + (y - 40) ** 2) ** 0.5
                a = 255 if d < 30 else (alpha_edge if d < 38 else 0)
                return (255, 0, 0, a)
            return pixel
        png_file(self.path("soft.png"), 80, 80, disc(128))
        png_file(self.path("hard.png"), 80, 80, disc(255))
        for picture, layered in (("soft.png", True), ("hard.png", False)):
            self.start(self.menu("""  ShowSplash = True
  Splash.Data = picture('%s')
  ShapedShow = True
  SplashDelay = 2""" % picture))
            splash = self.look("TSplashForm", pixels=["2,2", "40,40"])
            self.assertEqual(splash.get("found"), "1", splash)
            self.assert_centred_on_top(splash, (80, 80))
            self.assertEqual(bool(int(splash["exstyle"], 16) & WS_EX_LAYERED), layered, (picture, splash))
            if not layered:
                self.assertEqual(splash.get("inregion2,2"), "0", splash)
                self.assertEqual(splash.get("inregion40,40"), "1", splash)
            self.look("TfrmMain")
            self.inspect("--close", "TfrmMain")
            self.assertEqual(self.proc.wait(timeout=60), 0)
