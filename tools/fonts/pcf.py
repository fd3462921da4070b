"""Minimal reader for X11 PCF bitmap fonts (optionally gzip-compressed).

Only what the font generator needs: font ascent/descent, properties, and
each glyph's bitmap keyed by its encoding (for ISO10646 fonts that is the
Unicode code point).  Bitmaps are returned as lists of rows; each row is a
list of 0/1 pixels, left to right.  Layout follows the PCF description in
the X.Org libXfont sources (pcfread.c) and the freetype PCF driver.
"""

import gzip
import struct

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_INK_METRICS = 1 << 4
PCF_BDF_ENCODINGS = 1 << 5
PCF_SWIDTHS = 1 << 6
PCF_GLYPH_NAMES = 1 << 7
PCF_BDF_ACCELERATORS = 1 << 8

PCF_FORMAT_MASK = 0xFFFFFF00
PCF_DEFAULT_FORMAT = 0x00000000
PCF_ACCEL_W_INKBOUNDS = 0x00000100
PCF_COMPRESSED_METRICS = 0x00000100


class PcfError(Exception):
    pass


class Glyph:
    __slots__ = ("lsb", "rsb", "width", "ascent", "descent", "rows")

    def __init__(self, lsb, rsb, width, ascent, descent):
        self.lsb = lsb
        self.rsb = rsb
        self.width = width
        self.ascent = ascent
        self.descent = descent
        self.rows = []


class PcfFont:
    def __init__(self, data):
        self.data = data
        if data[:4] != b"\x01fcp":
            raise PcfError("not a PCF file")
        count = struct.unpack_from("<i", data, 4)[0]
        self.tables = {}
        for i in range(count):
            ttype, tformat, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
            self.tables[ttype] = (tformat, size, offset)
        self.properties = self._read_properties()
        self.ascent, self.descent = self._read_accelerators()
        metrics = self._read_metrics()
        self._read_bitmaps(metrics)
        self.glyphs = metrics
        self.encoding = self._read_encodings()

    # -- helpers -----------------------------------------------------------
    def _table(self, ttype):
        if ttype not in self.tables:
            raise PcfError("missing PCF table %d" % ttype)
        tformat, size, offset = self.tables[ttype]
        fmt = struct.unpack_from("<i", self.data, offset)[0]
        if fmt != tformat:
            raise PcfError("table format mismatch")
        endian = ">" if fmt & 4 else "<"
        return fmt, endian, offset + 4

    # -- tables ------------------------------------------------------------
    def _read_properties(self):
        fmt, e, pos = self._table(PCF_PROPERTIES)
        nprops = struct.unpack_from(e + "i", self.data, pos)[0]
        pos += 4
        raw = []
        for _ in range(nprops):
            name, is_string, value = struct.unpack_from(e + "ibi", self.data, pos)
            raw.append((name, is_string, value))
            pos += 9
        if nprops & 3:
            pos += 4 - (nprops & 3)
        string_size = struct.unpack_from(e + "i", self.data, pos)[0]
        pos += 4
        strings = self.data[pos:pos + string_size]

        def cstr(off):
            end = strings.index(b"\0", off)
            return strings[off:end].decode("latin-1")

        props = {}
        for name, is_string, value in raw:
            props[cstr(name)] = cstr(value) if is_string else value
        return props

    def _read_accelerators(self):
        ttype = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, e, pos = self._table(ttype)
        pos += 8  # eight one-byte flags
        ascent, descent = struct.unpack_from(e + "ii", self.data, pos)
        return ascent, descent

    def _read_metrics(self):
        fmt, e, pos = self._table(PCF_METRICS)
        out = []
        if fmt & PCF_COMPRESSED_METRICS:
            count = struct.unpack_from(e + "h", self.data, pos)[0]
            pos += 2
            for _ in range(count):
                v = [b - 0x80 for b in self.data[pos:pos + 5]]
                out.append(Glyph(*v))
                pos += 5
        else:
            count = struct.unpack_from(e + "i", self.data, pos)[0]
            pos += 4
            for _ in range(count):
                lsb, rsb, width, asc, desc, _attr = struct.unpack_from(e + "hhhhhH", self.data, pos)
                out.append(Glyph(lsb, rsb, width, asc, desc))
                pos += 12
        return out

    def _read_bitmaps(self, glyphs):
        fmt, e, pos = self._table(PCF_BITMAPS)
        count = struct.unpack_from(e + "i", self.data, pos)[0]
        pos += 4
        if count != len(glyphs):
            raise PcfError("bitmap count differs from metrics count")
        offsets = struct.unpack_from(e + "%di" % count, self.data, pos)
        pos += 4 * count
        sizes = struct.unpack_from(e + "4i", self.data, pos)
        pos += 16
        pad_index = fmt & 3
        pad = 1 << pad_index
        unit = 1 << ((fmt >> 4) & 3)
        msbyte = bool(fmt & 4)
        msbit = bool(fmt & 8)
        base = pos
        blob = self.data[base:base + sizes[pad_index]]
        for g, off in zip(glyphs, offsets):
            w = g.rsb - g.lsb
            h = g.ascent + g.descent
            row_bytes = ((w + 7) // 8 + pad - 1) // pad * pad
            for r in range(h):
                row = bytearray(blob[off + r * row_bytes: off + (r + 1) * row_bytes])
                # Bring bytes into left-to-right order within each scan unit.
                if msbyte != msbit and unit > 1:
                    for u in range(0, len(row), unit):
                        row[u:u + unit] = row[u:u + unit][::-1]
                pixels = []
                for x in range(w):
                    byte = row[x // 8]
                    bit = (byte >> (7 - x % 8)) & 1 if msbit else (byte >> (x % 8)) & 1
                    pixels.append(bit)
                g.rows.append(pixels)

    def _read_encodings(self):
        fmt, e, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(e + "5h", self.data, pos)
        pos += 10
        n2 = max2 - min2 + 1
        n1 = max1 - min1 + 1
        idx = struct.unpack_from(e + "%dH" % (n1 * n2), self.data, pos)
        enc = {}
        for b1 in range(n1):
            for b2 in range(n2):
                gi = idx[b1 * n2 + b2]
                if gi != 0xFFFF:
                    code = ((b1 + min1) << 8) | (b2 + min2) if max1 > 0 else b2 + min2
                    enc[code] = gi
        return enc

    def glyph(self, code):
        """Return the Glyph for an encoding value, or None if absent."""
        gi = self.encoding.get(code)
        return None if gi is None else self.glyphs[gi]


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return PcfFont(data)
