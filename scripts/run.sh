#!/usr/bin/env bash
# Builds HELIOMAP and MAPADAPT, prepares a run folder with the bundled maps and fonts, adapts it
# to the MCGA screen (again whenever data/ changed), and starts HELIOMAP there. Arguments are
# passed on to heliomap as command words, e.g. scripts/run.sh REV LINE15
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" run

# The build as one line of progress; the whole log only when it fails.
build="$root/build"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake -S "$root" -B "$build" -DHELIOMAP_TESTS=OFF >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
set +e
cmake --build "$build" -j "$(nproc)" 2>&1 | tee "$log" | while IFS= read -r line; do
  if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
    printf '\rBuilding HELIOMAP and MAPADAPT: %3d%%' "${BASH_REMATCH[1]}"
  fi
done
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  printf '\n'
  cat "$log"
  exit 1
fi
printf '\rBuilding HELIOMAP and MAPADAPT: done\n'

# The run folder: the maps and fonts of data/, adapted to the MCGA screen. A change in data/
# (a new map, a new font) brings the files over and converts the maps again.
run="${HELIOMAP_RUN_DIR:-$root/run}"
mkdir -p "$run"
stamp="$(cd "$root/data" && find . -maxdepth 1 -type f \( -name '*.fon' -o -name '*.EGA' -o -name '*.dat' \) \
  -exec cksum {} + | sort | cksum)"
if [ ! -e "$run/HMCONFIG.DAT" ] || [ "$(cat "$run/.data-stamp" 2>/dev/null)" != "$stamp" ]; then
  cp -f "$root"/data/*.fon "$root"/data/*.EGA "$run"/
  for f in "$root"/data/*.dat; do
    [ -e "$f" ] && cp -f "$f" "$run"/
  done
  (cd "$run" && "$build/mapadapt" MCG)
  echo "$stamp" >"$run/.data-stamp"
fi

cd "$run"
if [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${DISPLAY:-}" ]; then
  echo "HELIOMAP opens in a window on display ${WAYLAND_DISPLAY:-$DISPLAY} (folder $run). Try F1 for help, F11 or Alt+Enter for full screen; Esc or X quits."
else
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): HELIOMAP will say so. For a picture without a window see README.md, \"A picture without a window\"."
fi
rm -f "$log"
exec "$build/heliomap" "$@"
