"""Tests of the map file packer, the drawing code and the shipped map files.

Run from the repository root:  python3 -m unittest discover -s tools/maps -v
With MAPGEN_SOURCE set to the folder of naturalearth_lowres.shp the shipped
files are also compared with a fresh drawing.
"""

import os
import random
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import egamap  # noqa: E402
import mapgen  # noqa: E402
import render  # noqa: E402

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
        north = render.Projection("POLAR", 90, 0, -180, 180)
        self.assertEqual(north.pixel(90, 123), (320, 175))
        self.assertEqual(north.pixel(0, 0), (320, 175 + 233))     # 0 E down
        self.assertEqual(north.pixel(0, 90), (640, 175))          # 90 E right
        self.assertEqual(north.pixel(45, 180), (320, 175 - 117))  # 180 up
        south = render.Projection("POLAR", 0, -90, -180, 180)
        self.assertEqual(south.pixel(-90, 10), (320, 175))
        self.assertEqual(south.pixel(-45, 0), (320, 175 - 117))   # 0 E up
        self.assertEqual(south.pixel(-45, 90), (480, 175))        # 90 E right
        for proj in (north, south):
            fx, fy = proj.forward(30 if proj is north else -30, 37)
            self.assertEqual(proj.pixel(30 if proj is north else -30, 37),
                             (round(fx), round(fy)))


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

    @unittest.skipUnless(os.environ.get("MAPGEN_SOURCE"), "MAPGEN_SOURCE not set")
    def test_files_match_fresh_drawing(self):
        countries = mapgen.load_countries(os.environ["MAPGEN_SOURCE"], False)
        for entry in mapgen.MAPS:
            with self.subTest(map=entry[0]):
                path = os.path.join(DATA, mapgen.file_name(entry[0]))
                self.assertEqual(mapgen.check_file(path, entry, countries,
                                                   mapgen.DEFAULT_STYLE), [])


if __name__ == "__main__":
    unittest.main()
