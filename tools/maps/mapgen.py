#!/usr/bin/python3
"""Draw the shipped world maps and write them as EGA map files MAP<N>.EGA.

Usage:
  mapgen.py --world-atlas DIR --us-atlas DIR --gshhg DIR --states50 FILE
            --out DATA_DIR
            [--previews DIR] [--style NAME]
  mapgen.py --check --out DATA_DIR [sources as above]

--world-atlas is the unpacked npm package world-atlas (Natural Earth
countries as TopoJSON), --us-atlas the unpacked npm package us-atlas (US
states), --gshhg the folder of GMT's binned_GSHHS_i.nc (lakes; drawing the
lakes needs numpy and h5py), --states50 the JSON file that states50.R
writes from the Debian package r-cran-rnaturalearthdata (provinces).  --check decodes every written file and
compares it with the map table and, when the sources are given, with a
fresh drawing of the same map.
"""

import argparse
import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import egamap  # noqa: E402
import pngout  # noqa: E402
import render  # noqa: E402
import topojson  # noqa: E402

# Number, title, projection type, north, south, west, east, detail.
# Detail "110m" keeps the whole-world maps clean at 640 pixels; the regional
# maps use the 1:50m countries.  The numbers of existing maps never change.
MAPS = [
    (1, "World", "RECT", 90, -90, -180, 180, "110m"),
    # Polar maps: the span of 120 degrees puts the equator on the screen's top
    # and bottom edges (the height is 175 / 120 / 0.75 pixels per degree).
    (2, "North polar", "POLAR", 90, -30, -180, 180, "110m"),
    (3, "South polar", "POLAR", 30, -90, -180, 180, "110m"),
    (4, "North America", "RECT", 72.5, 12.5, -170, -50, "50m"),
    (5, "Europe", "RECT", 72, 34, -25, 55, "50m"),
    (6, "Pacific", "RECT", 70, -60, 100, 300, "50m"),
    (7, "South America", "RECT", 15, -57, -108, -8, "50m"),
    (8, "Africa", "RECT", 38, -37, -33, 67, "50m"),
    (9, "Asia", "RECT", 80, -12, 25, 180, "50m"),
    (10, "Australia", "RECT", 0, -50, 105, 180, "50m"),
    (11, "World (Pacific)", "RECT", 90, -90, 20, 380, "110m"),
    (12, "East Asia", "RECT", 55, 15, 95, 160, "50m"),
    (13, "Middle East and India", "RECT", 45, 0, 25, 95, "50m"),
    (14, "Caribbean/C. America", "RECT", 33, 5, -100, -58, "50m"),
    (15, "United States", "RECT", 52, 22, -127, -65, "50m"),
]

# On the maps of detail "50m" these countries are split into their states
# or provinces, whose borders the time zones follow: the United States from
# us-atlas, the others from Natural Earth's 1:50m states and provinces.
SUBDIVIDED = ("United States of America", "Canada", "Australia", "Brazil")

# EGA colour numbers per pixel kind.  The converter's default rule lights
# colours 4, 6, 7, 12, 14 and 15 only.
STYLES = {
    # Both fills dark; coastlines, lake shores and borders lit (shipped).
    "outline": {"sea": 1, "land": 2, "coast": 14, "border": 12, "lake": 9,
                "frame": 4},
    # Land lit, sea dark, borders dark lines in the land.
    "land": {"sea": 1, "land": 6, "coast": 14, "border": 0, "lake": 1, "frame": 4},
    # Sea lit, land dark, borders lit lines in the land.
    "sea": {"sea": 7, "land": 2, "coast": 10, "border": 14, "lake": 7, "frame": 4},
}

DEFAULT_STYLE = "outline"

CITIES = [
    ("London", 51.5, -0.13), ("New York", 40.7, -74.0),
    ("Tokyo", 35.7, 139.7), ("Sydney", -33.9, 151.2),
    ("Cape Town", -33.9, 18.4), ("Rio", -22.9, -43.2),
    ("Honolulu", 21.3, -157.8), ("Anchorage", 61.2, -149.9),
]

