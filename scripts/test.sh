#!/usr/bin/env bash
# Builds everything and runs every test: unit and end-to-end tests, then the same under
# AddressSanitizer and UndefinedBehaviorSanitizer (skip those with HELIOMAP_QUICK=1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
bash "$root/scripts/build.sh" "$root/build" -DHELIOMAP_TESTS=ON -DHELIOMAP_WERROR=$werror
(cd "$root/build" && ctest --output-on-failure -j 2)
# the generators of data/ check the files they made
if command -v python3 >/dev/null; then
  python3 -m unittest discover -s "$root/tools/fonts"
  python3 -m unittest discover -s "$root/tools/maps"
  python3 -m unittest discover -s "$root/tools/places"
fi
if [ "${HELIOMAP_QUICK:-0}" != "1" ]; then
  bash "$root/scripts/build.sh" "$root/build-asan" -DHELIOMAP_TESTS=ON -DHELIOMAP_WERROR=$werror -DHELIOMAP_SANITIZE=ON
  # leaks kept by system libraries (D-Bus under SDL's start-up) are listed in tests/lsan.supp
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" ctest --output-on-failure -j 2)
fi
