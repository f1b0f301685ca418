"""The processor time of the running menuhost, read from /proc, for the
scripts that measure from outside how much of a core a menu takes."""
import os
import subprocess
import time

TICK = os.sysconf("SC_CLK_TCK")


def menuhost_pid():
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"menuhost.exe" in f.read():
                    return int(pid)
        except OSError:
            pass
    return None


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def share(pid, seconds):
    """Per cent of one core over the next seconds."""
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.monotonic() - start) * 100


def close_menu(wine, inspect, menu):
    """Asks the menu's main window to close and waits for the program, killing it after 30 s."""
    subprocess.run([wine, inspect, "--close", "TfrmMain"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=30)
    try:
        menu.wait(timeout=30)
    except subprocess.TimeoutExpired:
        menu.kill()