# The source files and their SHA-256: another version draws other maps.
SOURCES = {
    "countries-110m.json": "2516c915867c7baf18ddec727aec46c315541a07cfb3d79a6559b05d5e94eee8",
    "countries-50m.json": "04342cdc1e3016bcd7db1630de95684d67b79fe3c8c460321e87aef469502394",
    "countries-10m.json": "3bc6f1d367a9bcec479841bae0e76092f512838411d0cef124e92eec4db45f79",
    "states-10m.json": "d76b391ccfa8bff601d51e3e3da5d43a89fa46cd5caca72ce731b383be5596d0",
    "binned_GSHHS_i.nc": "96ee672a0fd5b80ad2919127855238169a90b9fea0ccded54ae76689dfaf3f2b",
    # Written by states50.R from r-cran-rnaturalearthdata 0.1.0-2.
    "states50.json": "65b028ca483cf99c307757064c45b359451a9c70af19a2f4b11065f8598820d7",
}
LAKE_CELLS_PER_DEGREE = 30
ISLAND_KM2 = 100.0


def descriptor_for(entry):
    number, title, kind, north, south, west, east = entry[:7]
    return egamap.make_descriptor(kind, north, south, west, east, title)


def projection_for(entry):
    _, _, kind, north, south, west, east = entry[:7]
    return render.Projection(kind, north, south, west, east)


def source_path(folder, name, allow_other):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        sys.exit("source file %s is missing" % path)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if digest != SOURCES[name]:
        msg = "%s differs from the pinned source file (sha256 %s)" % (path, digest)
        if not allow_other:
            sys.exit(msg + "; use --allow-other-source to draw from it anyway")
        print("warning: " + msg, file=sys.stderr)
    return path


class Sources:
    """The source data, read once: countries at three scales, states, lakes.

    A map of detail "110m" also gets the countries that only the 1:50m data
    has (small island states such as Malta, Mauritius or Tonga), and a map
    of detail "50m" the countries that only the 1:10m data has (Tuvalu) and
    the islands of at least ISLAND_KM2 that only the 1:10m
    data has (New Providence with Nassau), so that no capital is lost at sea.
    """

    def __init__(self, world_atlas, us_atlas, gshhg, states50, allow_other=False):
        import measure
        self.countries = {}
        self.ids = {}
        names = {}
        for detail in ("110m", "50m", "10m"):
            name = "countries-%s.json" % detail
            records = topojson.read_polygons(
                source_path(world_atlas, name, allow_other), "countries")
            self.countries[detail] = [rings for _, rings in records]
            self.ids[detail] = [props["id"] for props, _ in records]
            names[detail] = [props.get("name") for props, _ in records]
        coarse = set(names["110m"])
        self.countries["110m"] = self.countries["110m"] + [
            rings for rings, n in zip(self.countries["50m"], names["50m"])
            if n not in coarse]
        fine = set(names["50m"])
        self.countries["50m"] = self.countries["50m"] + [
            rings for rings, n in zip(self.countries["10m"], names["10m"])
            if n not in fine]
        self.islands = {"110m": [], "50m": []}
        for rings, n in zip(self.countries["10m"], names["10m"]):
            if n in names["50m"]:
                label = names["50m"].index(n)
                self.islands["50m"].extend(
                    (label, ring) for ring in rings
                    if measure.ring_area_km2(ring) >= ISLAND_KM2)
        states = topojson.read_polygons(
            source_path(us_atlas, "states-10m.json", allow_other), "states")
        self.parts = {SUBDIVIDED[0]: [rings for _, rings in states]}
        with open(source_path(os.path.dirname(states50) or ".",
                              os.path.basename(states50), allow_other), "rb") as f:
            features = json.loads(f.read().decode("utf-8"))["features"]
        for feature in features:
            if feature["admin"] in SUBDIVIDED[1:]:
                rings = [[(p[0], p[1]) for p in ring] for ring in feature["rings"]]
                self.parts.setdefault(feature["admin"], []).append(rings)
        self.names = names
        import gshhg as lakes_reader
        self.lakes = lakes_reader.LakeMask(
            source_path(gshhg, "binned_GSHHS_i.nc", allow_other),
            LAKE_CELLS_PER_DEGREE)


