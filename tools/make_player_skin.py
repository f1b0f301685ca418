#!/usr/bin/env python3
"""Draws the music player's built-in skin: the eleven sheets of the classic
panel layout as PNG files named WA2_<SHEET>.png in the folder given, which
menuhost carries as resources. Everything is drawn here: a dark panel with a
lit display, transport buttons with their symbols, switches, sliders with
their frames and thumbs, digits and a 5 x 6 bitmap font.
Usage: make_player_skin.py FOLDER"""
import os
import struct
import sys
import zlib


def png(width, height, pixels):
    """pixels: a list of rows of (r, g, b)."""
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


class Sheet:
    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, c)

    def frame(self, x, y, w, h, light, dark):
        for i in range(x, x + w):
            self.put(i, y, light)
            self.put(i, y + h - 1, dark)
        for j in range(y, y + h):
            self.put(x, j, light)
            self.put(x + w - 1, j, dark)

    def gradient(self, x, y, w, h, top, bottom):
        for j in range(h):
            t = j / max(h - 1, 1)
            c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            self.rect(x, y + j, w, 1, c)

    def bits(self, x, y, rows, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    self.put(x + i, y + j, c)

    def save(self, folder, name):
        with open(os.path.join(folder, "WA2_%s.png" % name.upper()), "wb") as f:
            f.write(png(self.w, self.h, self.px))


PANEL_TOP, PANEL_BOTTOM = (58, 64, 88), (24, 26, 38)
DISPLAY, INK, DIM = (8, 12, 20), (120, 230, 140), (40, 80, 50)
LIGHT, DARK, FACE = (150, 158, 190), (12, 14, 22), (74, 80, 108)

# A 3 x 5 face for the 5 x 6 cells: letters, digits and punctuation.
GLYPHS = {
    "A": ["###", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"], "P": ["###", "#.#", "###", "#..", "#.."],
    "Q": ["###", "#.#", "#.#", "###", "..#"], "R": ["###", "#.#", "##.", "#.#", "#.#"],
    "S": ["###", "#..", "###", "..#", "###"], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#.#", "#.#", "###", "###", "#.#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    '"': ["#.#", "#.#", "...", "...", "..."], "@": [".###.", "#.###", "#.##.", "#....", ".###."],
    "…": ["...", "...", "...", "...", "#.#.#"[:3]], ".": ["...", "...", "...", "...", ".#."],
    ":": ["...", ".#.", "...", ".#.", "..."], "(": [".#.", "#..", "#..", "#..", ".#."],
    ")": [".#.", "..#", "..#", "..#", ".#."], "-": ["...", "...", "###", "...", "..."],
    "'": [".#.", ".#.", "...", "...", "..."], "!": [".#.", ".#.", ".#.", "...", ".#."],
    "_": ["...", "...", "...", "...", "###"], "+": ["...", ".#.", "###", ".#.", "..."],
    "\\": ["#...", "#...", ".#..", "..#.", "..#."], "/": ["...#", "...#", "..#.", ".#..", ".#.."],
    "[": ["##.", "#..", "#..", "#..", "##."], "]": [".##", "..#", "..#", "..#", ".##"],
    "^": [".#.", "#.#", "...", "...", "..."], "&": [".#.", "#.#", ".#.", "#.#", ".##"],
    "%": ["#.#", "..#", ".#.", "#..", "#.#"], ",": ["...", "...", "...", ".#.", "#.."],
    "=": ["...", "###", "...", "###", "..."], "$": [".##", "##.", ".#.", ".##", "##."],
    "#": ["#.#", "###", "#.#", "###", "#.#"], "?": ["###", "..#", ".##", "...", ".#."],
    "*": ["...", "#.#", ".#.", "#.#", "..."], " ": ["...", "...", "...", "...", "..."],
}
CELLS = {}
for i, c in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
    CELLS[i] = c
CELLS.update({26: '"', 27: "@", 30: " ", 41: "…", 65: "?", 66: "*"})
for i, c in enumerate("0123456789"):
    CELLS[31 + i] = c
for i, c in enumerate(".:()-'!_+\\/[]^&%,=$#"):
    CELLS[42 + i] = c
GLYPHS["…"] = ["...", "...", "...", "...", "#.#"]


def font():
    s = Sheet(155, 18, DISPLAY)
    for cell, c in CELLS.items():
        x, y = cell % 31 * 5, cell // 31 * 6
        s.bits(x + (1 if c == "@" else 0), y, GLYPHS[c], INK)
    return s


DIGITS = {
    0: ["#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"],
}


def digit_rows(d):
    seg = GLYPHS[str(d)]
    rows = []
    for j, row in enumerate(seg):  # each row of the 3 x 5 face twice as tall, 1.5 times as wide
        wide = "".join(ch * 2 for ch in row)[:6]
        rows += [wide, wide]
    return rows


def numbers():
    s = Sheet(108, 13, DISPLAY)
    for d in range(10):
        s.bits(d * 9 + 1, 1, digit_rows(d), INK)
    s.rect(10 * 9 + 1, 6, 6, 2, INK)  # the minus sign
    return s


def main():
    s = Sheet(275, 116)
    s.gradient(0, 0, 275, 116, PANEL_TOP, PANEL_BOTTOM)
    s.frame(0, 0, 275, 116, LIGHT, DARK)
    s.rect(9, 22, 96, 44, DISPLAY)  # the time display
    s.frame(9, 22, 96, 44, DARK, LIGHT)
    s.rect(109, 23, 159, 15, DISPLAY)  # the title
    s.frame(109, 23, 159, 15, DARK, LIGHT)
    s.rect(109, 41, 20, 10, DISPLAY)  # kbps
    s.rect(154, 41, 14, 10, DISPLAY)  # khz
    s.bits(131, 43, ["#..", "#.#", "##.", "#.#", "#.#"], DIM)  # k
    s.bits(170, 43, ["#.#", "#.#", "###", "#.#", "#.#"], DIM)  # H
    return s


def titlebar():
    s = Sheet(302, 27)
    s.gradient(27, 0, 275, 14, (90, 110, 170), (40, 50, 90))
    for x in range(40, 230, 4):  # the grip lines
        s.rect(x, 5, 2, 1, (130, 150, 210))
    for i, symbol in enumerate([["###", "...", "###"], ["...", "...", "###"], ["#.#", ".#.", "#.#"]]):
        for state in range(2):
            x, y = (0, 9, 18)[i], state * 9
            s.rect(x, y, 9, 9, FACE if state == 0 else DARK)
            s.frame(x, y, 9, 9, LIGHT if state == 0 else DARK, DARK if state == 0 else LIGHT)
            s.bits(x + 3, y + 3, symbol, INK)
    for state in range(2):  # the shade button, normal and pressed side by side
        x = state * 9
        s.rect(x, 18, 9, 9, FACE if state == 0 else DARK)
        s.frame(x, 18, 9, 9, LIGHT, DARK)
        s.bits(x + 3, 21, ["###", ".#.", "..."], INK)
    return s


SYMBOLS = [
    ["#.#..", "###..", "#####", "###..", "#.#.."],  # previous
    ["#....", "###..", "#####", "###..", "#...."],  # play
    ["##.##", "##.##", "##.##", "##.##", "##.##"],  # pause
    ["#####", "#####", "#####", "#####", "#####"],  # stop
    ["..#.#", "..###", "#####", "..###", "..#.#"],  # next
]


def cbuttons():
    s = Sheet(136, 36)
    for i, symbol in enumerate(SYMBOLS):
        x, w = i * 23, 23 if i < 4 else 22
        for state in range(2):
            y = state * 18
            s.gradient(x, y, w, 18, (96, 104, 140) if state == 0 else (40, 44, 64), FACE if state == 0 else DARK)
            s.frame(x, y, w, 18, LIGHT if state == 0 else DARK, DARK if state == 0 else LIGHT)
            s.bits(x + w // 2 - 2 + state, y + 7 + state, symbol, (235, 240, 255))
    for state in range(2):  # eject, 16 rows per state
        y = state * 16
        s.gradient(114, y, 22, 16, (96, 104, 140) if state == 0 else (40, 44, 64), FACE)
        s.frame(114, y, 22, 16, LIGHT if state == 0 else DARK, DARK if state == 0 else LIGHT)
        s.bits(122, y + 5, [".#.", "###", "...", "###"], (235, 240, 255))
    return s


def switch(s, x, y, w, h, on, pressed, label):
    s.rect(x, y, w, h, DARK if pressed else FACE)
    s.frame(x, y, w, h, LIGHT if not pressed else DARK, DARK if not pressed else LIGHT)
    s.rect(x + 3, y + h // 2 - 1, 3, 3, INK if on else DIM)  # the lamp
    for i, c in enumerate(label):
        s.bits(x + 9 + i * 4, y + h // 2 - 2, GLYPHS[c], (220, 225, 240))


def shufrep():
    s = Sheet(92, 85)
    for state in range(4):  # off, off pressed, on, on pressed; 15 rows each
        on, pressed = state >= 2, state % 2 == 1
        switch(s, 0, state * 15, 28, 15, on, pressed, "REP")
        switch(s, 28, state * 15, 47, 15, on, pressed, "SHUFFLE")
    for i, (x, y) in enumerate([(0, 61), (46, 61), (0, 73), (46, 73)]):
        switch(s, x, y, 23, 12, i >= 2, i % 2 == 1, "EQ")
    for i, (x, y) in enumerate([(23, 61), (69, 61), (23, 73), (69, 73)]):
        switch(s, x, y, 23, 12, i >= 2, i % 2 == 1, "PL")
    return s


def monoster():
    s = Sheet(58, 24, DISPLAY)
    for x, label in [(0, "STEREO"), (29, "MONO")]:
        for state in range(2):
            c = INK if state == 0 else DIM
            for i, ch in enumerate(label):
                s.bits(x + 2 + i * 4, state * 12 + 3, GLYPHS[ch], c)
    return s


def slider(width, centred):
    s = Sheet(width, 433)
    for f in range(28):
        y = f * 15
        t = f / 27
        fill = (int(40 + 180 * t), int(160 - 60 * t), int(60 - 20 * t)) if not centred else (int(40 + 100 * t),) * 3
        s.rect(0, y, width, 13, DISPLAY)
        s.rect(2, y + 5, width - 4, 3, fill)
    for i, c in enumerate([(200, 200, 220), (160, 165, 190)]):  # pressed, then normal
        x = i * 15
        s.rect(x, 422, 14, 11, c)
        s.frame(x, 422, 14, 11, LIGHT, DARK)
    return s


def posbar():
    s = Sheet(307, 10, DISPLAY)
    s.frame(0, 0, 248, 10, DARK, LIGHT)
    for i, c in enumerate([(160, 165, 190), (220, 220, 240)]):  # normal, then dragged
        x = 248 + i * 30
        s.rect(x, 0, 29, 10, c)
        s.frame(x, 0, 29, 10, LIGHT, DARK)
    return s


def playpaus():
    s = Sheet(27, 9, DISPLAY)
    s.bits(2, 1, ["#....", "###..", "#####", "###..", "#...."], INK)
    s.bits(11, 1, ["##.##"] * 5, INK)
    s.bits(20, 2, ["#####"] * 5, DIM)
    return s


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, sheet in [("main", main()), ("titlebar", titlebar()), ("cbuttons", cbuttons()),
                        ("shufrep", shufrep()), ("monoster", monoster()), ("volume", slider(68, False)),
                        ("balance", slider(47, True)), ("posbar", posbar()), ("nums_ex", numbers()),
                        ("playpaus", playpaus()), ("text", font())]:
        sheet.save(folder, name)
