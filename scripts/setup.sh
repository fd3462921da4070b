#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine (sudo when not root).
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang xvfb xdotool imagemagick tzdata python3 groff-base man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
