"""Projecting country polygons and drawing them into a 640x350 colour picture.

Pixel centres sit on integer coordinates, the same convention as the
program's transforms, which round the projected position to the nearest
pixel.  So a pixel is land when its centre lies inside a country outline.
"""

import math

from egamap import WIDTH, HEIGHT

SEA = -1
LAKE = -2
MIN_LAKE_PIXELS = 6      # smaller lakes would be a speck of shoreline: left as land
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

    def inverse(self, x, y):
        """Latitude and longitude of a screen position (pixel centres at integers)."""
        if self.polar:
            dx = (x - self.pole_x) / self.polar_x_per_degree
            dy = (y - self.pole_y) / self.polar_y_per_degree
            r = math.hypot(dx, dy)
            if self.north_centred:
                return self.north - r, math.degrees(math.atan2(dx, dy))
            return self.south + r, math.degrees(math.atan2(dx, -dy))
        return (self.north - y / self.y_per_degree,
                self.west + x / self.x_per_degree)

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
    """A ring with continuous longitudes, ready to be projected.

    Coordinates meant to be exactly on +-180 or +-90 are snapped.  A ring
    that steps across the 180th meridian (from 179.9 to -179.9) is made
    continuous (179.9 to 180.1), and a ring that goes once around a pole
    (Antarctica) is closed along the pole, so that the filling sees the
    area it encloses on the sphere.
    """
    out = []
    for lon, lat in ring:
        lon, lat = snap(lon, (-180.0, 180.0)), snap(lat, (-90.0, 90.0))
        if out:
            previous = out[-1][0]
            while lon - previous > 180.0:
                lon -= 360.0
            while lon - previous < -180.0:
                lon += 360.0
        out.append((lon, lat))
    if len(out) > 1 and abs(out[-1][0] - out[0][0]) > 180.0:
        pole = -90.0 if sum(p[1] for p in out) < 0 else 90.0
        out.extend([(out[-1][0], pole), (out[0][0], pole), out[0]])
    return out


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


def fill_labels(proj, countries, labels, first_label=0):
    """Draw each country's label into labels; tiny islands keep one pixel."""
    small = []
    for index, rings in enumerate(countries):
        label = first_label + index
        screen = project_rings(proj, rings)
        for j, a, b in scan_spans(screen):
            labels[j * WIDTH + a:j * WIDTH + b] = [label] * (b - a)
        for ring in screen:
            xs = [p[0] for p in ring]
            ys = [p[1] for p in ring]
            if min(max(xs) - min(xs), max(ys) - min(ys)) < 3:
                small.append((label, ring))
    # Islands that hold no pixel centre, because they are small or thin,
    # would vanish: keep each as one pixel.
    # Small islands also get the pixel of each of their points, so that they
    # keep about their true size and shape and the towns on them stay on land.
    for label, ring in small:
        pts = ring[:-1]
        cells = {(round_half_even(p[0]), round_half_even(p[1])) for p in pts}
        if not scan_spans([ring]):
            cells.add((round_half_even(sum(p[0] for p in pts) / len(pts)),
                       round_half_even(sum(p[1] for p in pts) / len(pts))))
        for x, y in sorted(cells):
            if 0 <= x < WIDTH and 0 <= y < HEIGHT and labels[y * WIDTH + x] == SEA:
                labels[y * WIDTH + x] = label


def components(mask):
    """Lists of pixel indices of the 4-connected components of a set of pixels."""
    seen = set()
    out = []
    for start in sorted(mask):
        if start in seen:
            continue
        seen.add(start)
        stack, part = [start], []
        while stack:
            i = stack.pop()
            part.append(i)
            x = i % WIDTH
            for n in (i - WIDTH, i + WIDTH, i - 1 if x > 0 else -1,
                      i + 1 if x < WIDTH - 1 else -1):
                if n in mask and n not in seen:
                    seen.add(n)
                    stack.append(n)
        out.append(part)
    return out


