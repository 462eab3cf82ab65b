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
      -DPython3_EXECUTABLE=/usr/bin/python3 > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"

# PostgreSQL tests run against a throw-away local cluster that pg_virtualenv creates
# in a temporary folder (-t: no clash with clusters registered on the machine)
# (on the loopback interface) and drops afterwards; it exports PGHOST, PGPORT, PGUSER
# and PGPASSWORD for the test run.
run_ctest() {
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
}
status=0
if command -v pg_virtualenv > /dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
  export -f run_ctest
  export build jobs
  pg_virtualenv -t -v 15 bash -c run_ctest || status=$?
else
  run_ctest || status=$?
fi
ccache -s || true
exit $status
