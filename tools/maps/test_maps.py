"""Tests of the map file packer, the drawing code and the shipped map files.

Run from the repository root:  python3 -m unittest discover -s tools/maps -v
With MAPGEN_WORLD_ATLAS, MAPGEN_US_ATLAS, MAPGEN_GSHHG and MAPGEN_STATES50
set to the sources (as regen.sh does) the shipped files are also compared with a fresh
drawing; the lake grid test needs numpy.
"""

import json
import os
import random
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import egamap  # noqa: E402
import mapgen  # noqa: E402
import measure  # noqa: E402
import render  # noqa: E402
import topojson  # noqa: E402

try:
    import numpy  # noqa: F401
    HAVE_NUMPY = True
except ImportError:
    HAVE_NUMPY = False

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))


def body(stream):
    """Packed bytes of a stream without its 4-byte header."""
    return stream[4:]


class PackTest(unittest.TestCase):
    def test_mixed_runs_and_literals(self):
        stream = egamap.pack(bytes([0, 0, 0xFF, 0x41, 0xFF, 0xFF, 0xFF]))
        self.assertEqual(body(stream), bytes([0, 2, 0xFF, 1, 0x41, 0xFF, 3]))
        self.assertEqual(struct.unpack("<HH", stream[:4]), (7, 11))

    def test_long_runs_split_at_255(self):
        self.assertEqual(body(egamap.pack(bytes(255))), bytes([0, 255]))
        self.assertEqual(body(egamap.pack(bytes(256))), bytes([0, 255, 0, 1]))
        self.assertEqual(body(egamap.pack(bytes(600))),
                         bytes([0, 255, 0, 255, 0, 90]))
        self.assertEqual(body(egamap.pack(b"\xff" * 510)),
                         bytes([0xFF, 255, 0xFF, 255]))

    def test_blank_one_bit_screen(self):
        picture = bytes([0x7F, 0x02, 0xC7, 0x00]) + bytes(16002)
        stream = egamap.pack(picture)
        self.assertEqual(len(stream), 133)
        self.assertEqual(body(stream)[:3], bytes([0x7F, 0x02, 0xC7]))
        self.assertEqual(body(stream)[3:], bytes([0, 255]) * 62 + bytes([0, 0xC1]))
        self.assertEqual(len(egamap.pad_records(stream)), 256)

    def test_other_bytes_are_literals(self):
        data = bytes(range(1, 255))
        self.assertEqual(body(egamap.pack(data)), data)
        self.assertEqual(body(egamap.pack(b"\x41" * 300)), b"\x41" * 300)

    def test_round_trip_random(self):
        rng = random.Random(7)
        for _ in range(200):
            n = rng.randrange(0, 3000)
            data = bytes(rng.choice([0, 0, 0, 0xFF, 0xFF, rng.randrange(256)])
                         for _ in range(n))
            stream = egamap.pad_records(egamap.pack(data))
            self.assertEqual(len(stream) % 128, 0)
            decoded, next_offset = egamap.unpack(stream)
            self.assertEqual(decoded, data)
            self.assertEqual(next_offset, len(stream))

    def test_padding_is_not_read(self):
        stream = egamap.pack(bytes([5, 0, 0, 6]))
        decoded, _ = egamap.unpack(stream + b"\xff" * 120)
        self.assertEqual(decoded, bytes([5, 0, 0, 6]))

    def test_unpack_rejects_bad_streams(self):
        good = egamap.pack(bytes([1, 0, 0, 2]))
        zero_count = good[:4] + bytes([1, 0, 0, 0, 2])
        zero_count = struct.pack("<HH", 4, len(zero_count)) + zero_count[4:]
        overrun = struct.pack("<HH", 3, 7) + bytes([1, 0, 5])
        short = struct.pack("<HH", 10, 6) + bytes([1, 2])
        for bad in (zero_count, overrun, short, good[:5]):
            with self.assertRaises(ValueError):
                egamap.unpack(bad)

    def test_oversized_picture_refused(self):
        with self.assertRaises(ValueError):
            egamap.pack(bytes(range(1, 201)) * 250)


