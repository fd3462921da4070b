#!/usr/bin/env bash
# Builds HELIOMAP and MAPADAPT, prepares a run folder with the bundled maps and fonts, adapts it
# to the MCGA screen once, and starts HELIOMAP there. Arguments are passed on to heliomap as
# command words, e.g. scripts/run.sh REV LINE15
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DHELIOMAP_TESTS=OFF
run="${HELIOMAP_RUN_DIR:-$root/run}"
mkdir -p "$run"
cp -f "$root"/data/*.fon "$run"/
cp -f "$root"/data/*.EGA "$run"/
for f in "$root"/data/*.dat; do
  [ -e "$f" ] && cp -f "$f" "$run"/
done
cd "$run"
# adapt the folder to the MCGA screen once: configuration file and one-bit maps
[ -e HMCONFIG.DAT ] || "$root/build/mapadapt" MCG
exec "$root/build/heliomap" "$@"
