"""Minimal reader for polygon shapefiles (.shp with its .dbf).

Reads only what the map generator needs: for each record its rings as lists
of (longitude, latitude) and a few text attributes from the .dbf table.
"""

import struct

POLYGON = 5


def read_polygons(shp_path):
    """Return a list of records, each a list of closed rings [(lon, lat), ...]."""
    with open(shp_path, "rb") as f:
        data = f.read()
    code, = struct.unpack_from(">i", data, 0)
    if code != 9994:
        raise ValueError("%s is not a shapefile" % shp_path)
    records = []
    offset = 100
    while offset < len(data):
        _, words = struct.unpack_from(">ii", data, offset)
        offset += 8
        content = data[offset:offset + 2 * words]
        offset += 2 * words
        kind, = struct.unpack_from("<i", content, 0)
        if kind == 0:
            records.append([])
            continue
        if kind != POLYGON:
            raise ValueError("shape type %d is not a polygon" % kind)
        nparts, npoints = struct.unpack_from("<ii", content, 36)
        starts = list(struct.unpack_from("<%di" % nparts, content, 44))
        coords = struct.unpack_from("<%dd" % (2 * npoints), content,
                                    44 + 4 * nparts)
        starts.append(npoints)
        rings = []
        for a, b in zip(starts, starts[1:]):
            rings.append([(coords[2 * k], coords[2 * k + 1])
                          for k in range(a, b)])
        records.append(rings)
    return records


def read_attributes(dbf_path, names):
    """Return, per record, a dict of the named character fields."""
    with open(dbf_path, "rb") as f:
        data = f.read()
    count, header_len, record_len = struct.unpack_from("<IHH", data, 4)
    fields = []
    offset = 32
    pos = 1  # byte 0 of each record is the deletion flag
    while data[offset] != 0x0D:
        name = data[offset:offset + 11].split(b"\0")[0].decode("ascii")
        length = data[offset + 16]
        fields.append((name, pos, length))
        pos += length
        offset += 32
    rows = []
    for i in range(count):
        rec = data[header_len + i * record_len:header_len + (i + 1) * record_len]
        rows.append({name: rec[p:p + n].decode("utf-8", "replace").strip()
                     for name, p, n in fields if name in names})
    return rows
