#!/usr/bin/env bash
# without_window.sh BIN PROGRAM...
# Each PROGRAM of BIN runs headless: neither it nor any library it loads at start needs the window
# library (libKOVA_WIN), as ldd lists them.
set -uo pipefail
bin="$1"
shift
status=0
for program in "$@"; do
  if ! listed="$(ldd "$bin/$program")"; then
    echo "$program: ldd failed"
    status=1
    continue
  fi
  if grep -q "not found" <<<"$listed"; then
    echo "$program: a library is missing:"
    grep "not found" <<<"$listed"
    status=1
  fi
  if grep -q "libKOVA_WIN" <<<"$listed"; then
    echo "$program loads the window library:"
    grep "libKOVA_WIN" <<<"$listed"
    status=1
  else
    echo "$program: no window library"
  fi
done
exit "$status"
