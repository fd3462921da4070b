#!/usr/bin/env bash
# The manual pages render without a warning from groff (-ww: every warning) and with man.
# Exits 77 (skipped) where groff is not installed.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
status=0
for page in "$root"/docs/*.1; do
  warnings="$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)" || status=1
  if [ -n "$warnings" ]; then
    echo "${page#"$root"/}: $warnings"
    status=1
  fi
  if command -v man >/dev/null; then
    warnings="$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)" || status=1
    if [ -n "$warnings" ]; then
      echo "${page#"$root"/} (man): $warnings"
      status=1
    fi
  fi
done
[ "$status" -eq 0 ] && echo "manual pages: clean"
exit "$status"
