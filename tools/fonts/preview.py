#!/usr/bin/env python3
"""Show text drawn with a .fon file, as ASCII art or as a PNG picture.

Reads only the .fon file (no source font), so it shows what a program that
loads the file would draw: 8 pixels per character, rows = file size / 256.

    python3 tools/fonts/preview.py data/8x9.fon "Sun 23°N ABCxyz"
    python3 tools/fonts/preview.py data/8x9.fon --all --png out.png

Text is encoded with code page 437 (the table in makefonts.py, which also
has the graphic symbols of codes 1..31 and 127), so '°' is code 248.  --all draws the
whole table, 16 codes per line.
"""

import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from makefonts import CP437  # noqa: E402

CODE_OF = {ch: code for code, ch in enumerate(CP437)}


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) % 256:
        sys.exit("%s: size %d is not a multiple of 256" % (path, len(data)))
    return data, len(data) // 256


def draw(data, h, lines):
    """Return the picture as a list of pixel rows (lists of 0/1)."""
    width = 8 * max(len(line) for line in lines)
    pic = []
    for codes in lines:
        for r in range(h):
            row = []
            for c in codes:
                byte = data[c * h + r]
                row.extend((byte >> (7 - x)) & 1 for x in range(8))
            row.extend([0] * (width - len(row)))
            pic.append(row)
    return pic


def write_png(path, pic, scale=4):
    w = len(pic[0]) * scale
    raw = bytearray()
    for row in pic:
        line = bytearray([0])  # filter type none
        for bit in row:
            line.extend((0 if bit else 255,) * scale)
        for _ in range(scale):
            raw.extend(line)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, len(pic) * scale, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    ap = argparse.ArgumentParser(description="draw text with a .fon file")
    ap.add_argument("font")
    ap.add_argument("text", nargs="*")
    ap.add_argument("--all", action="store_true", help="draw all 256 codes")
    ap.add_argument("--png", help="write a PNG instead of ASCII art")
    ap.add_argument("--scale", type=int, default=4)
    args = ap.parse_args()

    data, h = load(args.font)
    if args.all:
        lines = [list(range(i, i + 16)) for i in range(0, 256, 16)]
    else:
        texts = args.text or ["Sun 23\u00b0N ABCxyz"]
        try:
            lines = [[CODE_OF[ch] for ch in t] for t in texts]
        except KeyError as e:
            sys.exit("preview: %r is not in code page 437" % e.args[0])
    pic = draw(data, h, lines)
    if args.png:
        write_png(args.png, pic, args.scale)
    else:
        for row in pic:
            print("".join("#" if b else "." for b in row))


if __name__ == "__main__":
    main()
