#!/usr/bin/env python3
"""menuhost where someone else controls the surroundings: libraries planted
beside the program and in the working folder under the names of system
libraries and of the audio library, a temporary folder it cannot write to,
and what an earlier, killed run left in the temporary folder."""
import os
import shutil
import subprocess
import time
import unittest

from test_menuhost import INSPECT, MENUHOST, WIN64, WINE, MenuhostCase, inspect_line, setUpModule  # noqa: F401

PLANTED = os.path.join(WIN64, "tests", "win", "planted.dll")
# Libraries a program might load by name rather than from the system folder.
SYSTEM_NAMES = ["winmm.dll", "msimg32.dll", "comctl32.dll", "dwmapi.dll", "uxtheme.dll", "gdiplus.dll",
                "msacm32.dll"]


def unix_temp_folder():
    shown = subprocess.run([WINE, "cmd", "/c", "echo", "%TEMP%"], capture_output=True, text=True, timeout=60)
    return subprocess.run([WINE, "winepath", "-u", shown.stdout.strip()], capture_output=True, text=True,
                          timeout=60).stdout.strip()


class Hardening(MenuhostCase):
    def start(self, command, env=None, cwd=None):
        proc = subprocess.Popen(command, cwd=cwd or self.dir, env=dict(os.environ, **(env or {})),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))
        return proc

    def close_and_wait(self, proc, cls="TfrmMain"):
        subprocess.run([WINE, INSPECT, "--close", cls], timeout=60, stdout=subprocess.DEVNULL)
        return proc.wait(timeout=60)

    def test_planted_libraries_are_never_loaded(self):
        program_folder = self.path("disc")
        working_folder = self.path("downloads")
        os.makedirs(program_folder)
        os.makedirs(working_folder)
        shutil.copy(MENUHOST, program_folder)
        for folder in (program_folder, working_folder):
            for name in SYSTEM_NAMES:
                shutil.copy(PLANTED, os.path.join(folder, name))
        # The audio library in the working folder only: the one beside the program is what ships.
        shutil.copy(PLANTED, os.path.join(working_folder, "audiere.dll"))
        self.compile("""object frmMain: TfrmMain
  Caption = 'Planted'
  object Player: TOrbAudierePlayer
  end
end
""", "menu.orb")
        log = self.path("loaded.txt")
        overrides = ",".join(n[:-4] for n in SYSTEM_NAMES) + "=n,b;mscoree,mshtml="
        proc = self.start([WINE, os.path.join(program_folder, "menuhost.exe"), self.win_path("menu.orb")],
                          env={"WINEDLLOVERRIDES": overrides, "ORB_PLANTED_LOG": self.win_path("loaded.txt")},
                          cwd=working_folder)
        # Without an audio library beside it the program says so, and then shows the menu.
        warning = subprocess.run([WINE, INSPECT, "--text", "#32770", "20000"], capture_output=True, text=True,
                                 timeout=60).stdout
        self.assertIn("audiere.dll", warning)
        subprocess.run([WINE, INSPECT, "--key", "#32770", "13"], timeout=60, stdout=subprocess.DEVNULL)
        shown = inspect_line(subprocess.run([WINE, INSPECT, "TfrmMain", "20000"], capture_output=True, text=True,
                                            timeout=60).stdout)
        self.assertEqual(shown.get("found"), "1", "no menu window appeared")
        self.assertEqual(self.close_and_wait(proc), 0)
        loaded = open(log, encoding="utf-16-le").read() if os.path.exists(log) else ""
        self.assertEqual(loaded, "", "planted libraries were loaded")

    def test_without_a_writable_temporary_folder_the_menu_still_shows(self):
        # The engine is written out at every start, whatever the project holds.
        self.compile("object frmMain: TfrmMain\n  Caption = 'No temp'\nend\n", "menu.orb")
        # Wine takes the temporary folder from its registry, but a program takes its
        # environment from the one that starts it: the command processor here.
        menuhost = "Z:" + MENUHOST.replace("/", "\\")
        proc = self.start([WINE, "cmd", "/c", "set TEMP=C:\\no\\such\\folder&& set TMP=C:\\no\\such\\folder&& %s %s"
                           % (menuhost, self.win_path("menu.orb"))])
        shown = inspect_line(subprocess.run([WINE, INSPECT, "TfrmMain", "20000"], capture_output=True, text=True,
                                            timeout=60).stdout)
        self.assertEqual(shown.get("found"), "1", "no menu window appeared")
        self.assertEqual(shown.get("caption"), "No temp")
        self.assertEqual(self.close_and_wait(proc), 0)

    def test_what_a_killed_run_left_in_the_temporary_folder_goes_at_the_next_start(self):
        temp = unix_temp_folder()
        old = time.time() - 3 * 3600
        left = {
            "file": os.path.join(temp, "orb7E57.tmp"),
            "folder": os.path.join(temp, "orb7E57AB01"),
            "fresh": os.path.join(temp, "orb7E58.tmp"),
            "other": os.path.join(temp, "other-7e57.tmp"),
        }
        for key in ("file", "fresh", "other"):
            with open(left[key], "w") as f:
                f.write("x")
        os.makedirs(left["folder"], exist_ok=True)
        with open(os.path.join(left["folder"], "tunecore.dll"), "w") as f:
            f.write("x")
        for path in (left["file"], left["other"], os.path.join(left["folder"], "tunecore.dll"), left["folder"]):
            os.utime(path, (old, old))
        self.addCleanup(lambda: [shutil.rmtree(p, ignore_errors=True) if os.path.isdir(p) else
                                 os.path.exists(p) and os.remove(p) for p in left.values()])
        project = self.compile("object frmMain: TfrmMain\n  Caption = 'Tidy'\nend\n")
        self.run_menu([project])
        self.assertFalse(os.path.exists(left["file"]))
        self.assertFalse(os.path.exists(left["folder"]))
        self.assertTrue(os.path.exists(left["fresh"]), "a file of a run still going was taken")
        self.assertTrue(os.path.exists(left["other"]), "a file not ours was taken")


if __name__ == "__main__":
    unittest.main()
