#!/usr/bin/env bash
# The programs that show no window, each run as on a server or in a batch job: under
# `env -i PATH HOME` (neither DISPLAY nor QT_QPA_PLATFORM), in a scratch folder, on a sample or
# with small arguments. Each exits with 0 (the 3D view's benchmarks, which need OpenGL 4.5, with 1
# and "no OpenGL" when the platform has none) and none dies of a signal. The offscreen run's run
# conditions name the release `kovari --version` names. With a Python module folder, the module's
# headless host builds without a QApplication of the script's, offscreen.
# Usage: without_display.sh BIN EXAMPLES [PYTHON_MODULE_FOLDER] -- PROGRAM...
set -uo pipefail
bin="$1"
examples="$2"
shift 2
module=""
if [ "${1:-}" != "--" ]; then module="$1"; shift; fi
[ "${1:-}" = "--" ] && shift
scratch="$(mktemp -d /tmp/kovari-nodisplay.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# A sanitizer build's options (its suppressions of what Qt does inside itself) and the runtime a
# Python run preloads go along: they are the test run's, not the display's.
bare() {
  local keep=() name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS LD_PRELOAD PYTHONMALLOC; do
    [ -n "${!name:-}" ] && keep+=("$name=${!name}")
  done
  env -i PATH="$PATH" HOME="$HOME" "${keep[@]}" "$@"
}

cp "$examples/crossroads.kova" "$scratch/crossroads.kova" && chmod u+w "$scratch/crossroads.kova"
model="$(find "$bin/Models3d" -name '*.obj' -print -quit 2>/dev/null)"

# program | arguments (@S@: the scratch folder, @M@: a 3D model of the build) | may lack OpenGL
cases=(
  "kovari_offscreen|@S@/crossroads.kova --period 30 --workspace @S@/ws"
  "kovari_make_samples|junction @S@/junction.kova"
  "kovari_model_import|@M@ model @S@/model.mesh"
  "db_roundtrip|200 1"
  "net_build|6 1000 10"
  "net_grid|100 1000"
  "simu_grid|--seconds 30 --workers 1 --grid 3"
  "simu_grid_3d|--seconds 30 --workers 1 --grid 3"
  "win_open_save|2 5"
  "win_charts|1"
  "win_edit_search|2 5"
  "win_edit_large|2 5"
  "junction_paths|--paths 1"
  "ped_crowd|--seconds 10 --threads 1"
  "osm_import|"
  "osm_district|3"
  "view3d_frames|--frames 2 --vehicles 10|gl"
  "view3d_stream|--frames 2 --vehicles 10|gl"
  "view3d_outputs|--runs 1|gl"
)
for program in "$@"; do
  row=""
  for candidate in "${cases[@]}"; do
    [ "${candidate%%|*}" = "$program" ] && row="$candidate"
  done
  [ -n "$row" ] || { fail "$program has no case"; continue; }
  IFS='|' read -r _ args gl <<<"$row"
  args="${args//@S@/$scratch}"
  args="${args//@M@/$model}"
  read -ra argv <<<"$args"
  (cd "$scratch" && bare timeout 300 "$bin/$program" "${argv[@]}" >"$scratch/out" 2>"$scratch/err")
  got=$?
  if [ "$got" -eq 0 ]; then
    echo "$program: exit 0"
  elif [ -n "$gl" ] && [ "$got" -eq 1 ] && grep -q "no OpenGL" "$scratch/err"; then
    echo "$program: no OpenGL on the offscreen platform, said and ended with 1"
  else
    fail "$program $args: exit $got"
    tail -5 "$scratch/err" | sed 's/^/  err: /'
  fi
done

# The release the offscreen run names is the one the workbench's --version names.
if [[ " $* " == *" kovari_offscreen "* ]]; then
  version="$(bare "$bin/kovari" --version 2>/dev/null)"
  version="${version#kovari }"
  conditions="$(find "$scratch/ws" -name '运行环境及仿真用时.txt' -print -quit)"
  if [ -z "$conditions" ]; then
    fail "the offscreen run wrote no run conditions"
  elif ! grep -qx "软件版本：KOVA RI微观交通仿真软件_V$version" "$conditions"; then
    fail "the run conditions do not name the release $version:"
    head -2 "$conditions" | sed 's/^/  /'
  fi
fi

# A script's headless host, with no QApplication made by the script.
if [ -n "$module" ]; then
  # Under a sanitizer build the interpreter (not instrumented) gets the sanitizer's runtime first,
  # and UBSan the suppressions of the generated bindings that the Python tests get
  # (tests/scripting/CMakeLists.txt): their wrappers reach protected members through a cast.
  py_env=()
  if [ -n "${KOVA_PYTHON_PRELOAD:-}" ]; then
    ubsan_supp="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/ubsan-python.supp"
    py_env=(LD_PRELOAD="$KOVA_PYTHON_PRELOAD" PYTHONMALLOC=malloc ASAN_OPTIONS=detect_leaks=0
            UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}suppressions=$ubsan_supp")
  fi
  if (cd "$scratch" && bare "${py_env[@]}" PYTHONPATH="$module" /usr/bin/python3 - "$scratch/crossroads.kova" "$scratch/pyws" \
      >"$scratch/out" 2>"$scratch/err" <<'PY'
import os
import sys
import Kovari
from PySide2.QtWidgets import QApplication
assert QApplication.instance() is None
os.makedirs(sys.argv[2], exist_ok=True)
iface = Kovari.KovariHeadless().build(None, {'__netfilepath': sys.argv[1], '__workspace': sys.argv[2]})
assert iface.netInterface().linkCount() > 0, 'the network was not read'
assert QApplication.instance().platformName() == 'offscreen', QApplication.instance().platformName()
PY
  ); then
    echo "the module's headless host: built offscreen"
  else
    fail "the module's headless host without a display"
    tail -5 "$scratch/err" | sed 's/^/  err: /'
  fi
fi
[ "$failures" -eq 0 ] && echo "every program ran without a display"
exit $((failures > 0))
