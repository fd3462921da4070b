#!/usr/bin/env bash
# The programs' logic reaches the operating system only through src/platform: no file, clock,
# environment, console or SDL calls of its own. Prints the offending lines and fails if any.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
pattern='(^|[^a-z_])(fopen|fread|fwrite|fputs|puts|printf|fprintf|getenv|setenv|localtime|gmtime|std::time|time\(|clock\(|std::cout|std::cerr|std::exit|exit\(|abort\(|system\(|opendir|remove\(|rename\()|#include <(SDL|png\.h|unistd\.h|dirent\.h|iostream|fstream|ctime|chrono|thread)'
hits=$(grep -rnE "$pattern" "$root"/src/frame "$root"/src/suntime "$root"/src/maps "$root"/src/display "$root"/src/state "$root"/src/converter \
  | grep -vE 'snprintf|//' )
if [ -n "$hits" ]; then
  echo "logic code calling the host directly:"
  echo "$hits"
  exit 1
fi
echo "logic isolation: clean"
