#!/usr/bin/env python3
"""Packs a file as a program carries it in a resource, or unpacks one again:
b"ORBZ", the original size as 32 bits little-endian, then the file deflated as
one zlib stream (core/PackedBytes.h reads it).
Usage: pack_bytes.py pack INPUT OUTPUT | pack_bytes.py unpack INPUT OUTPUT"""
import struct
import sys
import zlib

MAGIC = b"ORBZ"
MAX_SIZE = 64 << 20  # what the program accepts


def pack(data):
    if not 0 < len(data) <= MAX_SIZE:
        raise ValueError(f"{len(data)} bytes cannot be packed")
    return MAGIC + struct.pack("<I", len(data)) + zlib.compress(data, 9)


def unpack(packed):
    if packed[:4] != MAGIC or len(packed) <= 8:
        raise ValueError("not a packed file")
    size = struct.unpack_from("<I", packed, 4)[0]
    z = zlib.decompressobj()
    data = z.decompress(packed[8:], size + 1)
    if not z.eof or z.unused_data or z.unconsumed_tail or len(data) != size:
        raise ValueError("the packed stream does not match its header")
    return data


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("pack", "unpack"):
        sys.exit(__doc__)
    with open(sys.argv[2], "rb") as f:
        data = f.read()
    result = pack(data) if sys.argv[1] == "pack" else unpack(data)
    with open(sys.argv[3], "wb") as f:
        f.write(result)


if __name__ == "__main__":
    main()
