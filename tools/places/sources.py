"""Readers of the sources of the shipped place lists.

- the tz database's zone1970.tab: a principal place of every zone, with its
  coordinates (Debian package tzdata, public domain);
- Natural Earth's 1:110m populated places, the capitals and largest cities of
  the world, as a shapefile (naturalearth_cities.shp/.dbf of Debian's
  python3-geopandas; Natural Earth is public domain);
- Natural Earth's 1:10m populated places with their populations and tz
  database zones, as cityMap.json of the npm package city-timezones (MIT).
"""

import json
import os
import re
import struct
import unicodedata


class City:
    """One candidate place."""

    def __init__(self, name, lat, lon, zone, population, source):
        self.name = name
        self.lat = lat
        self.lon = lon
        self.zone = zone  # tz database name, "Europe/Paris"
        self.population = population
        self.source = source

    def __repr__(self):
        return "City(%r, %.2f, %.2f, %r, %d)" % (
            self.name, self.lat, self.lon, self.zone, self.population)


def ascii_name(text):
    """The name in plain ASCII letters, as the bitmap fonts draw them."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c))
    text = text.encode("ascii", "ignore").decode("ascii")
    # blanks, "/" and ":" separate the fields of an overlay line; "!" starts
    # the options; keep words of letters, digits, "-", "." and "'"
    words = re.split(r"[\s/:!]+", text)
    words = [re.sub(r"[^A-Za-z0-9.'-]", "", w) for w in words]
    return " ".join(w[:20] for w in words if w)


def _iso6709(text):
    """+DDMM[SS] or +DDDMM[SS] into degrees."""
    sign = -1 if text[0] == "-" else 1
    digits = text[1:]
    degree_digits = len(digits) - (4 if len(digits) in (6, 7) else 2)
    degrees = int(digits[:degree_digits])
    minutes = int(digits[degree_digits:degree_digits + 2])
    seconds = int(digits[degree_digits + 2:] or 0)
    return sign * (degrees + minutes / 60 + seconds / 3600)


def read_zone1970(path):
    """The principal place of each zone of zone1970.tab."""
    cities = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            coords, zone = parts[1], parts[2]
            m = re.match(r"([+-]\d+)([+-]\d+)$", coords)
            lat, lon = _iso6709(m.group(1)), _iso6709(m.group(2))
            name = ascii_name(zone.rsplit("/", 1)[-1].replace("_", " "))
            cities.append(City(name, lat, lon, zone, 0, "zone1970.tab"))
    return cities


def read_point_shapefile(stem):
    """Names and points of a point shapefile with a "name" column."""
    with open(stem + ".shp", "rb") as f:
        shp = f.read()
    with open(stem + ".dbf", "rb") as f:
        dbf = f.read()
    encoding = "utf-8"
    if os.path.exists(stem + ".cpg"):
        with open(stem + ".cpg", encoding="ascii") as f:
            encoding = f.read().strip() or encoding
    encoding = {"1252": "cp1252", "ISO-8859-1": "latin-1"}.get(encoding, encoding)
    count, header_length, record_length = struct.unpack("<4xIHH", dbf[:12])
    fields = []
    offset = 1  # the deletion flag
    for i in range(32, header_length - 1, 32):
        name = dbf[i:i + 11].split(b"\0")[0].decode("ascii").lower()
        length = dbf[i + 16]
        fields.append((name, offset, length))
        offset += length
    names = []
    for r in range(count):
        record = dbf[header_length + r * record_length:][:record_length]
        for field, start, length in fields:
            if field == "name":
                names.append(record[start:start + length].decode(encoding).strip())
    points = []
    position = 100
    while position + 8 <= len(shp):
        length_words = struct.unpack(">I", shp[position + 4:position + 8])[0]
        content = shp[position + 8:position + 8 + 2 * length_words]
        shape_type = struct.unpack("<i", content[:4])[0]
        if shape_type == 1:
            x, y = struct.unpack("<2d", content[4:20])
            points.append((y, x))
        else:
            points.append(None)
        position += 8 + 2 * length_words
    if len(points) != len(names):
        raise ValueError("%s: %d points but %d names" % (stem, len(points), len(names)))
    return [(n, p[0], p[1]) for n, p in zip(names, points) if p is not None]


def read_city_map(path):
    """cityMap.json of city-timezones: name, point, population and zone."""
    with open(path, encoding="utf-8") as f:
        records = json.load(f)
    cities = []
    for r in records:
        zone = r.get("timezone")
        if not zone:
            continue
        name = ascii_name(r.get("city_ascii") or r["city"])
        if not name:
            continue
        cities.append(City(name, float(r["lat"]), float(r["lng"]), zone,
                           int(float(r.get("pop") or 0)), "city-timezones"))
    return cities


def find_source(folder, name):
    for base, _dirs, files in os.walk(folder):
        if name in files:
            return os.path.join(base, name)
    return None