class PictureTest(unittest.TestCase):
    def test_plane_bits(self):
        pixels = bytearray(egamap.WIDTH * egamap.HEIGHT)
        pixels[0] = 5            # planes 0 and 2, leftmost pixel: bit 7
        pixels[9] = 8            # plane 3, second byte, bit 6
        pixels[egamap.WIDTH * 349 + 639] = 15
        planes = egamap.colours_to_planes(bytes(pixels))
        self.assertEqual([p[0] for p in planes], [0x80, 0, 0x80, 0])
        self.assertEqual([p[1] for p in planes], [0, 0, 0, 0x40])
        self.assertEqual([p[-1] for p in planes], [1, 1, 1, 1])
        self.assertEqual(egamap.planes_to_colours(planes), bytes(pixels))

    def test_colour_round_trip(self):
        rng = random.Random(3)
        pixels = bytes(rng.randrange(16) for _ in range(egamap.WIDTH * egamap.HEIGHT))
        self.assertEqual(egamap.planes_to_colours(egamap.colours_to_planes(pixels)),
                         pixels)

    def test_descriptor_layout(self):
        rec = egamap.make_descriptor("POLAR", 90, 0, -180, 180, "North polar")
        self.assertEqual(len(rec), 128)
        self.assertEqual(rec[0:8], b"\x05POLAR\0\0")
        self.assertEqual(rec[8:16], b"\x0290\0\0\0\0\0")
        self.assertEqual(rec[16:24], b"\x010\0\0\0\0\0\0")
        self.assertEqual(rec[24:32], b"\x04-180\0\0\0")
        self.assertEqual(rec[96:104], bytes(8))
        self.assertEqual(rec[104:128], b"\x07North p\x04olar\0\0\0" + bytes(8))
        self.assertEqual(rec[40:96], bytes(56))
        d = egamap.parse_descriptor(rec)
        self.assertEqual((d["kind"], d["north"], d["south"], d["west"], d["east"],
                          d["title"], d["video"]),
                         ("POLAR", 90, 0, -180, 180, "North polar", ""))
        self.assertEqual(egamap.format_degrees(72.5), "72.5")
        with self.assertRaises(ValueError):
            egamap.make_descriptor("RECT", 1, 0, 0, 1, "x" * 22)

    def test_default_rule(self):
        lit = [c for c in range(16) if egamap.default_rule_lit(c)]
        self.assertEqual(lit, [4, 6, 7, 12, 14, 15])

    def test_vertical_scaling(self):
        for out_rows in (200, 348, 350, 400, 480):
            rows = [1 << r % 8 for r in range(350)]
            scaled = egamap.scale_rows(rows, out_rows)
            self.assertEqual(len(scaled), out_rows)
            self.assertEqual(scaled[0] & rows[0], rows[0])
        for r in range(350):   # one lit row is never lost
            rows = [0] * 350
            rows[r] = 1
            self.assertEqual(sum(egamap.scale_rows(rows, 200)), 1)


