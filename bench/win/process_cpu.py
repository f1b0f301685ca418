"""The processor time of the running menuhost, read from /proc, for the
scripts that measure from outside how much of a core a menu takes."""
import os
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
