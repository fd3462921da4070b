"""Where HELIOMAP puts a place and its label on each screen, so that the tool
keeps only places whose labels all fit without touching.

The rules are the program's: the map's projection from its descriptor record,
the screen sizes of the five adapters with their marker and status-line sizes,
and the label positions right, left, below and above, tried in this order,
each rejected when it leaves the map area or touches an earlier label.
"""

import math
import os
import struct

# adapter, width, height
SCREENS = [("CGA", 640, 200), ("MCG", 640, 480), ("HGC", 720, 348), ("ATT", 640, 400),
           ("327", 720, 350)]

CHAR_WIDTH = 8
CLOCK_GAP = 6  # blanks after a name that has a clock: room for hh:mm


class Screen:
    def __init__(self, adapter, width, height):
        self.adapter = adapter
        self.max_x = width - 1
        self.max_y = height - 1
        self.marker_half_width = round(self.max_x * 3 / 400)
        self.marker_half_height = round(self.max_y / 100)
        self.marker_outer_half_width = self.marker_half_width + 2
        font_height = 8 if self.max_y <= 320 else 14
        self.status_area_top = self.max_y - 2 * font_height
        # the information line's default mode, FULL, takes two text lines
        self.label_bottom = self.status_area_top


def screens():
    return [Screen(*s) for s in SCREENS]


def _short_string(record, offset):
    length = record[offset]
    return record[offset + 1:offset + 1 + min(length, 7)].decode("latin-1")


def _number(text):
    try:
        return float(text.strip())
    except ValueError:
        return 0.0


class MapExtent:
    """The extent of a map as its descriptor record gives it."""

    def __init__(self, number, polar, north, south, west, east, title):
        self.number = number
        self.polar = polar
        self.north, self.south, self.west, self.east = north, south, west, east
        self.title = title


def read_map(path, number):
    with open(path, "rb") as f:
        f.seek(-128, os.SEEK_END)
        record = f.read(128)
    title = "".join(_short_string(record, o) for o in (104, 112, 120))
    return MapExtent(number, _short_string(record, 0) == "POLAR",
                     _number(_short_string(record, 8)), _number(_short_string(record, 16)),
                     _number(_short_string(record, 24)), _number(_short_string(record, 32)),
                     title)


def font_height(data_dir, name="8x8.fon"):
    """Rows per glyph of a font file: 256 glyphs of one byte per row."""
    return os.path.getsize(os.path.join(data_dir, name)) // 256


class Projection:
    """A map on one screen."""

    def __init__(self, extent, screen):
        self.e = extent
        self.s = screen
        self.window_low, self.window_high = -180.0, 180.0
        if extent.east > 180:
            self.window_low, self.window_high = extent.west, extent.west + 360
        self.x_per_degree = (screen.max_x + 1) / (extent.east - extent.west)
        self.y_per_degree = (screen.max_y + 1) / (extent.north - extent.south)
        if extent.polar:
            self.pole_x = (screen.max_x + 1) // 2
            self.pole_y = (screen.max_y + 1) // 2
            span = extent.north - extent.south
            self.polar_x_per_degree = self.pole_x / span
            self.polar_y_per_degree = self.pole_y / span / 0.75

    def wrap(self, lon):
        while lon > self.window_high:
            lon -= 360
        while lon < self.window_low:
            lon += 360
        return lon

    def pixel(self, lat, lon):
        if self.e.polar:
            a = math.radians(lon)
            if self.e.north > 85:
                r = self.e.north - lat
                x = round(math.sin(a) * (r * self.polar_x_per_degree)) + self.pole_x
                y = round(math.cos(a) * (r * self.polar_y_per_degree)) + self.pole_y
            else:
                r = lat - self.e.south
                x = round(math.sin(a) * (r * self.polar_x_per_degree)) + self.pole_x
                y = self.pole_y - round(math.cos(a) * (r * self.polar_y_per_degree))
            return x, y
        lon = self.wrap(lon)
        x = max(-16000, min(16000, round((lon - self.e.west) * self.x_per_degree)))
        y = max(-16000, min(16000, round((self.e.north - lat) * self.y_per_degree)))
        return max(0, min(self.s.max_x, x)), max(0, min(self.s.max_y, y))


class Labels:
    """The labels placed so far on one screen, and the placement rule."""

    def __init__(self, projection, height=8):
        self.p = projection
        self.height = height
        self.placed = []  # (labelX, labelY, length)

    def inside(self, lat, lon):
        x, y = self.p.pixel(lat, lon)
        return 0 < x < self.p.s.max_x and 0 < y < self.p.s.label_bottom

    def marker_shown(self, lat, lon):
        s = self.p.s
        x, y = self.p.pixel(lat, lon)
        return (s.marker_half_height < y < s.max_y - s.marker_half_height
                and s.marker_half_width < x < s.max_x - s.marker_half_width)

    def position(self, lat, lon, length):
        """The label's top-left pixel as the program would choose it, or None."""
        s = self.p.s
        x, y = self.p.pixel(lat, lon)
        w = CHAR_WIDTH * length
        h = self.height
        tries = [(x + s.marker_outer_half_width, y - h // 2),
                 (x - s.marker_outer_half_width - 2 * (w // 2), y - h // 2),
                 (x - w // 2, y + s.marker_half_height + 2),
                 (x - w // 2, y - s.marker_half_height - h - 2)]
        for lx, ly in tries:
            if ly <= 0 or lx <= 0 or ly + h >= s.label_bottom or lx + w >= s.max_x:
                continue
            if any(ly + h >= py and py + h >= ly and px + CHAR_WIDTH * pl >= lx and lx + w >= px
                   for px, py, pl in self.placed):
                continue
            return lx, ly
        return None

    def add(self, position, length):
        self.placed.append((position[0], position[1], length))
