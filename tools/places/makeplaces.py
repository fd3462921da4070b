#!/usr/bin/python3
"""Write the overlay files an installation ships: heliomap.dat and one
hmp<N>.dat for every map data/MAP<N>.EGA.

Usage:
  makeplaces.py --ne-cities DIR --city-map FILE [--zone1970 FILE] [--data DIR]
                [--year YEAR]

Each file begins with the line LOCAL (times shown in the computer's own zone),
then the keyword lines that show markers, labels and clocks, the ZONE lines of
the places' zones with daylight dates from the tz database (zdump): each
this year's, or that of a neighbouring year with the same rule when the
program's weekday rule moves it onto this year's and more of the following
years' real dates,
and the places: as many as the labels fit on every screen without touching,
the largest cities first.  heliomap.dat holds the places of the whole-world
map.  The tool prints what it wrote and every zone it had to write without
daylight time.
"""

import argparse
import datetime
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout  # noqa: E402
import sources  # noqa: E402
import tzrules  # noqa: E402

MAX_PLACES = 299          # entries of the program's place table that count
MAX_ZONES = 79            # user entries of the zone table, less one for LOCAL
LARGEST_CITIES = 400      # of Natural Earth's 1:10m places, by population
SAME_PLACE_DEGREES = 0.25
RESERVED_ZONE_NAMES = {"GMT", "LOCAL", "PCZONE"}
KEYWORD_LINES = ["CITY", "MARK"]
ZONEINFO = "/usr/share/zoneinfo"


def distance(a_lat, a_lon, b_lat, b_lon):
    """Degrees on a flat local approximation; enough to match a point."""
    d_lon = (a_lon - b_lon + 180) % 360 - 180
    return math.hypot(a_lat - b_lat, d_lon * math.cos(math.radians((a_lat + b_lat) / 2)))


class CityIndex:
    """The 1:10m places by one-degree cells, to match other lists' points."""

    def __init__(self, cities):
        self.cells = {}
        for c in cities:
            self.cells.setdefault((math.floor(c.lat), math.floor(c.lon)), []).append(c)

    def match(self, name, lat, lon, radius=0.6):
        near = []
        for i in range(math.floor(lat) - 1, math.floor(lat) + 2):
            for j in range(math.floor(lon) - 1, math.floor(lon) + 2):
                for c in self.cells.get((i, (j + 180) % 360 - 180), []):
                    d = distance(lat, lon, c.lat, c.lon)
                    if d <= radius:
                        near.append((d, c))
        near.sort(key=lambda n: n[0])
        for d, c in near:
            if c.name.casefold() == name.casefold():
                return c
        return near[0][1] if near and near[0][0] <= 0.3 else None


def candidates(ne_cities, city_map, zone1970):
    """Every candidate place, the largest first, each point once."""
    index = CityIndex(city_map)
    found = []
    for name, lat, lon in ne_cities:
        name = sources.ascii_name(name)
        m = index.match(name, lat, lon)
        if m is None:
            near = min(zone1970, key=lambda z: distance(lat, lon, z.lat, z.lon))
            found.append(sources.City(name, lat, lon, near.zone, 0, "Natural Earth 1:110m"))
        else:
            found.append(sources.City(name, lat, lon, m.zone, m.population,
                                      "Natural Earth 1:110m"))
    for z in zone1970:
        m = index.match(z.name, z.lat, z.lon)
        found.append(sources.City(z.name, z.lat, z.lon, z.zone, m.population if m else 0,
                                  "zone1970.tab"))
    largest = sorted(city_map, key=lambda c: -c.population)[:LARGEST_CITIES]
    found.extend(largest)
    order = {"Natural Earth 1:110m": 0, "zone1970.tab": 1, "city-timezones": 2}
    found.sort(key=lambda c: (-c.population, order[c.source], c.name))
    kept = []
    index_kept = {}
    for c in found:
        if not os.path.exists(os.path.join(ZONEINFO, c.zone)):
            continue
        c.lat, c.lon = round(c.lat, 2), round(c.lon, 2)
        cell = (math.floor(c.lat), math.floor(c.lon))
        close = [k for i in range(cell[0] - 1, cell[0] + 2) for j in range(cell[1] - 1, cell[1] + 2)
                 for k in index_kept.get((i, (j + 180) % 360 - 180), [])]
        if any(distance(c.lat, c.lon, k.lat, k.lon) < SAME_PLACE_DEGREES for k in close):
            continue
        kept.append(c)
        index_kept.setdefault(cell, []).append(c)
    return kept


def select(extent, cities, label_height):
    """The places of one map whose labels fit on every screen, in order."""
    screens = [layout.Labels(layout.Projection(extent, s), label_height)
               for s in layout.screens()]
    chosen = []
    for c in cities:
        if len(chosen) >= MAX_PLACES:
            break
        length = len(c.name) + layout.CLOCK_GAP
        on = [s for s in screens if s.inside(c.lat, c.lon)]
        if not on:
            continue
        positions = []
        for s in on:
            p = s.position(c.lat, c.lon, length) if s.marker_shown(c.lat, c.lon) else None
            if p is None:
                break
            positions.append((s, p))
        if len(positions) != len(on):
            continue
        for s, p in positions:
            s.add(p, length)
        chosen.append(c)
    return chosen


