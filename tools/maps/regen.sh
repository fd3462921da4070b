#!/bin/bash
# Regenerate data/MAP*.EGA and data/previews/ from Natural Earth 1:110m
# countries, taken from Debian's python3-geopandas package.  The package is
# only downloaded and unpacked into a temporary folder, never installed.
# Run "apt-get update" once before (as root) so that apt knows the package.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
version=${GEOPANDAS_VERSION:-0.12.2-1}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && apt-get download "python3-geopandas=$version")
dpkg-deb -x "$tmp"/python3-geopandas_*.deb "$tmp/pkg"
src=$(dirname "$(find "$tmp/pkg" -name naturalearth_lowres.shp | head -n 1)")

python3 "$here/mapgen.py" --source "$src" --out "$root/data" \
    --previews "$root/data/previews"
python3 "$here/mapgen.py" --check --source "$src" --out "$root/data"
MAPGEN_SOURCE="$src" python3 -m unittest discover -s "$here"
