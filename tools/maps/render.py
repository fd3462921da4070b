"""Projecting country polygons and drawing them into a 640x350 colour picture.

Pixel centres sit on integer coordinates, the same convention as the
program's transforms, which round the projected position to the nearest
pixel.  So a pixel is land when its centre lies inside a country outline.
"""

import math

from egamap import WIDTH, HEIGHT

SEA = -1
DENSIFY_DEGREES = 0.25   # longest polygon edge on a polar map before projection
POLAR_MARGIN = 40.0      # degrees beyond the rim still drawn (to the screen corners)


def round_half_even(v):
    return int(round(v))


class Projection:
    """Forward transforms of one map, from its descriptor values."""

    def __init__(self, kind, north, south, west, east):
        self.polar = kind == "POLAR"
        self.north, self.south, self.west, self.east = north, south, west, east
        self.x_per_degree = WIDTH / (east - west)
        self.y_per_degree = HEIGHT / (north - south)
        if east > 180:
            self.window = (west, west + 360.0)
        else:
            self.window = (-180.0, 180.0)
        self.pole_x, self.pole_y = WIDTH // 2, HEIGHT // 2
        span = north - south
        self.polar_x_per_degree = self.pole_x / span
        self.polar_y_per_degree = self.pole_y / span / 0.75
        self.north_centred = north > 85

    def forward(self, lat, lon):
        """Continuous screen position (pixel centres at integers)."""
        if self.polar:
            a = math.radians(lon)
            if self.north_centred:
                r = self.north - lat
                return (math.sin(a) * (r * self.polar_x_per_degree) + self.pole_x,
                        math.cos(a) * (r * self.polar_y_per_degree) + self.pole_y)
            r = lat - self.south
            return (math.sin(a) * (r * self.polar_x_per_degree) + self.pole_x,
                    self.pole_y - math.cos(a) * (r * self.polar_y_per_degree))
        return ((lon - self.west) * self.x_per_degree,
                (self.north - lat) * self.y_per_degree)

    def pixel(self, lat, lon):
        """The pixel the program puts a latitude/longitude on."""
        if self.polar:
            a = math.radians(lon)
            if self.north_centred:
                r = self.north - lat
                return (round_half_even(math.sin(a) * (r * self.polar_x_per_degree))
                        + self.pole_x,
                        round_half_even(math.cos(a) * (r * self.polar_y_per_degree))
                        + self.pole_y)
            r = lat - self.south
            return (round_half_even(math.sin(a) * (r * self.polar_x_per_degree))
                    + self.pole_x,
                    self.pole_y
                    - round_half_even(math.cos(a) * (r * self.polar_y_per_degree)))
        low, high = self.window
        while lon > high:
            lon -= 360.0
        while lon < low:
            lon += 360.0
        return (round_half_even((lon - self.west) * self.x_per_degree),
                round_half_even((self.north - lat) * self.y_per_degree))


def snap(v, targets, eps=1e-9):
    for t in targets:
        if abs(v - t) < eps:
            return t
    return v


def clean_ring(ring):
    """Snap coordinates that are meant to be exactly on +-180 or +-90."""
    return [(snap(lon, (-180.0, 180.0)), snap(lat, (-90.0, 90.0)))
            for lon, lat in ring]


def clip_latitude(ring, limit, keep_north):
    """Clip a closed lon/lat ring to lat >= limit (or <= limit)."""
    inside = (lambda p: p[1] >= limit) if keep_north else (lambda p: p[1] <= limit)
    pts = ring[:-1] if ring and ring[0] == ring[-1] else ring
    out = []
    for i, cur in enumerate(pts):
        prev = pts[i - 1]
        if inside(cur):
            if not inside(prev):
                out.append(_cross(prev, cur, limit))
            out.append(cur)
        elif inside(prev):
            out.append(_cross(prev, cur, limit))
    if out:
        out.append(out[0])
    return out


def _cross(p, q, limit):
    t = (limit - p[1]) / (q[1] - p[1])
    return (p[0] + t * (q[0] - p[0]), limit)


def densify(ring, step):
    out = [ring[0]]
    for (x0, y0), (x1, y1) in zip(ring, ring[1:]):
        n = max(1, int(math.ceil(max(abs(x1 - x0), abs(y1 - y0)) / step)))
        for k in range(1, n + 1):
            t = k / n
            out.append((x0 + t * (x1 - x0), y0 + t * (y1 - y0)))
    return out


