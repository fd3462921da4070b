#!/bin/bash
# Regenerate data/heliomap.dat and data/hmp<N>.dat for every data/MAP<N>.EGA.
# Sources: the tz database (Debian package tzdata: zone1970.tab and zdump),
# Natural Earth 1:110m populated places (Debian's python3-geopandas, only
# downloaded and unpacked here) and Natural Earth 1:10m populated places with
# populations and zones (the npm package city-timezones, only packed here).
# Run "apt-get update" once before (as root) so that apt knows the package.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
geopandas=${GEOPANDAS_VERSION:-0.12.2-1}
citytz=${CITY_TIMEZONES_VERSION:-1.3.4}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && apt-get download "python3-geopandas=$geopandas")
dpkg-deb -x "$tmp"/python3-geopandas_*.deb "$tmp/pkg"
ne=$(dirname "$(find "$tmp/pkg" -name naturalearth_cities.shp | head -n 1)")
(cd "$tmp" && npm pack --silent "city-timezones@$citytz" >/dev/null)
tar -xzf "$tmp"/city-timezones-*.tgz -C "$tmp"

python3 "$here/makeplaces.py" --ne-cities "$ne" --city-map "$tmp/package/data/cityMap.json" \
    --data "$root/data" "$@"
python3 -m unittest discover -s "$here"
