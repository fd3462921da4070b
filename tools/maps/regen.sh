#!/bin/bash
# Regenerate data/MAP*.EGA, data/previews/ and the figures of data/README.md.
#
# Sources, each pinned to one version (a version that can no longer be had
# stops the run with the package tool's message):
#   npm world-atlas 2.0.2   Natural Earth countries 1:110m, 1:50m, 1:10m
#   npm us-atlas 3.0.1      US Census states
#   Debian gmt-gshhg-low 2.3.7-6     GSHHG lakes (binned_GSHHS_i.nc)
#   Debian r-cran-rnaturalearthdata 0.1.0-2  Natural Earth 1:50m provinces
#   Debian python3-geopandas 0.12.2-1  Natural Earth populated places
# The packages are only downloaded and unpacked into a temporary folder.
# Needs Debian's python3 with python3-h5py (numpy comes with it), Rscript
# with r-cran-sp (apt-get install r-base-core r-cran-sp), npm, and
# "apt-get update" run once before (as root).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
python=${MAPGEN_PYTHON:-/usr/bin/python3}
world_atlas=world-atlas@2.0.2
us_atlas=us-atlas@3.0.1
gshhg=gmt-gshhg-low=2.3.7-6
geopandas=python3-geopandas=0.12.2-1
rnaturalearthdata=r-cran-rnaturalearthdata=0.1.0-2

if ! "$python" -c "import h5py, numpy" 2>/dev/null; then
  echo "regen.sh: $python cannot import h5py and numpy (apt-get install python3-h5py)" >&2
  exit 1
fi
if ! Rscript -e 'suppressPackageStartupMessages(library(sp))' 2>/dev/null; then
  echo "regen.sh: Rscript with the sp package is missing (apt-get install r-base-core r-cran-sp)" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fetch_npm() {
  (cd "$tmp" && npm pack --silent "$1" >/dev/null) ||
    { echo "regen.sh: npm package $1 is not available" >&2; exit 1; }
}
fetch_deb() {
  (cd "$tmp" && apt-get download -q "$1" >/dev/null) ||
    { echo "regen.sh: Debian package $1 is not available" >&2; exit 1; }
}
fetch_npm "$world_atlas"
fetch_npm "$us_atlas"
fetch_deb "$gshhg"
fetch_deb "$geopandas"
fetch_deb "$rnaturalearthdata"
for t in "$tmp"/*.tgz; do
  d="$tmp/$(basename "$t" .tgz)"
  mkdir -p "$d" && tar xzf "$t" -C "$d"
done
for deb in "$tmp"/*.deb; do dpkg-deb -x "$deb" "$tmp/pkg"; done

wa="$tmp/world-atlas-2.0.2/package"
ua="$tmp/us-atlas-3.0.1/package"
gs="$tmp/pkg/usr/share/gmt-gshhg"
cities=$(dirname "$(find "$tmp/pkg" -name naturalearth_cities.shp | head -n 1)")
Rscript "$here/states50.R" \
    "$tmp/pkg/usr/lib/R/site-library/rnaturalearthdata/data" "$tmp/states50.json"
sources=(--world-atlas "$wa" --us-atlas "$ua" --gshhg "$gs" --states50 "$tmp/states50.json")

"$python" "$here/mapgen.py" "${sources[@]}" --out "$root/data" \
    --previews "$root/data/previews"
"$python" "$here/mapgen.py" --check "${sources[@]}" --out "$root/data"
"$python" "$here/measure.py" --data "$root/data" --world-atlas "$wa" \
    --cities "$cities" --previews "$root/data/previews" | tee "$tmp/figures.md"
MAPGEN_WORLD_ATLAS="$wa" MAPGEN_US_ATLAS="$ua" MAPGEN_GSHHG="$gs" \
    MAPGEN_STATES50="$tmp/states50.json" \
    "$python" -m unittest discover -s "$here"
echo "The table above belongs in data/README.md (section Figures)."
