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
for f in "$root"/data/*.EGA "$root"/data/*.dat; do
  [ -e "$f" ] && cp -f "$f" "$run"/
done
cd "$run"
if [ -x "$root/build/mapadapt" ] && [ ! -e HMCONFIG.DAT ]; then
  "$root/build/mapadapt" MCG
elif [ ! -e HMCONFIG.DAT ]; then
  # until the converter is built, write the MCGA configuration it would write
  printf 'MCG\r\n 639 479   2   5     38406\r\n   5   5   7   7\r\n 451 465\r\n' > HMCONFIG.DAT
fi
exec "$root/build/heliomap" "$@"