def add_lakes(proj, labels, lakes):
    """Turn land pixels whose centre lies in a lake into LAKE pixels."""
    water = set()
    for i, c in enumerate(labels):
        if c >= 0:
            lat, lon = proj.inverse(i % WIDTH, i // WIDTH)
            if -90.0 <= lat <= 90.0 and lakes.is_lake(lat, lon):
                water.add(i)
    for part in components(water):
        if len(part) >= MIN_LAKE_PIXELS:
            for i in part:
                labels[i] = LAKE


def subdivide(proj, labels, country, parts, first_label):
    """Split one country's pixels among its parts (states, provinces).

    The parts come from another source whose coast differs a little: a pixel
    of the country keeps the outline of the country source and takes the
    label of the part that covers it, or else that of the nearest part.
    """
    own = [SEA] * (WIDTH * HEIGHT)
    fill_labels(proj, parts, own, first_label)
    open_pixels = []
    for i, c in enumerate(labels):
        if c == country:
            if own[i] != SEA:
                labels[i] = own[i]
            else:
                open_pixels.append(i)
    while open_pixels:
        left = []
        grow = []
        for i in open_pixels:
            x = i % WIDTH
            near = [labels[n] for n in (i - 1 if x > 0 else -1,
                                        i + 1 if x < WIDTH - 1 else -1,
                                        i - WIDTH, i + WIDTH)
                    if 0 <= n < WIDTH * HEIGHT and labels[n] >= first_label]
            if near:
                grow.append((i, min(near)))
            else:
                left.append(i)
        if not grow:
            break
        for i, label in grow:
            labels[i] = label
        open_pixels = left


def add_islands(proj, labels, islands):
    """Draw (label, ring) islands of a finer source that lie wholly in the sea."""
    for label, ring in islands:
        screen = project_rings(proj, [ring])
        pixels = [(j, a, b) for j, a, b in scan_spans(screen)]
        if not pixels or any(c != SEA for j, a, b in pixels
                             for c in labels[j * WIDTH + a:j * WIDTH + b]):
            continue
        for j, a, b in pixels:
            labels[j * WIDTH + a:j * WIDTH + b] = [label] * (b - a)


def label_raster(proj, countries, lakes=None, subdivisions=(), islands=()):
    """Label per pixel: country index, SEA, or LAKE (inland water).

    subdivisions: (country index, list of part rings, first label) to split
    a country into parts with borders of their own.  islands: (country
    index, ring) from a finer source, drawn where they are wholly at sea.
    """
    labels = [SEA] * (WIDTH * HEIGHT)
    fill_labels(proj, countries, labels)
    add_islands(proj, labels, islands)
    for country, parts, first_label in subdivisions:
        subdivide(proj, labels, country, parts, first_label)
    if lakes is not None:
        add_lakes(proj, labels, lakes)
    return labels


LAND, COAST, BORDER, LAKE_WATER, FRAME = 1, 2, 3, 4, 5


def classify(labels):
    """Per pixel: 0 sea, LAND, COAST (land next to sea or lake), BORDER
    (next to another country or part), LAKE_WATER."""
    kinds = bytearray(WIDTH * HEIGHT)
    for y in range(HEIGHT):
        row = y * WIDTH
        for x in range(WIDTH):
            i = row + x
            c = labels[i]
            if c == SEA:
                continue
            if c == LAKE:
                kinds[i] = LAKE_WATER
                continue
            left = labels[i - 1] if x > 0 else c
            right = labels[i + 1] if x < WIDTH - 1 else c
            up = labels[i - WIDTH] if y > 0 else c
            down = labels[i + WIDTH] if y < HEIGHT - 1 else c
            if min(left, right, up, down) < 0:
                kinds[i] = COAST
            elif right != c or down != c:
                kinds[i] = BORDER
            else:
                kinds[i] = LAND
    return kinds


def colour_picture(kinds, palette):
    """Colour numbers from pixel kinds; palette maps sea/land/coast/border/lake."""
    table = bytes([palette["sea"], palette["land"], palette["coast"],
                   palette["border"], palette.get("lake", palette["sea"]),
                   palette.get("frame", palette["border"])])
    return bytes(table[k] for k in kinds)
