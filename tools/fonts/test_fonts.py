"""Checks of the generated .fon files in data/.

    python3 -m unittest discover -s tools/fonts -v

The shape checks read only the .fon files.  The regeneration check needs the
source fonts (xfonts-base installed, or FONT_SRC=<unpacked package root>)
and is skipped without them.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import makefonts  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
SIZES = {"14x9.fon": 14, "8x9.fon": 9, "8x8.fon": 8, "4x6.fon": 6}


def glyph(data, h, code):
    return data[code * h:(code + 1) * h]


def ink_rows(g):
    return [y for y, b in enumerate(g) if b]


def ink_columns(byte):
    return [x for x in range(8) if byte & (0x80 >> x)]


class FontFiles(unittest.TestCase):
    def fonts(self):
        for name, h in SIZES.items():
            with open(os.path.join(DATA, name), "rb") as f:
                yield name, h, f.read()

    def test_sizes(self):
        for name, h, data in self.fonts():
            self.assertEqual(len(data), 256 * h, name)

    def test_blank_codes(self):
        for name, h, data in self.fonts():
            for code in (0x00, 0x20, 0xFF):
                self.assertEqual(glyph(data, h, code), bytes(h), "%s code %d" % (name, code))

    def test_full_block_fills_cell(self):
        for name, h, data in self.fonts():
            self.assertEqual(glyph(data, h, 0xDB), b"\xff" * h, name)

    def test_half_blocks_orientation(self):
        for name, h, data in self.fonts():
            upper, lower = glyph(data, h, 0xDF), glyph(data, h, 0xDC)
            self.assertEqual(upper[0], 0xFF, name)
            self.assertEqual(upper[-1], 0, name)
            self.assertEqual(lower[0], 0, name)
            self.assertEqual(lower[-1], 0xFF, name)
            left, right = glyph(data, h, 0xDD), glyph(data, h, 0xDE)
            self.assertTrue(all(b & 0x80 and not b & 0x01 for b in left), name)
            self.assertTrue(all(b & 0x01 and not b & 0x80 for b in right), name)

    def test_box_lines_reach_cell_edges(self):
        for name, h, data in self.fonts():
            horiz = glyph(data, h, 0xC4)  # ─
            self.assertEqual([b for b in horiz if b], [0xFF], name)
            vert = glyph(data, h, 0xB3)  # │
            self.assertEqual(len(set(vert)), 1, name)
            self.assertNotEqual(vert[0], 0, name)
            cross = glyph(data, h, 0xC5)  # ┼
            self.assertIn(0xFF, cross, name)
            self.assertTrue(cross[0] and cross[-1], name)

    def test_letter_l_upright_not_mirrored(self):
        for name, h, data in self.fonts():
            g = glyph(data, h, ord("L"))
            rows = ink_rows(g)
            self.assertGreaterEqual(len(rows), 4, name)
            stem = min(ink_columns(g[rows[0]]))
            # Top of the L: just the stem, at the glyph's leftmost column.
            self.assertEqual(ink_columns(g[rows[0]]), [stem], name)
            self.assertEqual(min(min(ink_columns(g[y])) for y in rows), stem, name)
            # Bottom: the foot, the widest row, reaching right of the stem.
            foot = ink_columns(g[rows[-1]])
            self.assertGreater(len(foot), 1, name)
            self.assertEqual(min(foot), stem, name)

    def test_baseline_and_descender(self):
        for name, h, data in self.fonts():
            bottom = {c: ink_rows(glyph(data, h, ord(c)))[-1] for c in "AHaxgpy_"}
            top = {c: ink_rows(glyph(data, h, ord(c)))[0] for c in "AHx"}
            self.assertEqual(bottom["A"], bottom["H"], name)
            self.assertEqual(bottom["a"], bottom["A"], name)
            self.assertEqual(bottom["x"], bottom["A"], name)
            for c in "gpy":
                self.assertGreater(bottom[c], bottom["A"], name + " " + c)
            self.assertLess(top["A"], top["x"], name)

    def test_degree_sign_is_small_and_high(self):
        for name, h, data in self.fonts():
            deg = ink_rows(glyph(data, h, 248))
            base = ink_rows(glyph(data, h, ord("A")))[-1]
            self.assertTrue(deg, name)
            self.assertLess(deg[-1], base - 1, name)
            self.assertLessEqual(len(deg), 4, name)

    def test_ascii_letters_distinct(self):
        for name, h, data in self.fonts():
            shapes = [glyph(data, h, c) for c in range(0x21, 0x7F)]
            self.assertEqual(len(set(shapes)), len(shapes), name)


class Regenerate(unittest.TestCase):
    def test_files_match_generator(self):
        src = os.environ.get("FONT_SRC", "/usr/share/fonts/X11/misc")
        found = [d for d in (src, os.path.join(src, "usr/share/fonts/X11/misc"))
                 if os.path.isfile(os.path.join(d, makefonts.FONTS[0][1]))]
        if not found:
            self.skipTest("source fonts (xfonts-base) not available")
        for out_name, src_name, rows in makefonts.FONTS:
            first = makefonts.build(found[0], src_name, rows)
            self.assertEqual(first, makefonts.build(found[0], src_name, rows))
            with open(os.path.join(DATA, out_name), "rb") as f:
                self.assertEqual(f.read(), first, out_name)


class Helpers(unittest.TestCase):
    def test_cp437_table(self):
        t = makefonts.CP437
        self.assertEqual(t[65], "A")
        self.assertEqual(t[248], "\u00b0")
        self.assertEqual(t[1], "\u263a")
        self.assertEqual(t[0x7F], "\u2302")
        self.assertEqual(t[0xDB], "\u2588")
        self.assertEqual(len(set(t)), 256)

    def test_smallest_period(self):
        self.assertEqual(makefonts.smallest_period([1, 0, 1, 0, 1, 0]), 2)
        self.assertEqual(makefonts.smallest_period([1, 0, 0, 0]), 4)
        self.assertEqual(makefonts.smallest_period([1, 1, 1]), 1)
        self.assertEqual(makefonts.extend([1, 0, 0, 0], 8, 4), [1, 0, 0, 0, 1, 0, 0, 0])

    def test_pack_bit_order(self):
        row = [1, 0, 0, 0, 0, 0, 0, 1]
        self.assertEqual(makefonts.pack([row]), b"\x81")
        self.assertEqual(makefonts.pack([[1, 1, 0, 0, 0, 0, 0, 0]]), b"\xc0")


if __name__ == "__main__":
    unittest.main()
