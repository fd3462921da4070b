"""EGA map file layout: map image streams, bit planes and the descriptor record.

An EGA map file is four packed bit planes of a 640x350 sixteen-colour picture
followed by one 128-byte descriptor record.  Every stream starts with two
little-endian words (decoded size, stream length including these 4 bytes) and
is padded with zeros to whole 128-byte records.
"""

import struct

WIDTH = 640
HEIGHT = 350
ROW_BYTES = WIDTH // 8
PLANE_SIZE = HEIGHT * ROW_BYTES  # 28000
RECORD = 128
PACK_LIMIT = 43200  # the converter's output buffer; larger streams are refused


def pack(data):
    """Pack bytes into one map image stream (header included, no padding).

    0x00 and 0xFF are stored as runs (value, count 1..255); every other
    byte is stored as itself.
    """
    n = len(data)
    if n > 0xFFFF:
        raise ValueError("stream input longer than 65535 bytes")
    out = bytearray(4)
    run_value = None
    run_length = 0

    def flush():
        nonlocal run_length
        while run_length > 255:
            out.append(run_value)
            out.append(255)
            run_length -= 255
        if run_length:
            out.append(run_value)
            out.append(run_length)
        run_length = 0

    for b in data:
        if run_length and b != run_value:
            flush()
        if b == 0x00 or b == 0xFF:
            run_value = b
            run_length += 1
        else:
            out.append(b)
    flush()
    if len(out) > PACK_LIMIT:
        raise ValueError("picture packs to %d bytes, more than %d"
                         % (len(out), PACK_LIMIT))
    struct.pack_into("<HH", out, 0, n, len(out))
    return bytes(out)


def pad_records(stream):
    """Zero-pad a stream to a whole number of 128-byte records."""
    return stream + bytes(-len(stream) % RECORD)


def unpack(buf, offset=0):
    """Unpack the stream that starts at buf[offset].

    Returns (decoded bytes, offset of the next record after the stream).
    Raises ValueError for a malformed stream.
    """
    if offset + 4 > len(buf):
        raise ValueError("stream header beyond the end of the file")
    size, length = struct.unpack_from("<HH", buf, offset)
    if length < 4 or offset + length > len(buf):
        raise ValueError("stream length %d does not fit the file" % length)
    end = offset + length
    out = bytearray()
    i = offset + 4
    while len(out) < size:
        if i >= end:
            raise ValueError("stream ends before %d bytes are decoded" % size)
        b = buf[i]
        i += 1
        if b == 0x00 or b == 0xFF:
            if i >= end:
                raise ValueError("run without a count")
            count = buf[i]
            i += 1
            if count == 0:
                raise ValueError("run with count 0")
            out.extend(bytes([b]) * count)
        else:
            out.append(b)
    if len(out) != size:
        raise ValueError("a run reaches beyond the decoded size")
    if i != end:
        raise ValueError("%d packed bytes left after the decoded size"
                         % (end - i))
    records = (length + RECORD - 1) // RECORD
    return bytes(out), offset + records * RECORD


def colours_to_planes(pixels):
    """Split WIDTH*HEIGHT colour numbers (0..15) into four plane byte strings."""
    planes = [bytearray(PLANE_SIZE) for _ in range(4)]
    for y in range(HEIGHT):
        row = y * WIDTH
        for xb in range(ROW_BYTES):
            acc = [0, 0, 0, 0]
            base = row + xb * 8
            for bit in range(8):
                c = pixels[base + bit]
                mask = 0x80 >> bit
                for k in range(4):
                    if c >> k & 1:
                        acc[k] |= mask
            o = y * ROW_BYTES + xb
            for k in range(4):
                planes[k][o] = acc[k]
    return [bytes(p) for p in planes]


