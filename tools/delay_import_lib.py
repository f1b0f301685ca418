#!/usr/bin/env python3
"""Makes a delay-load import library with every function of an ordinary MinGW
import library: a program linked with it loads the DLL when it first calls
into it, not before it starts. Data exports cannot be delay-loaded and are
left out, so a program that uses one fails to link rather than to run.
Usage: delay_import_lib.py TRIPLE IMPORT_LIB DLL_NAME OUTPUT"""
import os
import re
import subprocess
import sys
import tempfile


def functions(triple, import_lib):
    """The exported functions, as the definition file names them: decorated
    (Name@N) on 32 bits, where symbols carry a leading underscore."""
    listing = subprocess.run([triple + "-nm", import_lib], capture_output=True, text=True, check=True).stdout
    underscore = triple.startswith("i686")
    imports, thunks = set(), set()
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) != 3:
            continue
        kind, name = parts[1], parts[2]
        if kind == "I" and name.startswith("__imp_"):
            imports.add(name[len("__imp_"):])
        elif kind == "T":
            thunks.add(name)
    names = sorted(imports & thunks)  # a thunk beside the import: a function, not data
    if underscore:
        names = [n[1:] for n in names if n.startswith("_")]
    return [n for n in names if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_@?$]*", n)]


def main(triple, import_lib, dll_name, output):
    names = functions(triple, import_lib)
    if not names:
        sys.exit("no functions in " + import_lib)
    with tempfile.TemporaryDirectory() as work:
        definition = os.path.join(work, "exports.def")
        with open(definition, "w") as f:
            f.write("LIBRARY %s\nEXPORTS\n" % dll_name)
            f.writelines(name + "\n" for name in names)
        # -k: the DLL exports the plain names, without the 32-bit @N suffix.
        subprocess.run([triple + "-dlltool", "-k", "--input-def", definition, "--dllname", dll_name,
                        "--output-delaylib", output], check=True, cwd=work)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
