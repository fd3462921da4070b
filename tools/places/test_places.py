"""Checks of the shipped overlay files data/heliomap.dat and data/hmp<N>.dat.

Run from the repository root:  python3 -m unittest discover -s tools/places -v
Needs no source data: the clocks are checked against Python's zoneinfo (the
system's tz database), the labels against the program's placement rules.
"""

import datetime
import os
import re
import sys
import unittest
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout  # noqa: E402
import makeplaces  # noqa: E402
import tzrules  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
SEPARATORS = re.compile(r"[\x00-\x20/:]+")


def split_fields(line):
    """Fields as the program splits them: runs of blanks, "/" and ":"."""
    return [f[:20] for f in SEPARATORS.split(line) if f][:20]


class Zone:
    """A ZONE line as the program reads it."""

    def __init__(self, line):
        groups = line.split()
        self.name = groups[1].upper()
        self.standard_label = groups[2]
        self.standard_hours = float(groups[3])
        self.daylight_label = groups[4] if len(groups) > 4 else ""
        self.daylight_hours = float(groups[5]) if len(groups) > 5 else self.standard_hours
        self.start = self.end = 0
        if len(groups) > 7:
            self.start, self.end = (self._moment(g) for g in groups[6:8])
        self.line = line

    @staticmethod
    def _moment(group):
        y, mo, d, h, mi, s = (int(v) for v in re.split("[/:]", group))
        return tzrules.days_from_date(datetime.datetime(y, mo, d, h, mi, s))

    def offset_hours(self, moment, year):
        """The program's offset at a GMT datetime once the dates are moved into year."""
        if not self.start and not self.end:
            return self.standard_hours
        start = tzrules.same_weekday_in_year(self.start, year)
        end = tzrules.same_weekday_in_year(self.end, year)
        t = tzrules.days_from_date(moment)
        if start <= end:
            daylight = start <= t <= end
        else:
            daylight = not (end <= t <= start)
        return self.daylight_hours if daylight else self.standard_hours


class Place:
    def __init__(self, line):
        fields = split_fields(line)
        self.lat, self.lon = float(fields[0]), float(fields[1])
        bang = next(i for i, f in enumerate(fields) if f.startswith("!"))
        self.name = line.split(" ! ")[0].split(" ", 2)[2]
        self.name_fields = fields[2:bang]
        self.zone = fields[bang + 1]
        self.tz = "/".join(fields[bang + 2:])
        self.fields = fields


class OverlayFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.raw = f.read()
        self.lines = self.raw.decode("ascii").split("\r\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.zones = {}
        self.places = []
        self.keywords = []
        self.year = None
        for line in self.lines[1:]:
            if line.startswith("ZONE "):
                zone = Zone(line)
                self.zones[zone.name] = zone
            elif line[:1] <= "9":
                self.places.append(Place(line))
            else:
                self.keywords.append(line)
                m = re.search(r"makeplaces.py for (\d{4})", line)
                if line.startswith("REM") and m:
                    self.year = int(m.group(1))


def shipped_files():
    maps = makeplaces.map_files(DATA)
    files = [("heliomap.dat", None)] + [("hmp%d.dat" % n, path) for n, path in maps]
    return [(name, OverlayFile(os.path.join(DATA, name)), path) for name, path in files]


class ShippedFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = shipped_files()

    def test_every_map_has_its_file_and_every_file_its_layout(self):
        self.assertGreater(len(self.files), 1)
        for name, f, _ in self.files:
            with self.subTest(name):
                self.assertEqual(f.lines[0], "LOCAL")
                self.assertNotIn(b"\n", f.raw.replace(b"\r\n", b""))
                self.assertIn("CITY", f.keywords)
                self.assertIn("MARK", f.keywords)
                self.assertIsNotNone(f.year)
                self.assertGreater(len(f.places), 0)
                self.assertLessEqual(len(f.places), makeplaces.MAX_PLACES)
                for line in f.lines:
                    self.assertLessEqual(len(line), 80, line)
                    self.assertLessEqual(len(SEPARATORS.split(line.strip())), 20, line)

    def test_places_have_a_name_options_and_a_defined_zone(self):
        for name, f, _ in self.files:
            for p in f.places:
                with self.subTest(file=name, place=p.name):
                    self.assertTrue(-90 <= p.lat <= 90 and -180 <= p.lon <= 180)
                    self.assertEqual(" ".join(p.name_fields), p.name)
                    self.assertTrue(all(len(w) <= 20 for w in p.name_fields))
                    self.assertIn(p.zone, f.zones, "a zone the file does not define shows GMT")
                    self.assertTrue(os.path.exists(os.path.join(makeplaces.ZONEINFO, p.tz)))

    def test_zone_names_mean_the_same_rule_in_every_file(self):
        seen = {}
        for name, f, _ in self.files:
            for zone in f.zones.values():
                with self.subTest(file=name, zone=zone.name):
                    self.assertLessEqual(len(zone.name), 7)
                    self.assertNotIn(zone.name, makeplaces.RESERVED_ZONE_NAMES)
                    self.assertEqual(seen.setdefault(zone.name, zone.line), zone.line)
        # the zone table holds 80 entries, one of them for LOCAL
        self.assertLessEqual(len(seen), makeplaces.MAX_ZONES)

    def test_clocks_show_the_tz_databases_local_time(self):
        """Mid-January, mid-July and a minute either side of each change of the year."""
        for name, f, _ in self.files:
            year = f.year
            for p in f.places:
                zone = f.zones[p.zone]
                tz = zoneinfo.ZoneInfo(p.tz)
                moments = [datetime.datetime(year, 1, 15, 12), datetime.datetime(year, 7, 15, 12)]
                if zone.start:
                    for written in (zone.start, zone.end):
                        moved = tzrules.same_weekday_in_year(written, year)
                        # day number 1.0 is 1945-01-01 00:00
                        day = datetime.datetime(1944, 12, 31) + datetime.timedelta(days=moved)
                        minute = datetime.timedelta(minutes=1)
                        moments += [day - minute, day + minute]
                for moment in moments:
                    with self.subTest(file=name, place=p.name, moment=moment):
                        real = moment.replace(tzinfo=datetime.timezone.utc).astimezone(tz)
                        self.assertEqual(zone.offset_hours(moment, year) * 3600,
                                         real.utcoffset().total_seconds())

    def test_labels_fit_and_never_touch_on_any_screen(self):
        label_height = layout.font_height(DATA)
        for name, f, path in self.files:
            if path is None:
                continue
            extent = layout.read_map(path, 0)
            for screen in layout.screens():
                labels = layout.Labels(layout.Projection(extent, screen), label_height)
                for p in f.places:
                    if not labels.inside(p.lat, p.lon):
                        continue
                    length = len(p.name) + layout.CLOCK_GAP
                    with self.subTest(file=name, screen=screen.adapter, place=p.name):
                        self.assertTrue(labels.marker_shown(p.lat, p.lon))
                        position = labels.position(p.lat, p.lon, length)
                        self.assertIsNotNone(position)
                        labels.add(position, length)

    def test_the_world_map_shows_many_cities_largest_first(self):
        heliomap = self.files[0][1]
        names = [p.name for p in heliomap.places]
        self.assertGreaterEqual(len(names), 20)
        for city in ("Tokyo", "New York", "London", "Sao Paulo"):
            self.assertIn(city, names)
        self.assertEqual(names[0], "Tokyo")


class LayoutTest(unittest.TestCase):
    """The placement rules on small cases worked out by hand."""

    def test_projection_of_the_world_and_a_polar_map(self):
        world = layout.MapExtent(1, False, 90, -90, -180, 180, "World")
        cga = layout.Screen("CGA", 640, 200)
        p = layout.Projection(world, cga)
        self.assertEqual(p.pixel(0, 0), (320, 100))
        self.assertEqual(p.pixel(90, -180), (0, 0))
        self.assertEqual(p.pixel(-90, 180), (639, 199))  # limited to the screen
        north = layout.MapExtent(2, True, 90, 0, -180, 180, "North")
        q = layout.Projection(north, cga)
        self.assertEqual(q.pixel(90, 0), (320, 100))
        self.assertEqual(q.pixel(0, 0), (320, 100 + round(90 * 100 / 90 / 0.75)))
        self.assertEqual(q.pixel(0, 90), (640, 100))
        pacific = layout.MapExtent(6, False, 70, -60, 100, 300, "Pacific")
        self.assertEqual(layout.Projection(pacific, cga).pixel(0, -60)[0], 639)

    def test_positions_are_tried_right_left_below_above(self):
        world = layout.MapExtent(1, False, 90, -90, -180, 180, "World")
        cga = layout.Screen("CGA", 640, 200)
        labels = layout.Labels(layout.Projection(world, cga))
        # marker 5 x 2, outer half width 7: right of (320, 100) the label starts at x 327
        first = labels.position(0, 0, 5)
        self.assertEqual(first, (327, 96))
        labels.add(first, 5)
        self.assertEqual(labels.position(0, 0, 5), (273, 96))  # left: 320 - 7 - 40
        labels.add((273, 96), 5)
        # below (y + 2 + 2 = 104) and above (y - 2 - 8 - 2 = 88) touch the first two labels,
        # whose rows are 96..104: touching counts as overlapping
        self.assertIsNone(labels.position(0, 0, 5))
        # labels that block right and left from above free the place below, and the other
        # way round
        blocked = layout.Labels(layout.Projection(world, cga))
        blocked.placed = [(330, 90, 5), (250, 90, 3)]
        self.assertEqual(blocked.position(0, 0, 5), (300, 104))
        blocked.placed = [(330, 100, 5), (250, 100, 3)]
        self.assertEqual(blocked.position(0, 0, 5), (300, 88))
        # a label that would reach the screen's right edge goes left
        self.assertEqual(labels.position(0, 175, 5)[0], 631 - 7 - 40)

    def test_status_lines_keep_places_out_of_the_bottom(self):
        world = layout.MapExtent(1, False, 90, -90, -180, 180, "World")
        pc3270 = layout.Screen("327", 720, 350)
        self.assertEqual(pc3270.label_bottom, 321)
        labels = layout.Labels(layout.Projection(world, pc3270))
        self.assertFalse(labels.inside(-80, 0))  # row 330
        self.assertTrue(labels.inside(-60, 0))


class ZoneRuleTest(unittest.TestCase):
    """The rules zdump gives, against facts of the tz database."""

    def test_known_zones(self):
        new_york = tzrules.rule_for("America/New_York", 2025)
        self.assertEqual(new_york.standard.key(), (-18000, False, "EST"))
        self.assertEqual(new_york.daylight.key(), (-14400, True, "EDT"))
        # the written dates move onto 9 March and 2 November 2025, 2 a.m. local time
        for written, real in ((new_york.start, datetime.datetime(2025, 3, 9, 7)),
                              (new_york.end, datetime.datetime(2025, 11, 2, 6))):
            moved = tzrules.same_weekday_in_year(tzrules.days_from_date(written), 2025)
            self.assertAlmostEqual(moved, tzrules.days_from_date(real), places=6)
        tokyo = tzrules.rule_for("Asia/Tokyo", 2025)
        self.assertIsNone(tokyo.daylight)
        self.assertEqual(tokyo.standard.key(), (32400, False, "JST"))
        sydney = tzrules.rule_for("Australia/Sydney", 2025)
        # once moved into the year the span runs over the new year
        moved_start, moved_end = (tzrules.same_weekday_in_year(tzrules.days_from_date(d), 2025)
                                  for d in (sydney.start, sydney.end))
        self.assertGreater(moved_start, moved_end)
        # and the dates are chosen to stay right in later years: Europe's last Sundays of March
        # and October from 2026 to 2031 (2026's 25 October alone would give 24 October 2027)
        paris = tzrules.rule_for("Europe/Paris", 2026)
        for year, march, october in ((2026, 29, 25), (2027, 28, 31), (2028, 26, 29),
                                     (2029, 25, 28), (2030, 31, 27), (2031, 30, 26)):
            for written, day, month in ((paris.start, march, 3), (paris.end, october, 10)):
                moved = tzrules.same_weekday_in_year(tzrules.days_from_date(written), year)
                real = tzrules.days_from_date(datetime.datetime(year, month, day, 1))
                self.assertAlmostEqual(moved, real, places=6, msg="%d-%02d" % (year, month))
        lord_howe = tzrules.rule_for("Australia/Lord_Howe", 2025)
        self.assertEqual(lord_howe.standard.offset_seconds, 37800)
        self.assertEqual(lord_howe.daylight.offset_seconds, 39600)
        self.assertEqual(lord_howe.standard.label, "+1030")

    def test_weekday_move_of_the_program(self):
        sunday = tzrules.days_from_date(datetime.datetime(1988, 4, 3, 2))
        moved = tzrules.same_weekday_in_year(sunday, 2026)
        self.assertAlmostEqual(moved, tzrules.days_from_date(datetime.datetime(2026, 4, 5, 2)))


if __name__ == "__main__":
    unittest.main()