class ProjectionTest(unittest.TestCase):
    def test_rectangular(self):
        world = render.Projection("RECT", 90, -90, -180, 180)
        self.assertEqual(world.pixel(90, -180), (0, 0))
        self.assertEqual(world.pixel(-90, 180), (640, 350))
        self.assertEqual(world.pixel(0, 0), (320, 175))
        pacific = render.Projection("RECT", 70, -60, 100, 300)
        self.assertEqual(pacific.window, (100, 460))
        self.assertEqual(pacific.pixel(70, -60), (640, 0))    # -60 is 300 east
        self.assertEqual(pacific.pixel(70, -160), (320, 0))
        self.assertEqual(pacific.pixel(0, 180), (256, 188))
        self.assertEqual(pacific.pixel(0, -180), (256, 188))

    def test_polar_orientation(self):
        north = render.Projection("POLAR", 90, -30, -180, 180)
        self.assertEqual(north.pixel(90, 123), (320, 175))
        self.assertEqual(north.pixel(0, 0), (320, 350))           # 0 E down
        self.assertEqual(north.pixel(0, 180), (320, 0))           # the equator
        self.assertEqual(north.pixel(0, 90), (560, 175))          # 90 E right
        south = render.Projection("POLAR", 30, -90, -180, 180)
        self.assertEqual(south.pixel(-90, 10), (320, 175))
        self.assertEqual(south.pixel(0, 0), (320, 0))             # 0 E up
        self.assertEqual(south.pixel(0, 180), (320, 350))
        self.assertEqual(south.pixel(-45, 90), (440, 175))        # 90 E right
        for proj in (north, south):
            lat = 30 if proj is north else -30
            fx, fy = proj.forward(lat, 37)
            self.assertEqual(proj.pixel(lat, 37), (round(fx), round(fy)))

    def test_inverse(self):
        cases = [("RECT", 72, 34, -25, 55), ("RECT", 70, -60, 100, 300),
                 ("POLAR", 90, -30, -180, 180), ("POLAR", 30, -90, -180, 180)]
        for kind, n, s, w, e in cases:
            proj = render.Projection(kind, n, s, w, e)
            for lat, lon in ((50.5, 10.25), (-20.0, 150.0), (5.0, -100.0)):
                x, y = proj.forward(lat, lon)
                back_lat, back_lon = proj.inverse(x, y)
                with self.subTest(kind=kind, north=n, lat=lat, lon=lon):
                    self.assertAlmostEqual(back_lat, lat, places=9)
                    self.assertAlmostEqual((back_lon - lon) % 360.0 % 359.999999, 0,
                                           places=5)


class SourceTest(unittest.TestCase):
    def test_topojson_arcs(self):
        """Delta-decoded, quantized arcs; a negative index runs an arc backwards."""
        topology = {
            "type": "Topology",
            "transform": {"scale": [0.5, 0.25], "translate": [-10, 20]},
            "arcs": [[[0, 0], [4, 0], [0, 4]], [[0, 0], [0, 4]], [[4, 4], [-4, 0]]],
            "objects": {"countries": {"type": "GeometryCollection", "geometries": [
                {"type": "Polygon", "arcs": [[0, 2, ~1]], "id": "7",
                 "properties": {"name": "Square"}},
                {"type": "Point", "coordinates": [0, 0]}]}}}
        path = os.path.join(self.tmp, "t.json")
        with open(path, "w") as f:
            json.dump(topology, f)
        records = topojson.read_polygons(path, "countries")
        self.assertEqual(len(records), 1)
        props, rings = records[0]
        self.assertEqual((props["name"], props["id"]), ("Square", "7"))
        self.assertEqual(rings, [[(-10, 20), (-8, 20), (-8, 21), (-10, 21), (-10, 20)]])

    def setUp(self):
        import tempfile
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        import shutil
        shutil.rmtree(self.tmp)

    def test_ring_across_date_line_and_around_pole(self):
        fiji = [(179.0, -17.0), (-179.5, -17.0), (-179.5, -16.0), (179.0, -16.0),
                (179.0, -17.0)]
        self.assertEqual([p[0] for p in render.clean_ring(fiji)],
                         [179.0, 180.5, 180.5, 179.0, 179.0])
        world = render.Projection("RECT", 90, -90, -180, 180)
        pixels = {(x, j) for j, a, b in render.scan_spans(
            render.project_rings(world, [fiji])) for x in range(a, b)}
        self.assertIn((639, 207), pixels)     # 179.5 E
        self.assertIn((0, 207), pixels)       # 179.75 W, the copy at the left edge
        self.assertFalse(any(100 < x < 600 for x, _ in pixels))
        ring = [(-180.0, -70.0), (-60.0, -65.0), (60.0, -68.0), (180.0, -70.0)]
        closed = render.clean_ring(ring)
        self.assertEqual(closed[-3:], [(180.0, -90.0), (-180.0, -90.0), (-180.0, -70.0)])
        spans = render.scan_spans(render.project_rings(world, [ring]))
        self.assertEqual(max(j for j, _, _ in spans), 349)   # filled to the pole

    def test_area(self):
        # A 1-degree cell at the equator is about 111.2 km square.
        cell = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
        self.assertAlmostEqual(measure.ring_area_km2(cell), 12364, delta=10)

    @unittest.skipUnless(HAVE_NUMPY, "numpy is not installed")
    def test_lake_levels(self):
        """A lake crossing the bin's west edge, with an island in it."""
        import gshhg
        mask = gshhg.LakeMask.__new__(gshhg.LakeMask)
        mask.np = numpy
        mask.side = 10
        lake = (2, 3, 3, numpy.array([0.0, 0.5, 0.5, 0.0]),
                numpy.array([0.2, 0.2, 0.8, 0.8]))
        island = (3, 4, 4, numpy.array([0.22, 0.38, 0.38, 0.22, 0.22]),
                  numpy.array([0.42, 0.42, 0.58, 0.58, 0.42]))
        grid = mask._raster([lake, island], 1)
        self.assertTrue(grid[3, 0] and grid[3, 4] and grid[7, 4])
        self.assertFalse(grid[3, 5] or grid[1, 2] or grid[8, 2] or grid[9, 9])
        self.assertFalse(grid[5, 2] or grid[4, 3])      # the island is land
        self.assertTrue(grid[5, 4])


