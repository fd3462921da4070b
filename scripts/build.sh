#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given) with the options given after it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$folder" "$@" >/dev/null
cmake --build "$folder" -j "$(nproc)"