def labels_for(entry, sources):
    detail = entry[7]
    countries = sources.countries[detail]
    subdivisions = []
    if detail == "50m":
        for k, name in enumerate(SUBDIVIDED):
            country = sources.names["50m"].index(name)
            subdivisions.append((country, sources.parts[name],
                                 len(countries) + 1000 * (k + 1)))
    return render.label_raster(projection_for(entry), countries, sources.lakes,
                               subdivisions, sources.islands[detail])


# The map label (SHOWMN) is drawn at the top right, 8 pixels per character
# and up to 14 rows high; on the CGA its 8 rows stand for 14 of the 350.
LABEL_ROWS = 16
LABEL_MARGIN = 3
LABEL_LINES_PERCENT = 8


def label_box(entry):
    """Columns and rows of the picture under the map label, with a margin.

    The label ends 2 pixels from the right edge; on the 720-pixel adapters
    the picture is stretched under it, so the label's left end falls a
    little further right in the picture's columns than on the others.
    """
    text = "%d %s" % (entry[0], entry[1])
    x0 = egamap.WIDTH - 3 - 8 * len(text) - LABEL_MARGIN
    return x0, LABEL_ROWS


def clear_label_box(kinds, entry):
    """Keep the lines from under the map label where they would hide it.

    Lit text on a tangle of lit coastlines does not read.  Where lines fill
    more than LABEL_LINES_PERCENT of the label's box, the coastlines and
    borders in the box become plain land (the fills stay, so the 16-colour
    picture still shows land and sea), except around islands that lie
    wholly in the box, and a lit frame on the box's left and
    lower side shows that the lines stop on purpose.
    """
    x0, rows = label_box(entry)
    lines = (render.COAST, render.BORDER)
    box = [y * egamap.WIDTH + x for y in range(rows) for x in range(x0, egamap.WIDTH)]
    if 100 * sum(kinds[i] in lines for i in box) <= LABEL_LINES_PERCENT * len(box):
        return kinds
    # Land wholly inside the box keeps its outline: it would vanish otherwise.
    inside = set(box)
    land = {i for i in box if kinds[i] != 0 and kinds[i] != render.LAKE_WATER}
    keep = set()
    for part in render.components(land):
        if not any(n not in inside and 0 <= n < len(kinds) and kinds[n] not in
                   (0, render.LAKE_WATER) for i in part for n in
                   (i - 1, i + 1, i - egamap.WIDTH, i + egamap.WIDTH)):
            keep.update(part)
    kinds = bytearray(kinds)
    for i in box:
        if kinds[i] in lines and i not in keep:
            kinds[i] = render.LAND
    for y in range(rows + 1):
        kinds[y * egamap.WIDTH + x0] = render.FRAME
    for x in range(x0, egamap.WIDTH):
        kinds[rows * egamap.WIDTH + x] = render.FRAME
    return bytes(kinds)


def draw(entry, sources, style):
    labels = labels_for(entry, sources)
    kinds = clear_label_box(render.classify(labels), entry)
    return render.colour_picture(kinds, STYLES[style])


def city_pixels(entry):
    proj = projection_for(entry)
    out = []
    for _, lat, lon in CITIES:
        x, y = proj.pixel(lat, lon)
        if 0 <= x < egamap.WIDTH and 0 <= y < egamap.HEIGHT:
            out.append((x, y))
    return out


