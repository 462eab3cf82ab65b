#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), configures, builds and runs every test.
# Usage: scripts/test.sh            (from anywhere; builds in <checkout>/build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

bash scripts/setup.sh

# ccache: the cache lives outside the checkout, paths are taken relative to the
# checkout, so a fresh clone in another folder reuses what an earlier build made.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kovari-ccache}"
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
mkdir -p "$CCACHE_DIR"

jobs="$(nproc)"
build="${KOVA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPython3_EXECUTABLE=/usr/bin/python3 > /tmp/kovari-configure.$$.log 2>&1 || { cat /tmp/kovari-configure.$$.log; exit 1; }
cmake --build "$build" -j "$jobs"

# PostgreSQL tests run against a throw-away local server (scripts/with-postgres.sh: a new
# cluster in a temporary folder on 127.0.0.1, removed afterwards), which exports PGHOST,
# PGPORT, PGUSER and PGPASSWORD for the test run.
status=0
"$here/scripts/with-postgres.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 || status=$?
ccache -s || true
exit $status
