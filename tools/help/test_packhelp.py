"""Checks of the help packer: it codes what it may, refuses what it must.

    python3 -m unittest discover -s tools/help -v
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import packhelp  # noqa: E402

SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", "src", "frame", "help", "helptext.txt"))


def unpack(data):
    """A reader written from the format: the lines of the text, in order."""
    row, bit = 0, 0
    lines, line = [], ""
    while True:
        byte, offset = bit // 8, bit % 8
        word = data[byte] << 8 | (data[byte + 1] if byte + 1 < len(data) else 0)
        code = (word >> (11 - offset)) & 31
        entry = packhelp.ROWS[row][code]
        if entry == 26:
            return lines
        bit += 5
        if entry < 5:
            row = entry
        elif entry == 13:
            lines.append(line)
            line = ""
        else:
            line += chr(entry)


def small_text(topic_lines=("some words",), extra=""):
    lines = ["Title", "n", "n", "Shown", "n", "b1", "b2", "b3", "menu", "$ footer"]
    lines += ["[A] First"] + list(topic_lines) + ["[B] Second", "more", "[end]"]
    return "\n".join(lines) + "\n" + extra


class PackTest(unittest.TestCase):
    def test_shipped_text_round_trips(self):
        with open(SOURCE, encoding="ascii") as f:
            source = f.read()
        data, topics = packhelp.pack(source)
        self.assertEqual("\n".join(unpack(data)) + "\n", source)
        self.assertEqual(len(topics), 26)

    def test_topic_positions_point_at_their_headers(self):
        data, topics = packhelp.pack(small_text())
        for letter, header in (("A", "[A] First"), ("B", "[B] Second")):
            row, byte, bit = topics[ord(letter) - ord("A")]
            # the reader resumes there in that row: decode from that bit on
            start = (byte - 1) * 8 + bit
            self.assertEqual(decode_from(data, row, start), header)
        self.assertEqual(topics[2], (0, 1, 0), "a letter without a topic holds the start")

    def test_refuses_what_cannot_be_shown(self):
        cases = {
            "a line of 81 characters": small_text(("x" * 81,)),
            "a character without a code": small_text(("50% off",)),
            "a character outside ASCII": small_text(("caf\u00e9",)),
            "two topics for one letter": small_text(("[A] again",)),
            "a header without its letter": small_text(("[x] lower",)),
            "a topic longer than the window": small_text(("line",) * 19),
            "a last line without [": small_text() + "tail\n",
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(packhelp.PackError):
                    packhelp.pack(text)

    def test_error_names_the_line(self):
        with self.assertRaises(packhelp.PackError) as caught:
            packhelp.pack(small_text(("fine", "tab\there")))
        self.assertIn("line 13", str(caught.exception))

    def test_accepts_a_line_of_80_and_a_full_page(self):
        data, _ = packhelp.pack(small_text(("y" * 80,) + ("line",) * 16))
        self.assertIn("y" * 80, unpack(data))


def decode_from(data, row, bit):
    line = ""
    while True:
        byte, offset = bit // 8, bit % 8
        word = data[byte] << 8 | (data[byte + 1] if byte + 1 < len(data) else 0)
        entry = packhelp.ROWS[row][(word >> (11 - offset)) & 31]
        bit += 5
        if entry < 5:
            row = entry
        elif entry < 32:
            return line
        else:
            line += chr(entry)


if __name__ == "__main__":
    unittest.main()
