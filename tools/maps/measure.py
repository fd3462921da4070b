#!/usr/bin/python3
"""Figures on how the shipped maps read on each adapter.

Usage:
  measure.py --data DATA_DIR --world-atlas DIR --cities DIR [--style NAME]
             [--markdown]

Each EGA map file is turned into the one-bit picture of every adapter the
way the converter does it (default colour rule, 720-pixel stretch, rows
merged by OR or doubled).  Per map the tool reports:

- lit: the share of lit pixels of the picture, which is what the night half
  shows; the day half is inverted, so it shows the rest (day = 100 - lit);
- label: the share of dark pixels under the map label (SHOWMN), which is
  drawn lit at the top right and inverted with the picture in daylight;
- places: the share of dark pixels under the label boxes of Natural
  Earth's populated places on the map (8 pixels per letter right of the
  marker, as high as the adapter's font);
- kept: landmasses of at least 1500 km2 (Oahu is 1545) on the map, and how
  many of them still differ from the sea on each adapter (some pixel of the
  landmass, or next to it, is not of the sea's one-bit value);
- cities: the share of populated places inside the map that fall on land
  or within one pixel of it (on the 640x350 picture).

--world-atlas is the unpacked npm package world-atlas; --cities the folder
of naturalearth_cities.shp (Natural Earth populated places, as shipped by
Debian's python3-geopandas).
"""

import argparse
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import egamap  # noqa: E402
import mapgen  # noqa: E402
import render  # noqa: E402
import shapes  # noqa: E402
import topojson  # noqa: E402

# Name, width, height, rows of the font the program uses there.
ADAPTERS = [("CGA", 640, 200, 8), ("MCG", 640, 480, 14), ("HGC", 720, 348, 14),
            ("ATT", 640, 400, 14), ("327", 720, 350, 14)]
MIN_LANDMASS_KM2 = 1500.0
EARTH_RADIUS_KM = 6371.0
MARKER_GAP = 6   # label boxes start this far right of the place's pixel


def convert(colours, width, height):
    """One-bit picture (list of rows of 0/1) as the converter makes it."""
    lit = [1 if egamap.default_rule_lit(c) else 0 for c in range(16)]
    rows = []
    for y in range(egamap.HEIGHT):
        row = [lit[c] for c in colours[y * egamap.WIDTH:(y + 1) * egamap.WIDTH]]
        if width == 720:
            wide = []
            for b in range(0, 640, 8):
                cell = row[b:b + 8]
                wide.extend(cell[:4] + cell[3:])
            row = wide
        rows.append(int("".join(map(str, row)), 2))
    scaled = egamap.scale_rows(rows, height)
    return [[(r >> (width - 1 - x)) & 1 for x in range(width)] for r in scaled]


def row_targets(height):
    """For each source row the output rows it lands in."""
    out = [[] for _ in range(egamap.HEIGHT)]
    rows = [1 << r for r in range(egamap.HEIGHT)]
    for k, bits in enumerate(egamap.scale_rows(rows, height)):
        for r in range(egamap.HEIGHT):
            if bits >> r & 1:
                out[r].append(k)
    return out


def column_targets(width):
    if width == 640:
        return [[x] for x in range(640)]
    out = []
    for x in range(640):
        b, i = divmod(x, 8)
        base = 9 * b
        out.append([base + 3, base + 4] if i == 3 else [base + i + (i > 3)])
    return out


def ring_area_km2(ring):
    """Area on the sphere of a lon/lat ring (absolute value)."""
    ring = render.clean_ring(ring)
    total = 0.0
    for (lon0, lat0), (lon1, lat1) in zip(ring, ring[1:]):
        total += math.radians(lon1 - lon0) * (
            2 + math.sin(math.radians(lat0)) + math.sin(math.radians(lat1)))
    return abs(total) * EARTH_RADIUS_KM ** 2 / 2


def landmasses(countries):
    """Rings of at least MIN_LANDMASS_KM2 that enclose land (not holes)."""
    out = []
    for rings in countries:
        for ring in rings:
            if ring_area_km2(ring) >= MIN_LANDMASS_KM2 and is_outer(ring, rings):
                out.append(ring)
    return out


