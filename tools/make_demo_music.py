#!/usr/bin/env python3
"""The demo menu's background music: a soft four-bar arpeggio that loops
without a click, synthesised here as 22.05 kHz 8-bit mono WAV. With --tunes,
the music player's three short tracks (11.025 kHz 8-bit mono WAV, each a
different chord progression and pace) and the playlist naming them.
Usage: make_demo_music.py OUTPUT.wav | make_demo_music.py --tunes FOLDER"""
import os
import math
import struct
import sys

RATE = 22050
BEAT = 0.25  # seconds per note
# Root notes of the bars (MIDI numbers) and the chord shape played over each.
BARS = [57, 53, 60, 55]  # A minor, F, C, G
SHAPE = [0, 4, 7, 12, 7, 4, 0, 7]


def frequency(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def samples(bars=BARS, beat=BEAT, rate=RATE, minor=(57,)):
    out = []
    for root in bars:
        for step, offset in enumerate(SHAPE):
            third = 3 if root in minor and offset == 4 else offset  # the minor bars
            f = frequency(root + third)
            n = int(rate * beat)
            for i in range(n):
                t = i / rate
                # A plucked envelope that dies away before the next note, so the loop joins silently.
                env = math.exp(-6 * t / beat) * min(1.0, i / 60) * min(1.0, (n - i) / 60)
                value = 0.35 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
                out.append(value)
    return out


def write_wave(path, values, rate):
    data = bytes(max(0, min(255, int(round(128 + 127 * v)))) for v in values)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


# The player's tracks: name, bars (root notes), seconds per note, minor bars.
TUNES = [
    ("Morning Steps", [60, 65, 67, 60], 0.14, ()),
    ("Blue Hour", [57, 62, 64, 57], 0.18, (57, 62, 64)),
    ("Night Drive", [55, 51, 53, 55], 0.12, (55,)),
]


def tunes(folder):
    os.makedirs(folder, exist_ok=True)
    rate = 11025
    names = []
    for title, bars, beat, minor in TUNES:
        name = title + ".wav"
        write_wave(os.path.join(folder, name), samples(bars, beat, rate, minor), rate)
        names.append(name)
    with open(os.path.join(folder, "tunes.m3u"), "w", newline="\r\n") as f:
        f.write("\n".join(names) + "\n")


def main():
    if sys.argv[1] == "--tunes":
        tunes(sys.argv[2])
        return
    write_wave(sys.argv[1], samples(), RATE)


if __name__ == "__main__":
    main()
