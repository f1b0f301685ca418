#!/usr/bin/env python3
"""Draws the demo menu's pictures: a 64 x 64 tile of soft diagonal waves (PNG),
or with --shape the outline and face of the shaped demo window: a 420 x 260
rounded panel whose magenta surroundings the window leaves out; with --emblem
a 96 x 96 disc with soft edges (PNG with alpha); with --spinner a 48 x 48
animated GIF of ten frames, 100 ms each, a lit dot going round a ring; with
--splash a 360 x 220 rounded panel with soft edges (PNG with alpha) for the
splash and end screen; with --slide N (1 to 3) a 480 x 320 landscape for the
slide show: a sky, hills and a sun, in a different light each; with --skin a
140 x 120 button skin of three 140 x 40 state images (rest, hovered, pressed):
a glossy rounded face with a golden rim and soft corners (PNG with alpha)."""
import math
import struct
import sys
import zlib


def png(width, height, pixel, alpha=False):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def wave(x, y):
    t = 0.5 + 0.5 * math.sin((x + y) * 2 * math.pi / 64)
    return (int(20 + 30 * t), int(40 + 50 * t), int(90 + 80 * t))


SHAPE_W, SHAPE_H, SHAPE_R = 420, 260, 48


def shape(x, y):
    # Distance outside the rounded rectangle's inner corner square, if any.
    cx = min(max(x, SHAPE_R), SHAPE_W - 1 - SHAPE_R)
    cy = min(max(y, SHAPE_R), SHAPE_H - 1 - SHAPE_R)
    d = math.hypot(x - cx, y - cy)
    if d > SHAPE_R:
        return (255, 0, 255)  # the window's cut-away colour: its top-left pixel
    if d > SHAPE_R - 4:
        return (250, 210, 90)  # a golden rim
    t = y / SHAPE_H
    return (int(30 + 40 * t), int(60 + 60 * t), int(120 + 90 * t))


def emblem(x, y):
    # A disc lit from the top-left, with a ring; its edge fades out over a pixel.
    c = 47.5
    d = math.hypot(x - c, y - c)
    coverage = max(0.0, min(1.0, 46 - d))
    if coverage == 0:
        return (0, 0, 0, 0)
    light = max(0.0, 1 - math.hypot(x - 30, y - 28) / 70)
    if 34 < d < 38:
        return (250, 210, 90, int(255 * coverage))
    if d < 12:
        return (250, 240, 220, 255)
    return (int(60 + 150 * light), int(90 + 140 * light), int(150 + 100 * light), int(255 * coverage))


def gif_frames(width, height, palette, frames, delay_cs, transparent=0, delays_cs=None):
    """An animated GIF that loops; each frame a list of rows of palette indexes,
    shown delay_cs hundredths of a second (or each its own from delays_cs).
    The LZW stream sends a clear code before every pixel, so the code width
    never grows: larger than need be, and simple."""
    bits = max(2, (len(palette) - 1).bit_length())
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0)
    out += b"".join(bytes(c) for c in palette) + bytes(3 * ((1 << bits) - len(palette)))
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    clear, end, width_bits = 1 << bits, (1 << bits) + 1, bits + 1
    for number, rows in enumerate(frames):
        delay = delays_cs[number] if delays_cs else delay_cs
        flags = 0x08 | (1 if transparent is not None else 0)  # restore to background, transparency
        out += b"\x21\xf9\x04" + struct.pack("<BHBB", flags, delay, transparent or 0, 0)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([bits])
        acc, n, data = 0, 0, bytearray()
        for code in [c for row in rows for i in row for c in (clear, i)] + [end]:
            acc |= code << n
            n += width_bits
            while n >= 8:
                data.append(acc & 0xFF)
                acc >>= 8
                n -= 8
        if n:
            data.append(acc)
        for at in range(0, len(data), 255):
            block = data[at:at + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    return out + b"\x3b"


SPLASH_W, SPLASH_H, SPLASH_R = 360, 220, 40


def splash(x, y):
    # A rounded panel whose edge fades out over two pixels, a golden rim, a
    # night-blue face with a ring of dots around a lit disc.
    cx = min(max(x, SPLASH_R), SPLASH_W - 1 - SPLASH_R)
    cy = min(max(y, SPLASH_R), SPLASH_H - 1 - SPLASH_R)
    outside = math.hypot(x - cx, y - cy) - (SPLASH_R - 2)
    coverage = max(0.0, min(1.0, 1 - outside / 2))
    if coverage == 0:
        return (0, 0, 0, 0)
    alpha = int(255 * coverage)
    if outside > -5:
        return (250, 210, 90, alpha)
    d = math.hypot(x - SPLASH_W / 2, y - SPLASH_H / 2)
    for dot in range(12):
        angle = 2 * math.pi * dot / 12
        if math.hypot(SPLASH_W / 2 + 70 * math.cos(angle) - x, SPLASH_H / 2 + 70 * math.sin(angle) - y) < 7:
            return (250, 210, 90, alpha)
    if d < 40:
        light = 1 - d / 40
        return (int(150 + 100 * light), int(170 + 80 * light), int(210 + 40 * light), alpha)
    t = y / SPLASH_H
    return (int(20 + 30 * t), int(40 + 50 * t), int(100 + 80 * t), alpha)


SLIDE_W, SLIDE_H = 480, 320
# Morning, noon and dusk: sky top, sky bottom, hills, sun.
SLIDE_LIGHTS = [
    ((120, 170, 230), (250, 200, 160), (70, 130, 80), (255, 220, 120)),
    ((40, 110, 220), (170, 210, 250), (60, 150, 60), (255, 250, 210)),
    ((40, 30, 90), (240, 120, 80), (40, 60, 50), (255, 160, 60)),
]


def slide(n):
    top, bottom, hills, sun = SLIDE_LIGHTS[n - 1]
    sun_x, sun_y = SLIDE_W * (0.25 + 0.25 * (n - 1)), SLIDE_H * (0.45 - 0.12 * (n == 2))

    def pixel(x, y):
        ridge = SLIDE_H * 0.62 + 30 * math.sin(x / 70 + n) + 14 * math.sin(x / 23)
        if y > ridge:
            shade = 1 - 0.35 * (y - ridge) / (SLIDE_H - ridge + 1)
            return tuple(int(c * shade) for c in hills)
        if math.hypot(x - sun_x, y - sun_y) < 34:
            return sun
        t = y / SLIDE_H
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))

    return pixel


