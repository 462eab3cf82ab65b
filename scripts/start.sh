#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (as root), configures and builds what the workbench needs
# and its three handbooks, then starts it on a copy of a sample network (default the crossroads,
# examples/crossroads.kova) in a new scratch folder; the shipped file is never opened. The
# handbooks go into the workspace's documents folder (Doc/), where the help menu finds them.
#  - With a display ($DISPLAY or $WAYLAND_DISPLAY): the workbench window, through the launcher
#    build/bin/kovari started from the scratch folder's workspace, so that what the window writes
#    (settings, logs, backups, run results) lands there and not in the build tree.
#  - Without one: offscreen, through build/bin/kovari_offscreen, which runs the copy for
#    KOVA_START_PERIOD simulated seconds (default 600) at the fastest multiple and prints the
#    folder holding the results.
#  - KOVA_START_CONFIG=FILE: FILE (a JSON object) becomes the workspace's config.json before the
#    start, for the settings the window takes at its start ("__3dsamples", the map page's
#    "__osmtileserver"); the scratch folder is new on every start, so this is where they go.
# Usage: scripts/start.sh [NAME]     (from anywhere; builds in <checkout>/build or KOVA_BUILD_DIR)
#        scripts/start.sh --list     the sample names (scripts/samples.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
source scripts/samples.sh

sample="${1:-crossroads}"
if [ "$sample" = --list ]; then
  kova_sample_list
  exit 0
fi
if [ "$#" -gt 1 ] || ! kova_sample_file "$here" "$sample" >/dev/null; then
  echo "Usage: scripts/start.sh [NAME]; the samples are:" >&2
  kova_sample_list >&2
  exit 2
fi

# Checked before anything is built, so that a typo costs no build.
period="${KOVA_START_PERIOD:-600}"
if ! [[ "$period" =~ ^[0-9]+$ ]] || [ "$period" -le 0 ]; then
  echo "KOVA_START_PERIOD must be a positive whole number of seconds, not '$period'." >&2
  exit 2
fi

start_config="${KOVA_START_CONFIG:-}"
if [ -n "$start_config" ] && ! /usr/bin/python3 -c 'import json, sys; d = json.load(open(sys.argv[1], encoding="utf-8")); sys.exit(0 if isinstance(d, dict) else 1)' "$start_config" 2>/dev/null; then
  echo "KOVA_START_CONFIG must name a readable JSON file holding an object, not '$start_config'." >&2
  exit 2
fi

bash scripts/setup.sh
source scripts/build-env.sh

build="${KOVA_BUILD_DIR:-$here/build}"
jobs="${KOVA_BUILD_JOBS:-$(nproc)}"
kova_configure "$build"

scratch="$(mktemp -d /tmp/kovari-start.XXXXXX)"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build" -j "$jobs" --target kovari kova_handbooks
  network="$(kova_prepare_sample "$here" "$build" "$sample" "$scratch")"
  [ -n "$start_config" ] && cp "$start_config" "$scratch/workspace/config.json"
  # The launcher makes the folder of the program it is started as the base folder of everything
  # the window writes, and loads the window library, the plug-ins and the 3D models from there:
  # the workspace holds links to those four.
  workspace="$scratch/workspace"
  ln -s "$build/bin/kovari" "$workspace/kovari"
  ln -s "$build/bin/libKOVA_WIN.so" "$workspace/libKOVA_WIN.so"
  [ -d "$build/bin/kovaplugins" ] && ln -s "$build/bin/kovaplugins" "$workspace/kovaplugins"
  [ -d "$build/bin/Models3d" ] && ln -s "$build/bin/Models3d" "$workspace/Models3d"
  echo "Starting the workbench on $network; its results go below $workspace/SimuResult"
  status=0
  "$workspace/kovari" "$network" || status=$?
  folder="$(find "$workspace/SimuResult" -mindepth 2 -maxdepth 2 -type d 2>/dev/null | sort | tail -n 1 || true)"
  echo "Done. Result folder: ${folder:-none (no run was made; runs go below $workspace/SimuResult)}"
  report="$(find "$workspace" -maxdepth 1 -name 'kova_*.dmp' 2>/dev/null | sort | tail -n 1 || true)"
  [ -n "$report" ] && echo "The workbench crashed; its crash report: $report"
  exit "$status"
fi

cmake --build "$build" -j "$jobs" --target kovari_offscreen
network="$(kova_prepare_sample "$here" "$build" "$sample" "$scratch")"
[ -n "$start_config" ] && cp "$start_config" "$scratch/workspace/config.json"
echo "No display: running $network offscreen for $period simulated seconds (workspace $scratch/workspace)"
status=0
log="$scratch/offscreen-run.log"
# A machine without a desktop session often has no runtime folder; Qt would warn of it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
  "$build/bin/kovari_offscreen" "$network" --period "$period" --workspace "$scratch/workspace" 2>&1 \
  | tee "$log" || status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "The offscreen run failed (exit code $status); see the messages above." >&2
  exit "$status"
fi
folder="$(sed -n 's/^Result folder: //p' "$log" | tail -n 1)"
echo "Done. Result folder: ${folder:-below $scratch/workspace/SimuResult}"
