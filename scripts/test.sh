#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), configures, builds and runs every test.
# Usage: scripts/test.sh            (from anywhere; builds in <checkout>/build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

# How long each stage took, printed at the end whether or not a stage failed.
declare -A took=()
stage_start=$SECONDS
finish_stage() { took[$1]=$((SECONDS - stage_start)); stage_start=$SECONDS; }
report_times() {
  local name
  echo "Time taken (seconds):"
  for name in set-up configure build tests; do
    [ -n "${took[$name]:-}" ] && printf '  %-10s %5d\n' "$name" "${took[$name]}"
  done
  printf '  %-10s %5d\n' total "$SECONDS"
}
trap report_times EXIT

bash scripts/setup.sh
finish_stage set-up

source scripts/build-env.sh

jobs="${KOVA_BUILD_JOBS:-$(nproc)}"
build="${KOVA_BUILD_DIR:-$here/build}"
kova_configure "$build"
finish_stage configure
cmake --build "$build" -j "$jobs"
finish_stage build

# PostgreSQL tests run against a throw-away local server (scripts/with-postgres.sh: a new
# cluster in a temporary folder on 127.0.0.1, removed afterwards), which exports PGHOST,
# PGPORT, PGUSER and PGPASSWORD for the test run. OpenGL tests need an X display: a private Xvfb
# (scripts/with-xvfb.sh) unless one works already.
status=0
"$here/scripts/with-postgres.sh" "$here/scripts/with-xvfb.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 || status=$?
finish_stage tests

# GoogleTest cases that skipped themselves (ctest counts a shard that skipped a case as passed):
# counted from the shards' output so that the summary says so.
skipped="$(grep -oE '^\[  SKIPPED \] [A-Za-z_0-9/]+\.[A-Za-z_0-9/]+' "$build/Testing/Temporary/LastTest.log" 2>/dev/null \
           | sed 's/^\[  SKIPPED \] //' | sort -u || true)"
if [ -n "$skipped" ]; then
  echo "Test cases skipped: $(printf '%s\n' "$skipped" | wc -l)"
  printf '  %s\n' $skipped
else
  echo "Test cases skipped: 0"
fi
ccache -s || true

# A failing run ends with what failed, so that the end of the log names it: each GoogleTest
# failure with the lines that follow it, and the cases GoogleTest listed as failed.
if [ "$status" -ne 0 ] && [ -f "$build/Testing/Temporary/LastTest.log" ]; then
  echo "What failed:"
  awk '/: Failure$/ { n = 8 } n > 0 { print "  " $0; n--; next } /^\[  FAILED  \] [A-Za-z_0-9\/]+\.[A-Za-z_0-9\/]+ \(/ { print "  " $0 }' \
    "$build/Testing/Temporary/LastTest.log" | head -n 120
fi
exit $status
