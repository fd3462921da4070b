#!/usr/bin/env bash
# HELIOMAP side by side with two peer programs on this machine:
#   - a snapshot run (headless, one PNG of the map with the sun's shading) against xplanet
#     making a 640x480 rectangular day/night picture of the earth;
#   - idle CPU of the window under a virtual X server (utime+stime of /proc/PID/stat over
#     PEERS_SECONDS, default 60) at the window's default size and at 1280x960, against
#     sunclock at the same sizes;
#   - the time from start to the first complete picture in the window (the run ends after
#     its third frame, the first with the sun and the status lines).
# A peer that is not installed is left out with a hint (apt-get install sunclock xplanet).
# It measures and prints; it never fails a build or a test.
#   bash bench/peers.sh [build folder]      PEERS_SECONDS=10 for a quick look
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${PEERS_SECONDS:-60}"
runs="${PEERS_RUNS:-20}"
heliomap="$build/heliomap"
mapadapt="$build/mapadapt"
if [ ! -x "$heliomap" ] || [ ! -x "$mapadapt" ]; then
  echo "peers: build HELIOMAP first (bash scripts/build.sh), then bash bench/peers.sh [build folder]"
  exit 0
fi
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# --- a prepared run folder, as scripts/run.sh makes one
folder="$work/run"
mkdir -p "$folder"
cp "$root"/data/*.fon "$root"/data/*.EGA "$folder"/
(cd "$folder" && "$mapadapt" MCG >/dev/null)

# --- snapshot run against xplanet: wall time, and with perf the CPU time (a loaded machine
# stretches the first, hardly the second)
snapshot_ms() {  # "wall ms [cpu ms]": means of $runs runs of the command
  local start end i cpu=""
  start=$(now_ms)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
  end=$(now_ms)
  if command -v perf >/dev/null && perf stat -x, -e task-clock true >/dev/null 2>&1; then
    cpu=$(perf stat -x, -e task-clock -r "$runs" "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { printf "%.2f", $1 }')
  fi
  awk -v t=$((end - start)) -v n="$runs" -v c="$cpu" 'BEGIN { printf "%.1f %s", t / n, c }'
}
read -r helio_wall helio_cpu < <(cd "$folder" && HELIOMAP_VIDEO=headless HELIOMAP_MAX_FRAMES=3 \
  HELIOMAP_CLOCK="2026-06-21 12:00:00" HELIOMAP_SNAPSHOT="$work/helio.png" snapshot_ms "$heliomap")
echo "snapshot run, heliomap 640x480 PNG:  ${helio_wall} ms wall, ${helio_cpu:-?} ms CPU (mean of $runs)"
if command -v xplanet >/dev/null; then
  read -r xplanet_wall xplanet_cpu < <(snapshot_ms xplanet -num_times 1 -projection rectangular \
    -geometry 640x480 -date 20260621.120000 -output "$work/xplanet.png")
  echo "snapshot run, xplanet 640x480 PNG:   ${xplanet_wall} ms wall, ${xplanet_cpu:-?} ms CPU (mean of $runs)"
  echo "  heliomap / xplanet: $(ratio "$helio_wall" "$xplanet_wall") wall, $(ratio "${helio_cpu:-0}" "${xplanet_cpu:-0}") CPU"
else
  echo "snapshot run, xplanet: not installed (sudo apt-get install xplanet)"
fi

# --- a virtual 1080p desktop
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "window figures: need Xvfb and xdotool (sudo apt-get install xvfb xdotool)"
  exit 0
fi
exec 9<> <(:)
Xvfb -displayfd 9 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&9 || { echo "window figures: Xvfb did not start"; exit 0; }
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Idle CPU of the program with the given pid over $seconds, in per cent of a core.
idle_cpu() {
  local pid=$1 before after hz
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * d / hz / s }'
}

# Starts a program in the background, waits for its window; resizes it when a size is given.
# Prints "pid window".
start_windowed() {
  local size=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$! window=""
  for ((i = 0; i < 100; i++)); do
    window=$(xdotool search --pid "$pid" 2>/dev/null | tail -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -n "$window" ] && [ -n "$size" ]; then
    xdotool windowsize "$window" "${size%x*}" "${size#*x}" 2>/dev/null
  fi
  sleep 2  # settle: start-up is not idle
  echo "$pid $window"
}

measure_pair() {  # size label, size ("" = the program's default)
  local label=$1 size=$2 helio sun pid window
  read -r pid window < <(cd "$folder" && start_windowed "$size" "$heliomap")
  helio=$(idle_cpu "$pid")
  [ -n "$window" ] && echo "idle CPU, heliomap $label ($(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')): ${helio} % of a core over ${seconds} s"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if command -v sunclock >/dev/null; then
    local geometry=()
    [ -n "$size" ] && geometry=(-mapgeom "$size")
    read -r pid window < <(start_windowed "" sunclock -map "${geometry[@]}")
    sun=$(idle_cpu "$pid")
    echo "idle CPU, sunclock $label: ${sun} % of a core over ${seconds} s"
    echo "  heliomap / sunclock:                         $(ratio "$helio" "$sun")"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  else
    echo "idle CPU, sunclock: not installed (sudo apt-get install sunclock)"
  fi
}
measure_pair "default size" ""
measure_pair "1280x960" "1280x960"

# --- start to the first complete picture (the third frame: blank, bare map, map with sun)
first_ms() {  # "mean min" of 10 runs
  local start end i t total=0 least=999999
  for ((i = 0; i < 10; i++)); do
    start=$(now_ms)
    (cd "$folder" && HELIOMAP_MAX_FRAMES=3 "$heliomap" >/dev/null 2>&1)
    end=$(now_ms)
    t=$((end - start))
    total=$((total + t))
    ((t < least)) && least=$t
  done
  echo "$((total / 10)) $least"
}
read -r first_mean first_least < <(first_ms)
echo "window run to the first complete picture and out: ${first_mean} ms mean, ${first_least} ms least (10 runs)"
