#!/usr/bin/env bash
# Each PROGRAM of BIN answers --version with exactly "<program> VERSION" on standard output and
# exit code 0, without a display. Usage: version.sh BIN VERSION PROGRAM...
set -uo pipefail
bin="$1"
version="$2"
shift 2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
for program in "$@"; do
  out="$("$bin/$program" --version 2>/dev/null)"
  code=$?
  if [ "$code" -ne 0 ] || [ "$out" != "$program $version" ]; then
    echo "FAILED: $program --version: exit $code, said '$out' (want '$program $version')"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "every program named the release $version: $*"
exit $((failures > 0))
