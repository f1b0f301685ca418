#!/usr/bin/env python3
"""Checks that where a source file sits says what it may use and where it builds.

- Layers, bottom to top: a file includes only from its own layer and the ones
  below. The files that put the program together may include anything.
- A module's Windows code lives in its win/ folder: the files outside it include
  no system header and nothing of the Windows layer, and the native build
  compiles every one of them and no file of a win/ folder.

Usage: check_layers.py [NATIVE_COMPILE_COMMANDS_JSON]
Prints one line per problem; exits 1 when there is any."""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Bottom to top. The program's assembly sits above every module.
LAYERS = ["core", "audio", "framework", "graphics", "project", "app", "actions", "controls", "hosts", "media",
          "program"]
ASSEMBLY = {
    "app/ControlClasses.h", "app/ControlClasses.cpp",
    "app/win/Main.cpp",
    "app/win/MainWindow.h", "app/win/MainWindow.cpp",
    "app/win/WinActionSystem.h", "app/win/WinActionSystem.cpp",
    "app/win/Administrator.h", "app/win/Administrator.cpp",
    # The splash shows its picture through the image control.
    "app/win/OrbSplash.h", "app/win/OrbSplash.cpp",
    # And so do the picture viewers of a click.
    "actions/win/PictureViewers.h", "actions/win/PictureViewers.cpp",
}
# Folders that hold the platform-free and the Windows code of a module side by side.
MODULES = ["core", "audio", "graphics", "project", "app", "actions", "controls", "hosts", "media", "tools"]
# Windows through and through.
WINDOWS_FOLDERS = ["framework", "tunecore", "ejector", "setupshim"]
SYSTEM_HEADERS = re.compile(r'#\s*include\s*[<"](windows|windowsx|commctrl|commdlg|shellapi|shlobj|mmsystem|ole2|'
                            r'objbase|winspool|tlhelp32)\.h[>"]', re.IGNORECASE)
OWN_INCLUDE = re.compile(r'#\s*include\s*"([A-Za-z0-9_]+)/([^"]+)"')


def sources():
    for folder in MODULES + WINDOWS_FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(base, name), ROOT).replace(os.sep, "/")


def layer_of(path):
    if path in ASSEMBLY:
        return len(LAYERS) - 1
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def is_windows(path):
    return "/win/" in path or path.split("/", 1)[0] in WINDOWS_FOLDERS


def main():
    problems = []
    files = sorted(sources())
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        own = layer_of(path)
        for folder, rest in OWN_INCLUDE.findall(text):
            target = folder + "/" + rest
            if own is not None:
                theirs = layer_of(target)
                if theirs is not None and theirs > own:
                    problems.append(f"{path}: includes {target}, a layer above its own")
            if not is_windows(path) and (is_windows(target) or folder == "framework"):
                problems.append(f"{path}: platform-free, but includes the Windows code of {target}")
        if not is_windows(path) and SYSTEM_HEADERS.search(text):
            problems.append(f"{path}: platform-free, but includes a system header (move it to a win/ folder)")

    if len(sys.argv) > 1:
        with open(sys.argv[1], encoding="utf-8") as f:
            compiled = {os.path.relpath(os.path.realpath(entry["file"]), ROOT).replace(os.sep, "/")
                        for entry in json.load(f)}
        for path in files:
            if not path.endswith(".cpp") or path.split("/", 1)[0] not in MODULES:
                continue
            if is_windows(path) and path in compiled:
                problems.append(f"{path}: Windows code, but the native build compiles it")
            elif not is_windows(path) and path not in compiled:
                problems.append(f"{path}: platform-free, but the native build leaves it out")

    for line in problems:
        print(line)
    print(f"layers: {len(files)} files, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