def project_rings(proj, rings):
    """Screen-space rings of one country (copies across the date line as needed)."""
    out = []
    for ring in rings:
        ring = clean_ring(ring)
        if proj.polar:
            if proj.north_centred:
                ring = clip_latitude(ring, proj.south - POLAR_MARGIN, True)
            else:
                ring = clip_latitude(ring, proj.north + POLAR_MARGIN, False)
            if len(ring) < 4:
                continue
            ring = densify(ring, DENSIFY_DEGREES)
            out.append([proj.forward(lat, lon) for lon, lat in ring])
            continue
        lats = [p[1] for p in ring]
        if max(lats) < proj.south or min(lats) > proj.north:
            continue
        lons = [p[0] for p in ring]
        for shift in (-360.0, 0.0, 360.0):
            if (max(lons) + shift < proj.west
                    or min(lons) + shift > proj.east):
                continue
            out.append([proj.forward(lat, lon + shift) for lon, lat in ring])
    return out


def scan_spans(rings, width=WIDTH, height=HEIGHT):
    """Pixel spans (row, x_start, x_end_exclusive) inside rings, nonzero rule.

    A pixel is inside when its centre (x, y) is: crossings are taken on the
    row's centre line, with each edge counting on rows y0 <= y < y1.
    """
    rows = {}
    for ring in rings:
        for (x0, y0), (x1, y1) in zip(ring, ring[1:]):
            if y0 == y1:
                continue
            direction = 1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
                direction = -1
            j0 = max(int(math.ceil(y0)), 0)
            j1 = min(int(math.ceil(y1)) - 1, height - 1)
            slope = (x1 - x0) / (y1 - y0)
            for j in range(j0, j1 + 1):
                rows.setdefault(j, []).append((x0 + (j - y0) * slope, direction))
    spans = []
    for j in sorted(rows):
        crossings = sorted(rows[j])
        winding = 0
        start = 0.0
        for x, d in crossings:
            before = winding
            winding += d
            if before == 0 and winding != 0:
                start = x
            elif before != 0 and winding == 0:
                a = max(int(math.ceil(start)), 0)
                b = min(int(math.ceil(x)), width)
                if a < b:
                    spans.append((j, a, b))
    return spans


def label_raster(proj, countries):
    """Country index per pixel (SEA where no country covers the pixel centre)."""
    labels = [SEA] * (WIDTH * HEIGHT)
    small = []
    for index, rings in enumerate(countries):
        screen = project_rings(proj, rings)
        for j, a, b in scan_spans(screen):
            labels[j * WIDTH + a:j * WIDTH + b] = [index] * (b - a)
        for ring in screen:
            xs = [p[0] for p in ring]
            ys = [p[1] for p in ring]
            if max(xs) - min(xs) < 3 and max(ys) - min(ys) < 3:
                small.append((index, ring))
    # Islands smaller than a pixel would vanish: keep each as one pixel.
    for index, ring in small:
        if scan_spans([ring]):
            continue
        pts = ring[:-1]
        x = round_half_even(sum(p[0] for p in pts) / len(pts))
        y = round_half_even(sum(p[1] for p in pts) / len(pts))
        if 0 <= x < WIDTH and 0 <= y < HEIGHT and labels[y * WIDTH + x] == SEA:
            labels[y * WIDTH + x] = index
    return labels


LAND, COAST, BORDER = 1, 2, 3


def classify(labels):
    """Per pixel: 0 sea, LAND, COAST (land next to sea), BORDER (next to another country)."""
    kinds = bytearray(WIDTH * HEIGHT)
    for y in range(HEIGHT):
        row = y * WIDTH
        for x in range(WIDTH):
            i = row + x
            c = labels[i]
            if c == SEA:
                continue
            left = labels[i - 1] if x > 0 else c
            right = labels[i + 1] if x < WIDTH - 1 else c
            up = labels[i - WIDTH] if y > 0 else c
            down = labels[i + WIDTH] if y < HEIGHT - 1 else c
            if SEA in (left, right, up, down):
                kinds[i] = COAST
            elif right != c or down != c:
                kinds[i] = BORDER
            else:
                kinds[i] = LAND
    return kinds


def colour_picture(kinds, palette):
    """Colour numbers from pixel kinds; palette maps sea/land/coast/border."""
    table = bytes([palette["sea"], palette["land"], palette["coast"],
                   palette["border"]])
    return bytes(table[k] for k in kinds)
