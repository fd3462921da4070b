"""Inland water from the binned GSHHG shorelines that GMT reads.

The binned files (binned_GSHHS_<r>.nc, HDF5 underneath) cut every shoreline
polygon into pieces per bin of the lon/lat grid.  Each piece has a level: 1
sea/land, 2 land/lake, 3 lake/island, 4 island/pond; crossing a level-k
piece goes from level k-1 to k or back.  Each bin also knows the level at
its four corners (south-west, south-east, north-east, north-west).

The level of any point of a bin follows from a walk from the south-west
corner: up the west edge (crossing the pieces that end there) and then
east along the point's latitude (crossing the pieces that cut it).  That is
done here for whole rows of a fine grid at once, so no polygon has to be
reassembled across bins.  Needs numpy and h5py (Debian: python3-h5py).
"""

import math

LAKE_LEVELS = (2, 4)   # water inside land: lakes, and ponds on islands in lakes
UNIT = 65535.0


def _next_level(current, level):
    return level - 1 if current == level else level


class LakeMask:
    """Lake grid of the whole world, `cells` cells per degree."""

    def __init__(self, path, cells):
        import h5py
        import numpy as np

        self.np = np
        self.cells = cells
        with h5py.File(path, "r") as f:
            get = lambda name: f[name][:]  # noqa: E731
            self.bin_minutes = int(get("Bin_size_in_minutes")[0])
            self.nx = int(get("N_bins_in_360_longitude_range")[0])
            seg_info = get("Embedded_npts_levels_exit_entry_for_a_segment").astype(np.int64)
            seg_ant = get("Embedded_ANT_flag")
            first_point = get("Id_of_first_point_in_a_segment").astype(np.int64)
            bin_first = get("Id_of_first_segment_in_a_bin").astype(np.int64)
            bin_count = get("N_segments_in_a_bin").astype(np.int64)
            node_info = get("Embedded_node_levels_in_a_bin").astype(np.int64)
            rel_x = get("Relative_longitude_from_SW_corner_of_bin").astype(np.int64) & 0xFFFF
            rel_y = get("Relative_latitude_from_SW_corner_of_bin").astype(np.int64) & 0xFFFF
        self.bin_degrees = self.bin_minutes / 60.0
        self.side = int(round(self.bin_degrees * cells))
        self.bins = {}
        for b in range(len(bin_first)):
            segments = []
            for s in range(bin_first[b], bin_first[b] + bin_count[b]):
                info = int(seg_info[s])
                level = (info >> 6) & 7
                if level > 4 or seg_ant[s]:
                    segments = None   # Antarctic ice: no lakes drawn there
                    break
                n = info >> 9
                p = first_point[s]
                xs = rel_x[p:p + n] / UNIT
                ys = rel_y[p:p + n] / UNIT
                segments.append((level, (info >> 3) & 7, info & 7, xs, ys))
            if not segments or not any(seg[0] >= 2 for seg in segments):
                continue
            sw_level = (int(node_info[b]) >> 9) & 7
            self.bins[b] = self._raster(segments, sw_level)

    def _raster(self, segments, sw_level):
        """Boolean lake grid of one bin, rows from south to north."""
        np = self.np
        n = self.side
        centres = (np.arange(n) + 0.5) / n
        # Pieces ending on the west edge (side 3), by latitude.
        west = []
        for level, entry, exit_, xs, ys in segments:
            if entry == 3:
                west.append((float(ys[0]), level))
            if exit_ == 3:
                west.append((float(ys[-1]), level))
        west.sort()
        crossings = [[] for _ in range(n)]
        for level, _, _, xs, ys in segments:
            x0, y0, x1, y1 = xs[:-1], ys[:-1], xs[1:], ys[1:]
            low = np.minimum(y0, y1) * n - 0.5
            high = np.maximum(y0, y1) * n - 0.5
            for k in np.nonzero(y0 != y1)[0]:
                j0 = max(int(math.ceil(low[k])), 0)
                j1 = min(int(math.ceil(high[k])) - 1, n - 1)
                for j in range(j0, j1 + 1):
                    t = (centres[j] - y0[k]) / (y1[k] - y0[k])
                    crossings[j].append((float(x0[k] + t * (x1[k] - x0[k])), level))
        grid = np.zeros((n, n), dtype=bool)
        w = 0
        edge_level = sw_level
        for j in range(n):
            while w < len(west) and west[w][0] < centres[j]:
                edge_level = _next_level(edge_level, west[w][1])
                w += 1
            current = edge_level
            start = 0
            for x, level in sorted(crossings[j]):
                stop = min(max(int(math.ceil(x * n - 0.5)), 0), n)
                if current in LAKE_LEVELS and stop > start:
                    grid[j, start:stop] = True
                start = max(start, stop)
                current = _next_level(current, level)
            if current in LAKE_LEVELS and start < n:
                grid[j, start:] = True
        return grid

    def is_lake(self, lat, lon):
        lon = lon % 360.0
        col = int(lon // self.bin_degrees)
        row_from_north = int((90.0 - lat) // self.bin_degrees)
        if not (0 <= row_from_north < 180.0 / self.bin_degrees):
            return False
        grid = self.bins.get(row_from_north * self.nx + min(col, self.nx - 1))
        if grid is None:
            return False
        south = 90.0 - (row_from_north + 1) * self.bin_degrees
        west = col * self.bin_degrees
        i = min(int((lon - west) * self.cells), self.side - 1)
        j = min(int((lat - south) * self.cells), self.side - 1)
        return bool(grid[j, i])
