#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine (sudo when not root).
# With "run", only what building and running the programs need (scripts/run.sh).
set -euo pipefail

run_packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev python3 tzdata)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang xvfb xdotool imagemagick groff-base
               man-db)
packages=("${run_packages[@]}")
[ "${1:-}" = "run" ] || packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing ${missing[*]} ..."
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
