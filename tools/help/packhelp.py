#!/usr/bin/env python3
"""Pack HELIOMAP's help text into the 5-bit code stream the program carries.

The source is plain text, one help line per line, in this order:

    the title line
    four lines, of which the program shows only the third
    three lines (the title, that third line and these three are the closing banner)
    the menu page, up to the first line that begins with "["; one of its lines
        may begin with "$": it becomes the footer of the menu page
    the topics: a header line "[X] ..." (X a letter A to Z, each letter at most
        once) and its text lines
    a last line that begins with "[" and ends the last topic

Output: a C++ header with
    kPackedText     the bit stream, most significant bit first, 5 bits a code
    kCodeTable      3 rows of 32 entries: 0..2 shift to that row, 13 end of
                    line, 26 end of the text, 32 and above a character
    kTopicPositions 26 positions (row, byte from 1, bit 0..7), one a letter,
                    of that topic's header line; the start of the text for a
                    letter without a topic

The pack fails, naming the line, when a line is longer than 80 characters,
holds a character the code table cannot code, or breaks the layout; and when a
topic page or the menu page would not fit the help window (a line of 80
characters takes two rows of the screen).

Usage:
    python3 tools/help/packhelp.py SOURCE HEADER
"""

import sys

MAX_LINE = 80
SHIFT = (0, 1, 2)
END_OF_LINE = 13
END_OF_TEXT = 26
# The title block takes five rows; the help window is the 20 rows below it. A page
# is its header (or the menu's adapter line), its lines and the footer's row.
WINDOW_ROWS = 20
TITLE_BLOCK = 8

_LOWER = " abcdefghijklmnopqrstuvwxyz.,"
_UPPER = " ABCDEFGHIJKLMNOPQRSTUVWXYZ_."
_OTHER = " 0123456789.-/:()[]$'\"?!*+=#"

# Each row: its two shifts, the end of a line, then its characters. Row 2 also
# holds the end of the text. Lower case and the blank are the common case, so
# they share row 0; upper case has row 1; digits and punctuation row 2.
ROWS = (
    [1, 2, END_OF_LINE] + [ord(c) for c in _LOWER],
    [0, 2, END_OF_LINE] + [ord(c) for c in _UPPER],
    [0, 1, END_OF_LINE, END_OF_TEXT] + [ord(c) for c in _OTHER],
)


class PackError(Exception):
    pass


def check_table():
    for row, entries in enumerate(ROWS):
        if len(entries) != 32:
            raise PackError("code table row %d has %d entries, not 32" % (row, len(entries)))
        if len(set(entries)) != 32:
            raise PackError("code table row %d repeats an entry" % row)


def code_of(row, value):
    try:
        return ROWS[row].index(value)
    except ValueError:
        return None


def rows_holding(value):
    return [row for row in range(3) if value in ROWS[row]]