def is_outer(ring, rings):
    # Outer rings and holes wind in opposite senses; the largest ring of a
    # country is outer, so compare with its sense.
    largest = max(rings, key=ring_area_km2)
    return signed(ring) * signed(largest) > 0


def signed(ring):
    ring = render.clean_ring(ring)
    return sum((x1 - x0) * (y1 + y0) for (x0, y0), (x1, y1) in zip(ring, ring[1:]))


def landmass_pixels(proj, ring):
    screen = render.project_rings(proj, [ring])
    """The pixels of a landmass and the pixels next to them (a landmass that
    touches another one at this scale shows as part of it)."""
    pixels = {(x, j) for j, a, b in render.scan_spans(screen) for x in range(a, b)}
    for piece in screen:
        pts = piece[:-1]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        if min(max(xs) - min(xs), max(ys) - min(ys)) < 3:
            # Drawn at least at the pixels of its points, as mapgen does.
            pixels.update((render.round_half_even(x), render.round_half_even(y))
                          for x, y in pts)
            pixels.add((render.round_half_even(sum(xs) / len(xs)),
                        render.round_half_even(sum(ys) / len(ys))))
    near = {(x + dx, y + dy) for x, y in pixels for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    return {(x, y) for x, y in near if 0 <= x < egamap.WIDTH and 0 <= y < egamap.HEIGHT}


def read_points(shp_path, dbf_path):
    with open(shp_path, "rb") as f:
        data = f.read()
    points = []
    offset = 100
    while offset < len(data):
        _, words = struct.unpack_from(">ii", data, offset)
        kind, lon, lat = struct.unpack_from("<idd", data, offset + 8)
        offset += 8 + 2 * words
        if kind == 1:
            points.append((lat, lon))
    names = [row.get("name", "") for row in shapes.read_attributes(dbf_path, ["name"])]
    return [(n, lat, lon) for n, (lat, lon) in zip(names, points)]


def dark_share(picture, boxes):
    dark = total = 0
    height, width = len(picture), len(picture[0])
    for x0, y0, w, h in boxes:
        for y in range(max(y0, 0), min(y0 + h, height)):
            for x in range(max(x0, 0), min(x0 + w, width)):
                total += 1
                dark += 1 - picture[y][x]
    return 100.0 * dark / total if total else None


def measure_map(entry, colours, countries, cities, style):
    proj = mapgen.projection_for(entry)
    palette = mapgen.STYLES[style]
    # The frame of the map label's box is no land either.
    water = {palette["sea"], palette.get("lake", palette["sea"]), palette.get("frame")}
    sea_lit = 1 if egamap.default_rule_lit(palette["sea"]) else 0
    inside = []
    for name, lat, lon in cities:
        x, y = proj.pixel(lat, lon)
        if 0 <= x < egamap.WIDTH and 0 <= y < egamap.HEIGHT:
            inside.append((name, x, y))
    on_land = 0
    for _, x, y in inside:
        near = [colours[v * egamap.WIDTH + u]
                for v in range(max(y - 1, 0), min(y + 2, egamap.HEIGHT))
                for u in range(max(x - 1, 0), min(x + 2, egamap.WIDTH))]
        on_land += any(c not in water for c in near)
    masses = []
    for ring in landmasses(countries):
        pixels = landmass_pixels(proj, ring)
        if pixels:
            masses.append(pixels)
    result = {"cities": (on_land, len(inside)), "adapters": {}}
    label = "%d %s" % (entry[0], entry[1])
    for name, width, height, font in ADAPTERS:
        picture = convert(colours, width, height)
        rows, cols = row_targets(height), column_targets(width)
        lit = sum(map(sum, picture)) / (width * height) * 100.0
        label_box = [(width - 1 - 8 * len(label) - 2, 1, 8 * len(label), font)]
        boxes = []
        for city, x, y in inside:
            ox = cols[x][0]
            oy = rows[y][0] if rows[y] else 0
            boxes.append((ox + MARKER_GAP, oy - font // 2, 8 * len(city), font))
        kept = 0
        for pixels in masses:
            kept += any(picture[oy][ox] != sea_lit
                        for x, y in pixels for oy in rows[y] for ox in cols[x])
        result["adapters"][name] = {
            "lit": lit, "label": dark_share(picture, label_box),
            "places": dark_share(picture, boxes), "kept": kept,
            "masses": len(masses)}
    return result


FONTS = {8: "8x8.fon", 14: "14x9.fon"}


def draw_label(picture, text, x, y, font_path, rows):
    """Lit text drawn over the picture, transparent background."""
    with open(font_path, "rb") as f:
        font = f.read()
    for k, ch in enumerate(text.encode("cp437", "replace")):
        for i in range(rows):
            bits = font[ch * rows + i]
            for b in range(8):
                px, py = x + 8 * k + b, y + i
                if bits >> (7 - b) & 1 and 0 <= py < len(picture) and 0 <= px < len(picture[0]):
                    picture[py][px] = 1


def write_preview(path, entry, colours, adapter, data_dir):
    """The adapter's picture with the map label, its right half inverted as
    the shading inverts the day half."""
    import pngout
    name, width, height, font = adapter
    picture = convert(colours, width, height)
    label = "%d %s" % (entry[0], entry[1])
    draw_label(picture, label, width - 1 - 8 * len(label) - 2, 1,
               os.path.join(data_dir, FONTS[font]), font)
    pixels = bytearray()
    for row in picture:
        pixels.extend(15 * (v ^ (x >= width // 2)) for x, v in enumerate(row))
    pngout.write_png(path, width, height, bytes(pixels), pngout.EGA_RGB)


def load_countries(world_atlas):
    out = {}
    for detail in ("110m", "50m"):
        path = mapgen.source_path(world_atlas, "countries-%s.json" % detail, False)
        out[detail] = [rings for _, rings in topojson.read_polygons(path, "countries")]
    return out


def fmt(v):
    return "-" if v is None else "%.0f" % v


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data", required=True)
    ap.add_argument("--world-atlas", required=True)
    ap.add_argument("--cities", required=True)
    ap.add_argument("--style", choices=sorted(mapgen.STYLES), default=mapgen.DEFAULT_STYLE)
    ap.add_argument("--only", type=int, action="append")
    ap.add_argument("--previews", help="folder for map<N>-cga.png and map<N>-mcg.png")
    args = ap.parse_args(argv)
    countries = load_countries(args.world_atlas)
    cities = read_points(os.path.join(args.cities, "naturalearth_cities.shp"),
                         os.path.join(args.cities, "naturalearth_cities.dbf"))
    names = [a[0] for a in ADAPTERS]
    print("| Map | lit % (night half) | day half lit % | dark % under map label |"
          " dark % under place labels | landmasses kept " + "/".join(names)
          + " | cities on land |")
    print("|---|---|---|---|---|---|---|")
    for entry in mapgen.MAPS:
        if args.only and entry[0] not in args.only:
            continue
        path = os.path.join(args.data, mapgen.file_name(entry[0]))
        with open(path, "rb") as f:
            planes, _, _ = egamap.read_file(f.read())
        colours = egamap.planes_to_colours(planes)
        if args.previews:
            for adapter in (ADAPTERS[0], ADAPTERS[1]):
                write_preview(os.path.join(args.previews, "map%d-%s.png" % (
                    entry[0], adapter[0].lower())), entry, colours, adapter, args.data)
        r = measure_map(entry, colours, countries[entry[7]], cities, args.style)
        per = r["adapters"]
        lits = [per[n]["lit"] for n in names]
        on, total = r["cities"]
        print("| %d %s | %s-%s | %s-%s | %s | %s | %s of %d | %d/%d = %s |" % (
            entry[0], entry[1], fmt(min(lits)), fmt(max(lits)),
            fmt(100 - max(lits)), fmt(100 - min(lits)),
            fmt(min(per[n]["label"] for n in names)),
            fmt(min((per[n]["places"] for n in names if per[n]["places"] is not None),
                    default=None)),
            "/".join(str(per[n]["kept"]) for n in names), per[names[0]]["masses"],
            on, total, fmt(100.0 * on / total) if total else "-"))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