SKIN_W, SKIN_H, SKIN_R = 140, 40, 12


def skin(x, y):
    state, sy = divmod(y, SKIN_H)
    cx = min(max(x + 0.5, SKIN_R), SKIN_W - SKIN_R)
    cy = min(max(sy + 0.5, SKIN_R), SKIN_H - SKIN_R)
    d = math.hypot(x + 0.5 - cx, sy + 0.5 - cy)
    coverage = max(0.0, min(1.0, SKIN_R - d + 0.5))
    if coverage == 0:
        return (0, 0, 0, 0)
    if d > SKIN_R - 2.5:
        return (250, 210, 90, int(255 * coverage))
    # The upper half catches the light; pressed, the light comes from below.
    t = sy / SKIN_H
    gloss = (1 - t) if state != 2 else t
    base = [(40, 70, 140), (70, 110, 190), (25, 45, 95)][state]
    return tuple(min(255, int(c + 90 * gloss * gloss)) for c in base) + (255,)


def spinner():
    palette = [(255, 0, 255), (40, 60, 110), (250, 210, 90), (255, 250, 230)]
    frames = []
    for step in range(10):
        rows = []
        for y in range(48):
            row = []
            for x in range(48):
                index = 0
                for dot in range(10):
                    angle = 2 * math.pi * dot / 10
                    dx, dy = 24 + 17 * math.cos(angle) - x, 24 + 17 * math.sin(angle) - y
                    if dx * dx + dy * dy < 16:
                        index = 3 if dot == step else 2 if (step - dot) % 10 < 3 else 1
                row.append(index)
            rows.append(row)
        frames.append(rows)
    return gif_frames(48, 48, palette, frames, 10)


if __name__ == "__main__":
    if sys.argv[1] == "--shape":
        with open(sys.argv[2], "wb") as f:
            f.write(png(SHAPE_W, SHAPE_H, shape))
    elif sys.argv[1] == "--emblem":
        with open(sys.argv[2], "wb") as f:
            f.write(png(96, 96, emblem, alpha=True))
    elif sys.argv[1] == "--splash":
        with open(sys.argv[2], "wb") as f:
            f.write(png(SPLASH_W, SPLASH_H, splash, alpha=True))
    elif sys.argv[1] == "--slide":
        with open(sys.argv[3], "wb") as f:
            f.write(png(SLIDE_W, SLIDE_H, slide(int(sys.argv[2]))))
    elif sys.argv[1] == "--skin":
        with open(sys.argv[2], "wb") as f:
            f.write(png(SKIN_W, 3 * SKIN_H, skin, alpha=True))
    elif sys.argv[1] == "--spinner":
        with open(sys.argv[2], "wb") as f:
            f.write(spinner())
    else:
        with open(sys.argv[1], "wb") as f:
            f.write(png(64, 64, wave))