class BitWriter:
    def __init__(self):
        self.bits = []

    def put(self, code):
        for shift in range(4, -1, -1):
            self.bits.append((code >> shift) & 1)

    def position(self, row):
        """The position of the next code: row, byte counted from 1, bit 0..7."""
        return (row, len(self.bits) // 8 + 1, len(self.bits) % 8)

    def data(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        out = bytearray()
        for i in range(0, len(bits), 8):
            byte = 0
            for b in bits[i:i + 8]:
                byte = byte << 1 | b
            out.append(byte)
        # one byte more, so that the reader's look at the byte after a code's
        # first byte never goes past the end
        out.append(0)
        return bytes(out)


def choose_row(text, at, row):
    """The row in which to code text[at]: the current one when it holds the
    character, else the one that holds the longest run of what follows."""
    value = ord(text[at])
    if value in ROWS[row]:
        return row
    best, best_run = None, -1
    for candidate in rows_holding(value):
        run = 0
        while at + run < len(text) and ord(text[at + run]) in ROWS[candidate]:
            run += 1
        if run > best_run:
            best, best_run = candidate, run
    return best


def check_layout(lines):
    """Topic letters by line number; raises PackError on a broken layout."""
    if len(lines) < TITLE_BLOCK + 2:
        raise PackError("the text needs a title, four lines, three lines, a menu and a last '[' line")
    for number, line in enumerate(lines[:TITLE_BLOCK], 1):
        if line.startswith("["):
            raise PackError("line %d: the title block cannot hold a line that begins with '['" % number)
    if not lines[-1].startswith("["):
        raise PackError("line %d: the last line must begin with '['" % len(lines))
    first_topic = next(i for i in range(TITLE_BLOCK, len(lines)) if lines[i].startswith("["))
    menu = lines[TITLE_BLOCK:first_topic]
    footers = [i for i, line in enumerate(menu) if line.startswith("$")]
    if len(footers) > 1:
        raise PackError("line %d: the menu page has a second '$' footer line"
                        % (TITLE_BLOCK + footers[1] + 1))
    menu_rows = 1 + sum(rows_of(line) for line in menu if not line.startswith("$")) + 1
    if menu_rows > WINDOW_ROWS:
        raise PackError("line %d: the menu page takes %d rows; the help window has %d"
                        % (TITLE_BLOCK + 1, menu_rows, WINDOW_ROWS))
    topics = {}
    headers = [i for i in range(first_topic, len(lines)) if lines[i].startswith("[")]
    for k, start in enumerate(headers[:-1]):
        line = lines[start]
        if len(line) < 3 or not ("A" <= line[1] <= "Z") or line[2] != "]":
            raise PackError("line %d: a topic header begins with '[', a letter A to Z and ']'"
                            % (start + 1))
        if line[1] in topics.values():
            raise PackError("line %d: a second topic for the letter %s" % (start + 1, line[1]))
        topics[start] = line[1]
        body = lines[start + 1:headers[k + 1]]
        page_rows = 1 + sum(rows_of(text) for text in body) + 1
        if page_rows > WINDOW_ROWS:
            raise PackError("line %d: topic %s takes %d rows; the help window has %d"
                            % (start + 1, line[1], page_rows, WINDOW_ROWS))
    if not topics:
        raise PackError("the text has no topic")
    return topics


def rows_of(line):
    # a line of 80 characters fills its row, and the line end then starts another
    return 2 if len(line) >= 80 else 1


def pack(source):
    """(packed bytes, topic positions) for the text of a source file."""
    check_table()
    text = source[:-1] if source.endswith("\n") else source
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_LINE:
            raise PackError("line %d is %d characters long; at most %d"
                            % (number, len(line), MAX_LINE))
        for column, c in enumerate(line, 1):
            if not rows_holding(ord(c)):
                raise PackError("line %d, column %d: %r cannot be coded" % (number, column, c))
    topics = check_layout(lines)
    writer = BitWriter()
    row = 0
    positions = {}
    for number, line in enumerate(lines):
        if number in topics:
            positions[topics[number]] = writer.position(row)
        for at in range(len(line)):
            wanted = choose_row(line, at, row)
            if wanted != row:
                writer.put(code_of(row, wanted))
                row = wanted
            writer.put(code_of(row, ord(line[at])))
        writer.put(code_of(row, END_OF_LINE))
    if code_of(row, END_OF_TEXT) is None:
        target = rows_holding(END_OF_TEXT)[0]
        writer.put(code_of(row, target))
        row = target
    writer.put(code_of(row, END_OF_TEXT))
    start = (0, 1, 0)
    table = [positions.get(chr(ord("A") + k), start) for k in range(26)]
    return writer.data(), table


def header_text(source_name, data, topics):
    out = ["// Made at build time from %s by tools/help/packhelp.py; do not edit." % source_name,
           "#pragma once", "", "#include <cstdint>", "", "namespace frame::helpdata {", ""]
    out.append("inline constexpr uint8_t kPackedText[%d] = {" % len(data))
    for i in range(0, len(data), 16):
        out.append("    " + " ".join("0x%02x," % b for b in data[i:i + 16]))
    out.append("};")
    out.append("")
    out.append("inline constexpr uint8_t kCodeTable[3][32] = {")
    for entries in ROWS:
        out.append("    {" + ", ".join(str(v) for v in entries) + "},")
    out.append("};")
    out.append("")
    out.append("// shift state, byte (from 1), bit (0 the most significant), one row per letter")
    out.append("inline constexpr uint16_t kTopicPositions[26][3] = {")
    for k, (row, byte, bit) in enumerate(topics):
        out.append("    {%d, %d, %d},  // %s" % (row, byte, bit, chr(ord("A") + k)))
    out.append("};")
    out.append("")
    out.append("}  // namespace frame::helpdata")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: packhelp.py SOURCE HEADER\n")
        return 2
    source_path, header_path = argv[1], argv[2]
    with open(source_path, encoding="ascii", errors="replace", newline="") as f:
        source = f.read()
    if "\r" in source:
        sys.stderr.write("%s: lines end with LF only\n" % source_path)
        return 1
    try:
        data, topics = pack(source)
    except PackError as error:
        sys.stderr.write("%s: %s\n" % (source_path, error))
        return 1
    name = source_path.replace("\\", "/").rsplit("/", 1)[-1]
    text = header_text(name, data, topics)
    try:
        with open(header_path, encoding="ascii") as f:
            if f.read() == text:
                return 0  # unchanged: nothing is compiled again for it
    except OSError:
        pass
    with open(header_path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
