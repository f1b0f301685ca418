#!/usr/bin/env python3
"""setupshim under wine: the banner, then whatever tvs.bat in the working folder
prints, and exit code 0 whatever happened."""
import os
import shutil
import subprocess
import tempfile
import unittest

WIN64 = os.environ["ORB_WIN64_BUILD"]
WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
SETUPSHIM = os.path.join(WIN64, "setupshim.exe")
BANNER = "Installing Tarvos...\r\n" + "=" * 30 + "\r\n"


class Setupshim(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="orb-setupshim-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_shim(self, folder=None, env=None):
        done = subprocess.run([WINE, SETUPSHIM, "ignored", "arguments"], cwd=folder or self.dir, capture_output=True,
                              timeout=120, env=env)
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def write_batch(self, folder, line):
        with open(os.path.join(folder, "tvs.bat"), "w", newline="") as f:
            f.write("@echo %s\r\n@exit /b 3\r\n" % line)

    def test_banner_then_the_batch_file_and_exit_0_whatever_it_returns(self):
        with open(os.path.join(self.dir, "tvs.bat"), "w", newline="") as f:
            f.write("@echo batch ran\r\n@exit /b 3\r\n")
        code, out = self.run_shim()
        self.assertEqual(code, 0)
        self.assertTrue(out.startswith(BANNER), out)
        self.assertIn("batch ran", out[len(BANNER):])

    def test_without_the_batch_file_it_still_exits_0(self):
        code, out = self.run_shim()
        self.assertEqual(code, 0)
        self.assertTrue(out.startswith(BANNER), out)
        self.assertNotIn("batch ran", out)
        self.assertIn("tvs.bat is not in the working folder", out)

    def test_a_batch_file_on_the_path_is_never_run(self):
        elsewhere = os.path.join(self.dir, "on path")
        os.mkdir(elsewhere)
        self.write_batch(elsewhere, "planted batch ran")
        windows_folder = subprocess.run([WINE, "winepath", "-w", elsewhere], capture_output=True, text=True,
                                        timeout=60).stdout.strip()
        env = dict(os.environ, PATH=os.environ.get("PATH", ""), WINEPATH=windows_folder)
        work = os.path.join(self.dir, "work")
        os.mkdir(work)
        code, out = self.run_shim(work, env)
        self.assertEqual(code, 0)
        self.assertNotIn("planted batch ran", out)
        self.assertIn("tvs.bat is not in the working folder", out)

    def test_the_working_folders_batch_file_runs_with_spaces_in_its_path(self):
        work = os.path.join(self.dir, "my disc", "setup files")
        os.makedirs(work)
        self.write_batch(work, "batch in spaces ran")
        code, out = self.run_shim(work)
        self.assertEqual(code, 0)
        self.assertIn("batch in spaces ran", out)


if __name__ == "__main__":
    unittest.main()
