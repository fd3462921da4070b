"""Small paletted PNG writer and the preview pictures of the maps."""

import struct
import zlib

from egamap import WIDTH, HEIGHT, default_rule_lit

# The sixteen EGA colours.
EGA_RGB = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
MARK_COLOUR = 15   # white city marks on the colour picture (no map uses 15)
MARK_ONE_BIT = 13  # light magenta city marks on the black-and-white picture
GAP = 8          # dark grey rows between the two panels


def write_png(path, width, height, pixels, palette):
    """Write 4-bit paletted PNG; pixels are row-major indices 0..15."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        row = pixels[y * width:(y + 1) * width]
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            raw.append(hi << 4 | lo)

    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body
                + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mark(pixels, x, y, colour):
    """A 7x7 cross centred on (x, y), clipped to the panel."""
    for d in range(-3, 4):
        for px, py in ((x + d, y), (x, y + d)):
            if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                pixels[py * WIDTH + px] = colour


def preview(path, colours, city_pixels):
    """Top: the 16-colour picture; bottom: its one-bit result (default rule).

    Both carry a cross centred on every city position that lies on the map.
    """
    top = bytearray(colours)
    bottom = bytearray(15 if default_rule_lit(c) else 0 for c in colours)
    for x, y in city_pixels:
        mark(top, x, y, MARK_COLOUR)
        mark(bottom, x, y, MARK_ONE_BIT)
    gap = bytearray([8]) * (WIDTH * GAP)
    write_png(path, WIDTH, 2 * HEIGHT + GAP, bytes(top + gap + bottom), EGA_RGB)