def file_name(number):
    return "MAP%d.EGA" % number


def generate(args):
    sources = load_sources(args)
    os.makedirs(args.out, exist_ok=True)
    if args.previews:
        os.makedirs(args.previews, exist_ok=True)
    for entry in MAPS:
        if args.only and entry[0] not in args.only:
            continue
        colours = draw(entry, sources, args.style)
        data = egamap.build_file(colours, descriptor_for(entry))
        path = os.path.join(args.out, file_name(entry[0]))
        with open(path, "wb") as f:
            f.write(data)
        _, lengths, _ = egamap.read_file(data)
        print("%s  %-13s %6d bytes  streams %s" % (
            file_name(entry[0]), entry[1], len(data),
            " ".join(str(n) for n in lengths)))
        if args.previews:
            png = os.path.join(args.previews, "map%d.png" % entry[0])
            pngout.preview(png, colours, city_pixels(entry))


def check(args):
    sources = load_sources(args) if args.world_atlas else None
    failures = 0
    for entry in MAPS:
        if args.only and entry[0] not in args.only:
            continue
        path = os.path.join(args.out, file_name(entry[0]))
        problems = check_file(path, entry, sources, args.style)
        for p in problems:
            print("%s: %s" % (path, p))
        failures += bool(problems)
        if not problems:
            print("%s: ok" % path)
    if failures:
        sys.exit("%d map file(s) failed the check" % failures)


def load_sources(args):
    return Sources(args.world_atlas, args.us_atlas, args.gshhg, args.states50,
                   args.allow_other_source)


def check_file(path, entry, sources, style):
    """List of problems found in one written map file."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        planes, lengths, descriptor = egamap.read_file(data)
    except (ValueError, IndexError) as e:
        return [str(e)]
    problems = []
    for k, n in enumerate(lengths):
        if n > egamap.PLANE_SIZE // 2:
            problems.append("plane %d packs to %d bytes" % (k, n))
    # Padding must be zeros and each stream must repack to the same bytes.
    offset = 0
    for k, plane in enumerate(planes):
        stream = egamap.pack(plane)
        padded = egamap.pad_records(stream)
        if data[offset:offset + len(padded)] != padded:
            problems.append("plane %d is not the canonical packing" % k)
        offset += len(padded)
    if descriptor != descriptor_for(entry):
        problems.append("descriptor differs from the map table")
    if sources is not None:
        colours = egamap.planes_to_colours(planes)
        expected = draw(entry, sources, style)
        wrong = sum(a != b for a, b in zip(colours, expected))
        if wrong:
            problems.append("%d pixels differ from a fresh drawing" % wrong)
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--world-atlas", help="folder with countries-110m.json")
    ap.add_argument("--us-atlas", help="folder with states-10m.json")
    ap.add_argument("--gshhg", help="folder with binned_GSHHS_i.nc")
    ap.add_argument("--states50", help="states50.json written by states50.R")
    ap.add_argument("--out", required=True, help="folder for MAP<N>.EGA")
    ap.add_argument("--previews", help="folder for map<N>.png previews")
    ap.add_argument("--style", choices=sorted(STYLES), default=DEFAULT_STYLE)
    ap.add_argument("--only", type=int, action="append",
                    help="only this map number (repeatable)")
    ap.add_argument("--check", action="store_true",
                    help="verify written files instead of drawing")
    ap.add_argument("--allow-other-source", action="store_true")
    args = ap.parse_args(argv)
    if args.check:
        if args.world_atlas and not (args.us_atlas and args.gshhg and args.states50):
            ap.error("--us-atlas, --gshhg and --states50 go with --world-atlas")
        check(args)
    elif not (args.world_atlas and args.us_atlas and args.gshhg and args.states50):
        ap.error("--world-atlas, --us-atlas, --gshhg and --states50 are needed"
                 " to draw the maps")
    else:
        generate(args)


if __name__ == "__main__":
    main()
