"""Minimal TopoJSON reader: polygons of one object as lon/lat rings.

Reads the quantized, delta-encoded arcs of a topology and assembles the
rings of each Polygon or MultiPolygon geometry of the named object.
"""

import json


def decode_arcs(topology):
    """Absolute lon/lat coordinates of every arc."""
    transform = topology.get("transform")
    arcs = []
    for arc in topology["arcs"]:
        if transform:
            (sx, sy), (tx, ty) = transform["scale"], transform["translate"]
            x = y = 0
            points = []
            for dx, dy in arc:
                x += dx
                y += dy
                points.append((x * sx + tx, y * sy + ty))
        else:
            points = [(p[0], p[1]) for p in arc]
        arcs.append(points)
    return arcs


def ring_from(arcs, indices):
    ring = []
    for i in indices:
        points = arcs[i] if i >= 0 else arcs[~i][::-1]
        # Consecutive arcs share their end point: keep it once.
        ring.extend(points[1:] if ring else points)
    if ring and ring[0] != ring[-1]:
        ring.append(ring[0])
    return ring


def read_polygons(path, object_name):
    """List of (properties with "id", [ring, ...]) for the object's geometries."""
    with open(path, "rb") as f:
        topology = json.loads(f.read().decode("utf-8"))
    arcs = decode_arcs(topology)
    out = []
    for geometry in topology["objects"][object_name]["geometries"]:
        kind = geometry.get("type")
        if kind == "Polygon":
            polygons = [geometry["arcs"]]
        elif kind == "MultiPolygon":
            polygons = geometry["arcs"]
        else:
            continue
        rings = [ring_from(arcs, r) for polygon in polygons for r in polygon]
        properties = dict(geometry.get("properties") or {})
        properties["id"] = geometry.get("id")
        out.append((properties, [r for r in rings if len(r) >= 4]))
    return out
