#!/usr/bin/env python3
"""Label readability on the shipped maps.

Usage: label_readability.py HELIOMAP FOLDER
FOLDER holds the adapted maps (run `mapadapt MCG` there), the fonts and the overlay files.
Runs HELIOMAP headless on each map (SHOWMN and the map's place file), then counts, for every label drawn with a transparent background (place
names and the map label), how many of its glyph pixels fall on map pixels that are unlit.
Only those pixels show: a lit glyph pixel on lit ground changes nothing, in the night half
and, inverted with its ground, in the daylight half alike."""
import os, re, subprocess, sys
HELIOMAP, FOLDER = sys.argv[1], sys.argv[2]
font = open(os.path.join(FOLDER, "8x8.fon"), "rb").read()
font0 = open(os.path.join(FOLDER, "14x9.fon"), "rb").read()

def pbm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 2)
    w, h = map(int, parts[1].split())
    rows = parts[2]
    rb = (w + 7) // 8
    return w, h, lambda x, y: (rows[y * rb + x // 8] >> (7 - x % 8)) & 1

def run(n, words):
    out = os.path.join(FOLDER, "out")
    subprocess.run(["rm", "-rf", out]); os.makedirs(out)
    open(os.path.join(FOLDER, ".script"), "w").write("frame 3\nkey Esc\n")
    env = dict(os.environ, HELIOMAP_VIDEO="headless", HELIOMAP_OUT="out", HELIOMAP_SCRIPT=".script",
               HELIOMAP_CLOCK="2026-06-21 12:00:00")
    subprocess.run([HELIOMAP, "MAP%d" % n] + words, cwd=FOLDER, env=env, capture_output=True)
    return out

def texts(path):
    result = []
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\n")
        x, y, f, text = line.split(" ", 3)
        result.append((int(x), int(y), int(f), text))
    return result

def visible(get, w, h, x, y, f, text):
    glyphs = font0 if f == 0 else font
    rows = 14 if f == 0 else 8
    shown = total = 0
    for i, ch in enumerate(text.encode("latin-1")):
        for r in range(rows):
            bits = glyphs[ch * rows + r]
            for b in range(8):
                if bits >> (7 - b) & 1:
                    px, py = x + 8 * i + b, y + r
                    if 0 <= px < w and 0 <= py < h:
                        total += 1
                        shown += 1 - get(px, py)
    return shown, total

print("map  lit%   labels  unreadable(<50%)  glyph px shown  map label shown")
import glob
maps = sorted(int(re.search(r'MAP(\d+)\.MCG', f, re.I).group(1)) for f in glob.glob(os.path.join(FOLDER, '*.MCG')))
for n in maps:
    out = run(n, ["HIDEMN", "NOCITY", "NOMARK"])
    w, h, bare = pbm(os.path.join(out, "frame-0002.pbm"))
    lit = sum(bare(x, y) for y in range(1, h - 1) for x in range(1, w - 1)) / ((w - 2) * (h - 2))
    out = run(n, ["SHOWMN"])
    maplabel = [t for t in texts(os.path.join(out, "frame-0002.txt"))]
    labels = [t for t in texts(os.path.join(out, "frame-0003.txt"))] if os.path.exists(os.path.join(out, "frame-0003.txt")) else []
    shown = total = bad = 0
    for (x, y, f, text) in labels:
        s, t = visible(bare, w, h, x, y, f, text.rstrip())
        shown += s; total += t
        if t and s / t < 0.5: bad += 1
    ms = mt = 0
    for (x, y, f, text) in maplabel:
        s, t = visible(bare, w, h, x, y, f, text)
        ms += s; mt += t
    print("%3d  %4.1f  %6d  %6d  %15.1f%%  %13.1f%%  %s" % (n, 100 * lit, len(labels), bad,
          100 * shown / total if total else 0, 100 * ms / mt if mt else 0,
          maplabel[0][3] if maplabel else ""))