class FillTest(unittest.TestCase):
    def square(self, x0, y0, x1, y1):
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]

    def pixels(self, spans):
        return {(x, j) for j, a, b in spans for x in range(a, b)}

    def test_pixel_centres(self):
        got = self.pixels(render.scan_spans([self.square(1.5, 2.0, 4.5, 3.9)]))
        self.assertEqual(got, {(2, 2), (3, 2), (4, 2), (2, 3), (3, 3), (4, 3)})

    def test_hole_and_clipping(self):
        outer = self.square(-10, -10, 10, 10)
        hole = list(reversed(self.square(2.5, 2.5, 5.5, 5.5)))
        got = self.pixels(render.scan_spans([outer, hole]))
        self.assertEqual(len(got), 10 * 10 - 9)   # x, y in 0..9 minus 3x3
        self.assertNotIn((4, 4), got)
        self.assertIn((9, 9), got)

    def test_touching_rings_leave_no_gap(self):
        a = self.square(0.5, 0.5, 4.0, 3.5)
        b = self.square(4.0 - 1e-12, 0.5, 8.5, 3.5)
        got = self.pixels(render.scan_spans([a, b]))
        self.assertEqual(got, {(x, y) for x in range(1, 9) for y in range(1, 4)})

    def test_clip_latitude(self):
        ring = [(0, -10), (10, -10), (10, 10), (0, 10), (0, -10)]
        clipped = render.clip_latitude(ring, 0, True)
        self.assertEqual(min(p[1] for p in clipped), 0)
        self.assertEqual(clipped[0], clipped[-1])
        self.assertEqual(render.clip_latitude(ring, 20, True), [])

    def test_label_box(self):
        """Lines under the map label give way to a framed box; land wholly
        inside the box keeps its outline; a box with few lines stays."""
        entry = (6, "Pacific", "RECT", 70, -60, 100, 300, "50m")
        x0, rows = mapgen.label_box(entry)
        self.assertEqual((x0, rows), (640 - 3 - 8 * 9 - 3, 16))
        W = egamap.WIDTH
        kinds = bytearray(W * egamap.HEIGHT)
        for y in range(0, 30):                 # a coast crossing the box
            for x in range(500, 640):
                kinds[y * W + x] = render.COAST if y % 3 == 0 else render.LAND
        kinds[5 * W + 630] = 0                 # a lake-free sea pixel stays sea
        for y in range(4, 7):                  # and an island inside the box
            kinds[y * W + 629] = kinds[y * W + 631] = 0
        kinds[4 * W + 630] = kinds[6 * W + 630] = 0
        kinds[5 * W + 630] = render.COAST
        out = mapgen.clear_label_box(bytes(kinds), entry)
        at = lambda x, y: out[y * W + x]  # noqa: E731
        self.assertEqual(at(600, 3), render.LAND)      # line removed, fill kept
        self.assertEqual(at(600, 18), render.COAST)    # below the box: untouched
        self.assertEqual(at(x0 - 1, 3), render.COAST)  # left of it: untouched
        self.assertEqual(at(x0, 3), render.FRAME)
        self.assertEqual(at(600, rows), render.FRAME)
        self.assertEqual(at(630, 5), render.COAST)     # the island keeps its coast
        self.assertEqual(at(629, 5), 0)
        sparse = bytearray(W * egamap.HEIGHT)
        sparse[3 * W + 600] = render.COAST
        self.assertEqual(mapgen.clear_label_box(bytes(sparse), entry), bytes(sparse))

    def test_classify(self):
        labels = [render.SEA] * (egamap.WIDTH * egamap.HEIGHT)
        for y in range(10, 20):
            for x in range(10, 30):
                labels[y * egamap.WIDTH + x] = 0 if x < 20 else 1
        kinds = render.classify(labels)
        at = lambda x, y: kinds[y * egamap.WIDTH + x]  # noqa: E731
        self.assertEqual(at(10, 15), render.COAST)
        self.assertEqual(at(15, 15), render.LAND)
        self.assertEqual(at(19, 15), render.BORDER)
        self.assertEqual(at(20, 15), render.LAND)
        self.assertEqual(at(5, 5), 0)


