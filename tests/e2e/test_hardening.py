#!/usr/bin/env python3
"""menuhost where someone else controls the surroundings: libraries planted
beside a one-file menu and in the working folder under the name of every
library the menu loads and of the audio library, a temporary folder it
cannot write to, and what an earlier, killed run left in the temporary folder."""
import os
import re
import shutil
import subprocess
import time
import unittest

from test_menuhost import (INSPECT, MENUHOST, ORBPROJ, WIN64, WINE, MenuhostCase, inspect_line,  # noqa: F401
                           setUpModule)

PLANTED = os.path.join(WIN64, "tests", "win", "planted.dll")
# Libraries a program might load by name rather than from the system folder.
SYSTEM_NAMES = ["winmm.dll", "msimg32.dll", "comctl32.dll", "dwmapi.dll", "uxtheme.dll", "gdiplus.dll",
                "msacm32.dll"]
# What Windows always takes from its own folder (its known libraries, and the
# loader's own), whatever lies beside a program; wine has no such list and
# would take even these from beside it when told to look there first.
KNOWN_LIBRARIES = {"ntdll.dll", "kernel32.dll", "kernelbase.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                   "shell32.dll", "ole32.dll", "oleaut32.dll", "msvcrt.dll", "shlwapi.dll", "imm32.dll", "rpcrt4.dll",
                   "combase.dll", "sechost.dll", "shcore.dll", "comdlg32.dll", "gdiplus.dll", "ws2_32.dll",
                   "setupapi.dll", "psapi.dll", "msctf.dll", "clbcatq.dll", "normaliz.dll", "nsi.dll", "wldap32.dll",
                   "imagehlp.dll", "difxapi.dll", "coml2.dll"}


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

    def show_and_close(self, proc, warned):
        """Waits for the menu (after the missing audio library's warning when
        warned), closes it and answers the exit code."""
        if warned:
            warning = subprocess.run([WINE, INSPECT, "--text", "#32770", "20000"], capture_output=True, text=True,
                                     timeout=60).stdout
            self.assertIn("audiere.dll", warning)
            subprocess.run([WINE, INSPECT, "--key", "#32770", "13"], timeout=60, stdout=subprocess.DEVNULL)
        shown = inspect_line(subprocess.run([WINE, INSPECT, "TfrmMain", "20000"], capture_output=True, text=True,
                                            timeout=60).stdout)
        self.assertEqual(shown.get("found"), "1", "no menu window appeared")
        return self.close_and_wait(proc)

    def one_file_menu(self, folder, name="menu.exe"):
        """A menu with a music player, bundled into one program in folder, as it is downloaded."""
        source = self.path("one-file.txt")
        with open(source, "w") as f:
            f.write("object frmMain: TfrmMain\n  Caption = 'Planted'\n  object Player: TOrbAudierePlayer\n  end\nend\n")
        os.makedirs(folder, exist_ok=True)
        program = os.path.join(folder, name)
        subprocess.run([ORBPROJ, "bundle", MENUHOST, source, program], check=True)
        return program

    def libraries_loaded(self, program, cwd):
        """The file names of every library the menu's own process loads, from wine's account of it."""
        trace = self.path("loaddll.txt")
        with open(trace, "w") as out:
            proc = subprocess.Popen([WINE, program], cwd=cwd, stdout=subprocess.DEVNULL, stderr=out,
                                    env=dict(os.environ, WINEDEBUG="+loaddll"))
            self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))
            self.assertEqual(self.show_and_close(proc, warned=True), 0)
        loaded = re.findall(r'^([0-9a-f]+):trace:loaddll:\w+ Loaded L"([^"]+)"', open(trace, errors="replace").read(),
                            re.M)
        ours = {pid for pid, path in loaded if path.lower().endswith("\\" + os.path.basename(program).lower())}
        self.assertEqual(len(ours), 1, "the menu's process is not in wine's account")
        return sorted({path.split("\\")[-1].lower() for pid, path in loaded if pid in ours} -
                      {os.path.basename(program).lower()})

    def test_planted_libraries_are_never_loaded(self):
        # A one-file menu in a downloads folder anyone's browser writes into,
        # started from another folder anyone may write to.
        program_folder = self.path("downloads")
        working_folder = self.path("elsewhere")
        os.makedirs(working_folder)
        program = self.one_file_menu(program_folder)
        names = self.libraries_loaded(program, working_folder)
        self.assertIn("user32.dll", names)
        # Every library the menu loads, planted under its name in both folders,
        # and the audio library, which a one-file menu never takes; each that is
        # no known library asked for from there first, as Windows does.
        planted = set(names) | set(SYSTEM_NAMES) | {"audiere.dll"}
        for folder in (program_folder, working_folder):
            for name in planted:
                shutil.copy(PLANTED, os.path.join(folder, name))
        log = self.path("loaded.txt")
        # Wine names a library ending in ".dll" without it, any other with its ending.
        overrides = ",".join(sorted({n[:-4] if n.endswith(".dll") else n for n in planted - KNOWN_LIBRARIES}))
        proc = self.start([WINE, program], cwd=working_folder,
                          env={"WINEDLLOVERRIDES": overrides + "=n,b;mscoree,mshtml=",
                               "ORB_PLANTED_LOG": self.win_path("loaded.txt")})
        try:
            ended = self.show_and_close(proc, warned=True)
        except AssertionError as failure:  # what was loaded says why, if anything was
            ended = failure
        loaded = open(log, encoding="utf-16-le").read() if os.path.exists(log) else ""
        self.assertEqual(loaded, "", "planted libraries were loaded")
        self.assertEqual(ended, 0)

    def test_a_one_file_menu_takes_no_audio_library_from_beside_it(self):
        # The shipped library itself: what is refused is any file beside a one-file menu.
        for bundled in (True, False):
            with self.subTest(bundled=bundled):
                folder = self.path("bundled" if bundled else "disc")
                if bundled:
                    program = self.one_file_menu(folder)
                else:
                    os.makedirs(folder)
                    program = os.path.join(folder, "menu.exe")
                    shutil.copy(MENUHOST, program)
                    self.compile("object frmMain: TfrmMain\n  Caption = 'Planted'\n  object Player: TOrbAudierePlayer\n"
                                 "  end\nend\n", os.path.join(folder, "menu.orb"))
                shutil.copy(os.path.join(WIN64, "audiere.dll"), folder)
                proc = self.start([WINE, program], cwd=folder)
                self.assertEqual(self.show_and_close(proc, warned=bundled), 0)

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
            "alike": os.path.join(temp, "orbit.tmp"),
            "foreign folder": os.path.join(temp, "orb7E57AB02"),
        }
        for key in ("file", "fresh", "other", "alike"):
            with open(left[key], "w") as f:
                f.write("x")
        os.makedirs(left["folder"], exist_ok=True)
        with open(os.path.join(left["folder"], "tunecore.dll"), "w") as f:
            f.write("x")
        os.makedirs(left["foreign folder"], exist_ok=True)
        with open(os.path.join(left["foreign folder"], "notes.txt"), "w") as f:
            f.write("x")
        for path in (left["file"], left["other"], left["alike"], os.path.join(left["folder"], "tunecore.dll"),
                     left["folder"], os.path.join(left["foreign folder"], "notes.txt"), left["foreign folder"]):
            os.utime(path, (old, old))
        self.addCleanup(lambda: [shutil.rmtree(p, ignore_errors=True) if os.path.isdir(p) else
                                 os.path.exists(p) and os.remove(p) for p in left.values()])
        project = self.compile("object frmMain: TfrmMain\n  Caption = 'Tidy'\nend\n")
        self.run_menu([project])
        self.assertFalse(os.path.exists(left["file"]))
        self.assertFalse(os.path.exists(left["folder"]))
        self.assertTrue(os.path.exists(left["fresh"]), "a file of a run still going was taken")
        self.assertTrue(os.path.exists(left["other"]), "a file not ours was taken")
        self.assertTrue(os.path.exists(left["alike"]), "another program's file named much as ours was taken")
        self.assertTrue(os.path.exists(os.path.join(left["foreign folder"], "notes.txt")),
                        "a file in a folder not ours was taken")


if __name__ == "__main__":
    unittest.main()