def zone_base(rule):
    text = rule.standard.label + (rule.daylight.label if rule.daylight else "")
    text = text.replace("+", "P").replace("-", "M").upper()
    return re.sub(r"[^A-Z0-9]", "", text)[:7] or "Z"


def name_zones(rules):
    """A name of at most 7 characters for every distinct rule, the same in
    every file, so that the zone table never holds one rule twice."""
    names = {}
    used = set(RESERVED_ZONE_NAMES)
    for key, rule in sorted(rules.items(), key=lambda kv: (zone_base(kv[1]), repr(kv[0]))):
        base = zone_base(rule)
        name = base
        n = 2
        while name in used:
            suffix = str(n)
            name = base[:7 - len(suffix)] + suffix
            n += 1
        used.add(name)
        names[key] = name
    return names


def hours(seconds):
    text = ("%.4f" % (seconds / 3600)).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def zone_line(name, rule):
    s = rule.standard
    line = "ZONE %s %s %s" % (name, s.label, hours(s.offset_seconds))
    if rule.daylight:
        line += " %s %s %s %s" % (rule.daylight.label, hours(rule.daylight.offset_seconds),
                                   rule.start.strftime("%Y/%m/%d/%H:%M:%S"),
                                   rule.end.strftime("%Y/%m/%d/%H:%M:%S"))
    return line


def coordinate(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def place_line(city, zone_name):
    line = "%s %s %s ! %s" % (coordinate(city.lat), coordinate(city.lon), city.name, zone_name)
    with_zone = line + " " + city.zone
    return with_zone if len(with_zone) <= 80 else line


def write_file(path, title, places, rules, names, year):
    zones = sorted({names[rules[c.zone].key()] for c in places})
    by_name = {names[rules[c.zone].key()]: rules[c.zone] for c in places}
    remark = "REM made by tools/places/makeplaces.py for %d: %s" % (year, title)
    lines = ["LOCAL", remark[:80]]
    lines += KEYWORD_LINES
    lines += [zone_line(n, by_name[n]) for n in zones]
    lines += [place_line(c, names[rules[c.zone].key()]) for c in places]
    for line in lines:
        if len(line) > 80:
            raise ValueError("%s: line over 80 characters: %s" % (path, line))
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))
    return len(zones)


def map_files(data_dir):
    found = []
    for name in os.listdir(data_dir):
        m = re.match(r"MAP(\d+)\.EGA$", name, re.IGNORECASE)
        if m:
            found.append((int(m.group(1)), os.path.join(data_dir, name)))
    return sorted(found)


def generate(args):
    year = args.year
    ne = sources.read_point_shapefile(os.path.join(args.ne_cities, "naturalearth_cities"))
    city_map = sources.read_city_map(args.city_map)
    zone1970 = sources.read_zone1970(args.zone1970)
    cities = candidates(ne, city_map, zone1970)
    label_height = layout.font_height(args.data)
    maps = map_files(args.data)
    if not maps:
        raise SystemExit("no MAP*.EGA in %s" % args.data)
    extents = [layout.read_map(path, n) for n, path in maps]
    world = max(extents, key=lambda e: (not e.polar) * (e.east - e.west) * (e.north - e.south))
    chosen = {e.number: select(e, cities, label_height) for e in extents}
    rules = {}
    for places in chosen.values():
        for c in places:
            if c.zone not in rules:
                rules[c.zone] = tzrules.rule_for(c.zone, year)
    distinct = {r.key(): r for r in rules.values()}
    if len(distinct) > MAX_ZONES:
        raise SystemExit("%d zones, more than the %d the zone table holds" % (len(distinct), MAX_ZONES))
    names = name_zones(distinct)
    outputs = [("heliomap.dat", "all maps (whole world)", chosen[world.number])]
    outputs += [("hmp%d.dat" % e.number, "map %d %s" % (e.number, e.title), chosen[e.number])
                for e in extents]
    for file_name, title, places in outputs:
        zone_count = write_file(os.path.join(args.data, file_name), title, places, rules, names,
                                year)
        print("%-13s %3d places, %2d zones  (%s)" % (file_name, len(places), zone_count, title))
    print("%d zones in all files, year %d" % (len(distinct), year))
    for zone in sorted(rules):
        rule = rules[zone]
        if rule.note:
            print("written without daylight time: %s (%s)" % (zone, rule.note))
    for key, name in sorted(names.items(), key=lambda kv: kv[1]):
        rule = distinct[key]
        if rule.daylight is not None:
            print("%-7s daylight dates of %d and %d, right for %d to %d" % (
                name, rule.start.year, rule.end.year, year, year + rule.years_right - 1))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ne-cities", required=True,
                        help="folder of naturalearth_cities.shp/.dbf (python3-geopandas)")
    parser.add_argument("--city-map", required=True,
                        help="cityMap.json of the npm package city-timezones")
    parser.add_argument("--zone1970", default=os.path.join(ZONEINFO, "zone1970.tab"))
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--data", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    parser.add_argument("--year", type=int, default=datetime.datetime.now(datetime.timezone.utc).year)
    generate(parser.parse_args(argv))


if __name__ == "__main__":
    main()