# Points well inside land or sea at the 1:110m scale.  Several have sea at
# their mirror image or opposite longitude, so a flipped map fails.
LAND = [(23, 12), (62, 100), (-10, -55), (-25, 134), (55, -100), (-80, 30),
        (48, 68), (40, -100), (75, -40), (-35, -65), (0, 22), (33, 103),
        (22, 78), (22, 45), (50, 20), (40, -4)]
SEA = [(30, -40), (0, -25), (-30, -120), (35, -160), (-20, 80), (-55, 0),
       (86, 0), (-38, 160), (25, -90), (35, 18), (60, -85), (15, 88),
       (42, 50.5), (55, -30), (0, 160), (10, -140)]


class ShippedMapsTest(unittest.TestCase):
    palette = mapgen.STYLES[mapgen.DEFAULT_STYLE]

    def load(self, entry):
        path = os.path.join(DATA, mapgen.file_name(entry[0]))
        with open(path, "rb") as f:
            data = f.read()
        return data, egamap.read_file(data)

    def test_files_are_canonical(self):
        for entry in mapgen.MAPS:
            with self.subTest(map=entry[0]):
                path = os.path.join(DATA, mapgen.file_name(entry[0]))
                self.assertEqual(mapgen.check_file(path, entry, None,
                                                   mapgen.DEFAULT_STYLE), [])
                _, (planes, lengths, descriptor) = self.load(entry)
                self.assertTrue(all(n < egamap.PLANE_SIZE // 2 for n in lengths))
                d = egamap.parse_descriptor(descriptor)
                self.assertEqual(d["title"], entry[1])
                self.assertEqual(d["kind"], entry[2])
                self.assertEqual(d["video"], "")

    def test_registration(self):
        sea = self.palette["sea"]
        checked = 0
        for entry in mapgen.MAPS:
            _, (planes, _, _) = self.load(entry)
            colours = egamap.planes_to_colours(planes)
            proj = mapgen.projection_for(entry)
            for points, want_land in ((LAND, True), (SEA, False)):
                for lat, lon in points:
                    x, y = proj.pixel(lat, lon)
                    if not (0 <= x < egamap.WIDTH and 0 <= y < egamap.HEIGHT):
                        continue
                    checked += 1
                    with self.subTest(map=entry[0], lat=lat, lon=lon):
                        self.assertEqual(colours[y * egamap.WIDTH + x] != sea,
                                         want_land)
        self.assertGreater(checked, 100)

    def test_one_bit_result(self):
        """Under the default rule borders and coastlines stand out."""
        p = self.palette
        lit = {k: egamap.default_rule_lit(v) for k, v in p.items()}
        self.assertNotEqual(lit["border"], lit["land"])
        self.assertTrue(lit["land"] != lit["sea"]
                        or lit["coast"] not in (lit["land"], lit["sea"]))
        allowed = set(p.values())
        for entry in mapgen.MAPS:
            _, (planes, _, _) = self.load(entry)
            colours = set(egamap.planes_to_colours(planes))
            with self.subTest(map=entry[0]):
                self.assertLessEqual(colours, allowed)
                self.assertIn(p["border"], colours)
                self.assertIn(p["coast"], colours)

    def colours(self, number):
        entry = [e for e in mapgen.MAPS if e[0] == number][0]
        _, (planes, _, _) = self.load(entry)
        return entry, egamap.planes_to_colours(planes)

    def test_lakes_are_water(self):
        # Name, position, and whether the lake is large enough for the world
        # maps (Titicaca is 3 by 3 pixels there, and stays land).
        lakes = [("Superior", 47.7, -87.5, True), ("Michigan", 44.0, -87.0, True),
                 ("Victoria", -1.0, 33.0, True), ("Baikal", 53.2, 107.9, True),
                 ("Ladoga", 61.0, 31.5, True), ("Winnipeg", 52.5, -97.8, True),
                 ("Titicaca", -15.8, -69.4, False)]
        water = self.palette["lake"]
        checked = 0
        for entry in mapgen.MAPS:
            entry, colours = self.colours(entry[0])
            proj = mapgen.projection_for(entry)
            for name, lat, lon, on_world_maps in lakes:
                if entry[7] == "110m" and not on_world_maps:
                    continue
                x, y = proj.pixel(lat, lon)
                if entry[2] == "RECT" and 0 <= x < egamap.WIDTH and 0 <= y < egamap.HEIGHT:
                    checked += 1
                    with self.subTest(map=entry[0], lake=name):
                        self.assertEqual(colours[y * egamap.WIDTH + x], water)
        self.assertGreater(checked, 15)

    def test_small_islands_on_the_cga(self):
        """Oahu and Jamaica still differ from the sea after rows are merged."""
        entry, colours = self.colours(1)
        picture = measure.convert(colours, 640, 200)
        rows = measure.row_targets(200)
        sea = 1 if egamap.default_rule_lit(self.palette["sea"]) else 0
        proj = mapgen.projection_for(entry)
        for name, lat, lon in (("Oahu", 21.45, -157.97), ("Jamaica", 18.1, -77.3)):
            x, y = proj.pixel(lat, lon)
            near = [picture[r][u] for v in (y - 1, y, y + 1) for r in rows[v]
                    for u in (x - 1, x, x + 1)]
            with self.subTest(island=name):
                self.assertIn(1 - sea, near)

    def test_text_reads_in_both_halves(self):
        """The picture is mostly dark, above all under the map label, so lit
        text reads at night and, inverted with it, by day."""
        for entry in mapgen.MAPS:
            entry, colours = self.colours(entry[0])
            label = "%d %s" % (entry[0], entry[1])
            for name, width, height, font in (measure.ADAPTERS[0], measure.ADAPTERS[1]):
                picture = measure.convert(colours, width, height)
                lit = sum(map(sum, picture)) / (width * height)
                box = (width - 1 - 8 * len(label) - 2, 1, 8 * len(label), font)
                with self.subTest(map=entry[0], adapter=name):
                    self.assertLess(lit, 0.15)
                    self.assertGreater(measure.dark_share(picture, [box]), 85)

    @unittest.skipUnless(os.environ.get("MAPGEN_WORLD_ATLAS"), "sources not given")
    def test_files_match_fresh_drawing(self):
        sources = mapgen.Sources(os.environ["MAPGEN_WORLD_ATLAS"],
                                 os.environ["MAPGEN_US_ATLAS"], os.environ["MAPGEN_GSHHG"],
                                 os.environ["MAPGEN_STATES50"])
        for entry in mapgen.MAPS:
            with self.subTest(map=entry[0]):
                path = os.path.join(DATA, mapgen.file_name(entry[0]))
                self.assertEqual(mapgen.check_file(path, entry, sources,
                                                   mapgen.DEFAULT_STYLE), [])


if __name__ == "__main__":
    unittest.main()