def planes_to_colours(planes):
    """Inverse of colours_to_planes."""
    pixels = bytearray(WIDTH * HEIGHT)
    for o in range(PLANE_SIZE):
        b0, b1, b2, b3 = (p[o] for p in planes)
        if not (b0 | b1 | b2 | b3):
            continue
        base = (o // ROW_BYTES) * WIDTH + (o % ROW_BYTES) * 8
        for bit in range(8):
            m = 0x80 >> bit
            pixels[base + bit] = ((1 if b0 & m else 0) | (2 if b1 & m else 0)
                                  | (4 if b2 & m else 0) | (8 if b3 & m else 0))
    return bytes(pixels)


def short_string(text):
    raw = text.encode("ascii")
    if len(raw) > 7:
        raise ValueError("descriptor field %r longer than 7 characters" % text)
    return bytes([len(raw)]) + raw + bytes(7 - len(raw))


def format_degrees(value):
    """Degrees as the shortest decimal text, e.g. -170, 72.5."""
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def make_descriptor(kind, north, south, west, east, title, video_class=""):
    """The 128-byte descriptor record; title split into three 7-char parts."""
    if len(title) > 21:
        raise ValueError("title longer than 21 characters: %r" % title)
    rec = bytearray(RECORD)
    fields = [(0, kind), (8, format_degrees(north)), (16, format_degrees(south)),
              (24, format_degrees(west)), (32, format_degrees(east)),
              (96, video_class)]
    for k in range(3):
        fields.append((104 + 8 * k, title[7 * k:7 * k + 7]))
    for offset, text in fields:
        rec[offset:offset + 8] = short_string(text)
    return bytes(rec)


def read_short_string(rec, offset):
    n = rec[offset]
    if n > 7:
        raise ValueError("short string at %d has length %d" % (offset, n))
    return rec[offset + 1:offset + 1 + n].decode("ascii")


def parse_descriptor(rec):
    """Return a dict with kind, north, south, west, east, video, title."""
    get = lambda off: read_short_string(rec, off)  # noqa: E731
    return {
        "kind": get(0),
        "north": float(get(8)), "south": float(get(16)),
        "west": float(get(24)), "east": float(get(32)),
        "video": get(96),
        "title": get(104) + get(112) + get(120),
    }


def build_file(pixels, descriptor):
    """Whole EGA map file from colour numbers and a descriptor record."""
    out = bytearray()
    for plane in colours_to_planes(pixels):
        out += pad_records(pack(plane))
    out += descriptor
    return bytes(out)


def read_file(data):
    """Split an EGA map file into (planes, stream lengths, descriptor).

    Checks the decoded sizes, the record layout and that nothing but the
    descriptor record follows the four streams.
    """
    planes, lengths = [], []
    offset = 0
    for k in range(4):
        size, length = struct.unpack_from("<HH", data, offset)
        if size != PLANE_SIZE:
            raise ValueError("plane %d decodes to %d bytes, not %d"
                             % (k, size, PLANE_SIZE))
        plane, offset = unpack(data, offset)
        planes.append(plane)
        lengths.append(length)
    if len(data) != offset + RECORD:
        raise ValueError("file has %d bytes after the planes, not one record"
                         % (len(data) - offset))
    return planes, lengths, data[offset:]


def default_rule_lit(colour):
    """The converter's default colour rule on one colour number.

    Lit when (p1 OR NOT p0) AND p2; plane 3 plays no part.
    """
    p0, p1, p2 = colour & 1, colour >> 1 & 1, colour >> 2 & 1
    return bool((p1 or not p0) and p2)


def scale_rows(rows, out_rows):
    """The converter's vertical scaling of 350 one-bit rows to out_rows rows.

    rows: list of 350 ints (bit masks, any width).  Every output row starts
    as a copy of one source row; further source rows falling into the same
    output row are merged by OR.
    """
    src = len(rows)
    acc = src - out_rows // 2
    out = []
    for r in rows:
        acc += out_rows
        if acc < src:
            out[-1] |= r
        while acc >= src:
            acc -= src
            out.append(r)
    return out
