#!/usr/bin/python3
"""Draw the shipped world maps and write them as EGA map files MAP<N>.EGA.

Usage:
  mapgen.py --source DIR --out DATA_DIR [--previews DIR] [--style NAME]
  mapgen.py --check --out DATA_DIR [--source DIR]

DIR holds naturalearth_lowres.shp/.dbf (Natural Earth 1:110m countries).
--check decodes every written file and compares it with the map table and,
when --source is given, with a fresh drawing of the same map.
"""

import argparse
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import egamap  # noqa: E402
import pngout  # noqa: E402
import render  # noqa: E402
import shapes  # noqa: E402

# Number, title, projection type, north, south, west, east.
MAPS = [
    (1, "World", "RECT", 90, -90, -180, 180),
    (2, "North polar", "POLAR", 90, 0, -180, 180),
    (3, "South polar", "POLAR", 0, -90, -180, 180),
    (4, "North America", "RECT", 72.5, 12.5, -170, -50),
    (5, "Europe", "RECT", 72, 34, -25, 55),
    (6, "Pacific", "RECT", 70, -60, 100, 300),
    (7, "South America", "RECT", 15, -57, -108, -8),
    (8, "Africa", "RECT", 38, -37, -33, 67),
    (9, "Asia", "RECT", 80, -12, 25, 180),
    (10, "Australia", "RECT", 0, -50, 105, 180),
]

# EGA colour numbers for sea, land, coastline and country borders.  The
# converter's default rule lights colours 4, 6, 7, 12, 14 and 15 only.
STYLES = {
    # Fills dark, coastlines and borders lit.
    "outline": {"sea": 1, "land": 2, "coast": 14, "border": 12},
    # Land lit, sea dark, borders dark lines in the land.
    "land": {"sea": 1, "land": 6, "coast": 14, "border": 0},
    # Sea lit, land dark, borders lit lines in the land (the shipped choice, the
    # default below).
    "sea": {"sea": 7, "land": 2, "coast": 10, "border": 14},
}

DEFAULT_STYLE = "sea"

CITIES = [
    ("London", 51.5, -0.13), ("New York", 40.7, -74.0),
    ("Tokyo", 35.7, 139.7), ("Sydney", -33.9, 151.2),
    ("Cape Town", -33.9, 18.4), ("Rio", -22.9, -43.2),
    ("Honolulu", 21.3, -157.8), ("Anchorage", 61.2, -149.9),
]

SOURCE_NAME = "naturalearth_lowres"
SOURCE_SHA256 = "1f689e60b357e1e98702d5d9f774e95e77fc6b324487cadf57eb9317d533ce12"


def descriptor_for(entry):
    number, title, kind, north, south, west, east = entry
    return egamap.make_descriptor(kind, north, south, west, east, title)


def projection_for(entry):
    _, _, kind, north, south, west, east = entry
    return render.Projection(kind, north, south, west, east)


def load_countries(source, allow_other):
    shp = os.path.join(source, SOURCE_NAME + ".shp")
    with open(shp, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if digest != SOURCE_SHA256:
        msg = "%s differs from the pinned Natural Earth file (sha256 %s)" % (shp, digest)
        if not allow_other:
            sys.exit(msg + "; use --allow-other-source to draw from it anyway")
        print("warning: " + msg, file=sys.stderr)
    return shapes.read_polygons(shp)


def draw(entry, countries, style):
    labels = render.label_raster(projection_for(entry), countries)
    return render.colour_picture(render.classify(labels), STYLES[style])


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
    countries = load_countries(args.source, args.allow_other_source)
    os.makedirs(args.out, exist_ok=True)
    if args.previews:
        os.makedirs(args.previews, exist_ok=True)
    for entry in MAPS:
        if args.only and entry[0] not in args.only:
            continue
        colours = draw(entry, countries, args.style)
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
    countries = None
    if args.source:
        countries = load_countries(args.source, args.allow_other_source)
    failures = 0
    for entry in MAPS:
        if args.only and entry[0] not in args.only:
            continue
        path = os.path.join(args.out, file_name(entry[0]))
        problems = check_file(path, entry, countries, args.style)
        for p in problems:
            print("%s: %s" % (path, p))
        failures += bool(problems)
        if not problems:
            print("%s: ok" % path)
    if failures:
        sys.exit("%d map file(s) failed the check" % failures)


def check_file(path, entry, countries, style):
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
    if countries is not None:
        colours = egamap.planes_to_colours(planes)
        expected = draw(entry, countries, style)
        wrong = sum(a != b for a, b in zip(colours, expected))
        if wrong:
            problems.append("%d pixels differ from a fresh drawing" % wrong)
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--source", help="folder with %s.shp" % SOURCE_NAME)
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
        check(args)
    elif not args.source:
        ap.error("--source is needed to draw the maps")
    else:
        generate(args)


if __name__ == "__main__":
    main()
