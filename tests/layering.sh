#!/usr/bin/env bash
# The folders of src/ form layers, each using only those below it or beside it:
#   platform < display < state < maps, suntime, converter < frame
# A file may include headers of its own layer and of lower ones, never of a higher one.
# Prints the offending lines and fails if any.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"

layer() {
  case "$1" in
    platform) echo 0 ;;
    display) echo 1 ;;
    state) echo 2 ;;
    maps | suntime | converter) echo 3 ;;
    frame) echo 4 ;;
    *) echo -1 ;;
  esac
}

status=0
for folder in "$root"/src/*/; do
  name="$(basename "$folder")"
  own="$(layer "$name")"
  if [ "$own" -lt 0 ]; then
    echo "src/$name has no layer; add it to tests/layering.sh"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    included="$(printf '%s\n' "$hit" | sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/')"
    target="$(layer "$included")"
    if [ "$target" -gt "$own" ]; then
      echo "upward include (${name} -> ${included}): ${hit#"$root"/}"
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$folder")
done

if [ "$status" -eq 0 ]; then echo "layering: clean"; fi
exit "$status"
