#!/usr/bin/env python3
"""Draws the hosted views' pictures: the web browser bar's back, forward and go
glyphs (16 x 16, soft-edged arrows on a transparent ground) and the PDF
viewer's placeholder (a page with a folded corner and a red band, 48 x 48).

Usage: make_browser_glyphs.py OUTPUT_FOLDER
Writes IE_BACKWARD.png, IE_FORWARD.png, IE_GO.png and PDFICON.png.
"""
import os
import sys

from make_demo_art import png


def coverage(inside, x, y, samples=4):
    """How much of pixel (x, y) the shape covers, by 4 x 4 sampling."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def draw(size, inside, colour):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = coverage(inside, x, y)
            row.append((*colour, int(round(a * 255))))
        rows.append(row)
    return rows


def arrow(pointing_right):
    """A block arrow: a shaft and a head, pointing left or right."""
    def inside(x, y):
        if not pointing_right:
            x = 16 - x
        head = x >= 8 and abs(y - 8) <= (14.5 - x)
        shaft = 2 <= x < 8.5 and 5.5 <= y <= 10.5
        return head or shaft
    return inside


def go_arrow(x, y):
    """A bent arrow: down from the top, then right into a head."""
    stem = 2.5 <= x <= 6 and 2 <= y <= 11.5
    foot = 2.5 <= x <= 10 and 8 <= y <= 11.5
    head = x >= 9.5 and abs(y - 9.75) <= (15 - x)
    return stem or foot or head


def placeholder():
    size = 48
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(4, 44):
        for x in range(10, 38):
            fold = x - 28 > y - 4  # the top-right corner is folded over
            if fold:
                continue
            edge = x in (10, 37) or y in (4, 43) or x - 28 == y - 4
            rows[y][x] = (90, 90, 90, 255) if edge else (255, 255, 255, 255)
    for y in range(4, 14):
        for x in range(28, 38):
            if x - 28 <= y - 4:
                rows[y][x] = (200, 200, 200, 255) if x - 28 < y - 4 else (90, 90, 90, 255)
    for y in range(26, 34):
        for x in range(11, 37):
            rows[y][x] = (200, 30, 30, 255)
    for y in (16, 19, 22, 37, 40):
        for x in range(14, 34):
            rows[y][x] = (150, 150, 150, 255)
    return size, rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    blue = (30, 80, 170)
    green = (20, 140, 40)
    pictures = {
        "IE_BACKWARD.png": (16, draw(16, arrow(False), blue)),
        "IE_FORWARD.png": (16, draw(16, arrow(True), blue)),
        "IE_GO.png": (16, draw(16, go_arrow, green)),
        "PDFICON.png": placeholder(),
    }
    for name, (size, rows) in pictures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(size, size, lambda x, y, rows=rows: rows[y][x], alpha=True))


if __name__ == "__main__":
    main()
